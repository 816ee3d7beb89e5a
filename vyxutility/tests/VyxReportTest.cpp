// Reports as the user sees them: a plain message box while the event file is
// not open. Another thread answers the box, as a user would.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "VyxUtility.h"

#include <string>
#include <thread>

using namespace uitest;

namespace {

// Waits for a top-level window of this caption, reads the message box text
// and presses OK.
struct BoxAnswerer {
    std::string text;
    bool found = false;
    std::thread thread;

    void Start(const char* caption)
    {
        thread = std::thread([this, caption] {
            HWND box = WaitForWindow(caption, 10000);
            if (!box)
                return;
            found = true;
            text = GetText(FindChild(box, 0xFFFF));
            ClickButton(box, IDOK);
        });
    }
    void Join() { thread.join(); }
};

}  // namespace

TEST(VyxReport, ShowsAMessageBoxAndWritesNothingWhileTheFileIsNotOpen)
{
    std::string eventFile = ProgramFolder() + "VyxUtilityUiTest.evt";
    DeleteFileA(eventFile.c_str());
    ASSERT_FALSE(VyxEventMgr().IsReady());

    BoxAnswerer answerer;
    answerer.Start("Error");
    CVyxError* error = new CVyxError("unit1", 12, "Failed", "Key: 'x'\n");
    CVyxEventMgr().Report("caller", 3, error);
    error->Delete();
    answerer.Join();

    ASSERT_TRUE(answerer.found);
    EXPECT_EQ("Failed\n\nKey: 'x'\n\nSource: 'unit1 (12)'\n", answerer.text);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(eventFile.c_str()));
}

TEST(VyxReport, WithoutAnExceptionShowsTheLibrarysOwnMessage)
{
    BoxAnswerer answerer;
    answerer.Start("Error");
    CVyxEventMgr().Report("caller", 4, nullptr);
    answerer.Join();
    ASSERT_TRUE(answerer.found);
    EXPECT_EQ("An unexpected error has occurred.\n\n\n", answerer.text);
}
