// The scratch pad's file: when it is read and written, what an empty or
// damaged one gives, and the keys the pad takes.
#include <gtest/gtest.h>

#include "BoxWatcher.h"
#include "MessagingTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"
#include "messaging/DlgScratchPad.h"

namespace {

// Drives a real scratch pad dialog under a visible popup parent and compares its text with the
// bytes of scratch.dat. A test may put a file in place with Write; Open then creates the parent
// and the pad, and destroying the pad is what leaves the saved file to be read back. TearDown
// destroys a pad still open before it deletes the data files, since a later save would leave one
// behind for the next test.
class ScratchPadTest : public MessagingTest {
protected:
    void TearDown() override
    {
        if (pad.GetSafeHwnd())
            pad.DestroyWindow();
        for (const char* name : {"scratch.dat", "scratch.dat.bad"})
            DeleteFileA((folder + name).c_str());
        MessagingTest::TearDown();
    }
    void Open()
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Scratch pad parent", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                    140, NULL, NULL));
        ASSERT_TRUE(pad.Create(CDlgScratchPad::IDD, &parent));
        pad.ShowWindow(SW_SHOW);
    }
    std::string Text() { return uitest::GetText(pad.GetEdit()->GetSafeHwnd()); }

    CWnd parent;
    CDlgScratchPad pad;
};

TEST_F(ScratchPadTest, NoFileUntilThePadIsDestroyed)
{
    Open();
    EXPECT_EQ("", Text());
    EXPECT_FALSE(Exists("scratch.dat"));
    pad.AppendChar('4');
    pad.AppendChar('1');
    EXPECT_EQ("41", Text());
    EXPECT_TRUE(uitest::Photograph("scratch-pad", parent.GetSafeHwnd()));
    pad.DestroyWindow();
    // A length byte comes before the text, so "41" is stored as 02 34 31. The literal is in two
    // parts because a hex escape would otherwise swallow the digits after it.
    EXPECT_EQ(std::string("\x02" "41", 3), Read("scratch.dat"));
}

TEST_F(ScratchPadTest, TextComesBackNextTime)
{
    std::string text = "Call Ann\r\nre: invoice 42";
    ASSERT_TRUE(Write("scratch.dat", ArString(text)));
    Open();
    EXPECT_EQ(text, Text());
    pad.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCRATCH_CLEAR, BN_CLICKED));
    EXPECT_EQ("", Text());
    pad.DestroyWindow();
    // A cleared pad still writes its file: the length byte 0 and no text.
    EXPECT_EQ(std::string(1, '\0'), Read("scratch.dat"));
}

TEST_F(ScratchPadTest, EmptyFilesGiveAnEmptyPad)
{
    for (const std::string& data : {std::string(), std::string(1, '\0')}) {
        SCOPED_TRACE(data.size());
        ASSERT_TRUE(Write("scratch.dat", data));
        Open();
        EXPECT_EQ("", Text());
        pad.DestroyWindow();
        // Open creates the parent again in the next round, so this window must be gone first.
        parent.DestroyWindow();
        EXPECT_FALSE(Exists("scratch.dat.bad"));
    }
}

TEST_F(ScratchPadTest, ADamagedFileIsKeptAndTheUserTold)
{
    // A file that holds a short text and then more bytes is damaged too:
    // the next save would drop what follows the text.
    std::string tail(4090, '\0');
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<char>(i * 37 + 11);
    struct Row {
        const char* what;
        std::string damaged;
    };
    // The first row promises 0x20, that is 32, characters but holds 9; the second promises 5 and
    // goes on for 4090 bytes more.
    const Row rows[] = {
        {"ends early", "\x20" "only four"},
        {"bytes after the text", "\x05" "hello" + tail},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Write("scratch.dat", row.damaged));
        {
            // The watcher must be there before Open, because the box comes up while the pad is
            // being created.
            uitest::BoxWatcher box(CUtility::GetAppTitle());
            Open();
            ASSERT_TRUE(box.Wait());
            EXPECT_NE(std::string::npos, box.Box().text.find("could not be read"));
        }
        EXPECT_EQ("", Text());
        pad.AppendChar('x');
        pad.DestroyWindow();
        parent.DestroyWindow();
        EXPECT_EQ(row.damaged, Read("scratch.dat.bad"));
        EXPECT_EQ(std::string("\x01x", 2), Read("scratch.dat"));
        // Without this the next row could find the file kept by this one.
        DeleteFileA((folder + "scratch.dat.bad").c_str());
    }
}

TEST_F(ScratchPadTest, EscapeLeavesThePadAsItIs)
{
    Open();
    pad.AppendChar('7');
    MSG escape = {pad.GetEdit()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(pad.PreTranslateMessage(&escape));
    EXPECT_TRUE(pad.IsWindowVisible());
    EXPECT_EQ("7", Text());
}

}  // namespace
