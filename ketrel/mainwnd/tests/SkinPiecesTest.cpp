// The drag area, the SMS gauge, the dial-string field and the activity
// indicator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mainwnd/ActivityIndicator.h"
#include "mainwnd/DialStringEdit.h"
#include "MainWndTestEnv.h"
#include "mainwnd/DisplayShared.h"
#include "mainwnd/SkinArea.h"
#include "mainwnd/SkinPiece.h"
#include "mainwnd/SmsGauge.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "resource.h"

using mainwndtest::AppDataScope;
using mainwndtest::Pump;
using mainwndtest::PumpUntil;
using mainwndtest::RecordingParent;

namespace {

// The colour at a point of a skin bitmap.
COLORREF SkinPixel(CPaletteBitmap& bitmap, int x, int y)
{
    // The screen DC comes from GetDC and must go back through ReleaseDC. It is detached at the end
    // because the CDC destructor would otherwise call DeleteDC on it.
    CDC screen, memory;
    screen.Attach(::GetDC(NULL));
    memory.CreateCompatibleDC(&screen);
    bitmap.SelectInto(&screen, &memory);
    COLORREF colour = memory.GetPixel(x, y);
    // The bitmap has to leave the memory DC before that DC is destroyed on return, and only after
    // the pixel has been read.
    bitmap.Deselect();
    ::ReleaseDC(NULL, screen.Detach());
    return colour;
}

// Checks two steps: BrandedSkinFiles chooses the file names, then LoadWindowSkin turns names and
// resource ids into bitmaps.
TEST(BrandedSkin, NamedImagesReplaceTheResourcesOnlyWhileBrandingIsOn)
{
    // This comes first because the branding reference below points into g_pAppData.
    AppDataScope appData;
    BrandingConfig& branding = g_pAppData->m_branding;
    branding.strFolder = KETREL_RES_DIR "/skin/";
    branding.strMainImages[0] = "CompactBackground.bmp";
    branding.strMainImages[2] = "NoSuchPicture.bmp";
    branding.strCompactImages[1] = "MainBackground.bmp";
    // The full window has names for looks 0 and 2, the compact one only for look 1. Each case
    // shows that the two lists do not mix and that an unnamed look gets no path. The missing
    // picture still yields its full path, so existence is not checked at this step.
    const struct {
        BYTE branding;
        bool compact;
        const char* expected[3];
    } cases[] = {
        {0, false, {"", "", ""}},
        {1, false, {KETREL_RES_DIR "/skin/CompactBackground.bmp", "", KETREL_RES_DIR "/skin/NoSuchPicture.bmp"}},
        {1, true, {"", KETREL_RES_DIR "/skin/MainBackground.bmp", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.branding << c.compact);
        g_pAppData->m_prefs.m_pri.m_bBranding = c.branding;
        CString files[3];
        BrandedSkinFiles(c.compact, files);
        for (int i = 0; i < 3; i++)
            EXPECT_STREQ(c.expected[i], files[i]);
    }

    // The named file is drawn; a file that does not load leaves the
    // resource, as a window without branding has it.
    g_pAppData->m_prefs.m_pri.m_bBranding = 1;
    RecordingParent window(120, 80);
    const UINT resources[3] = {IDB_SKIN_BACKGROUND, IDB_SKIN_SECOND, IDB_SKIN_THIRD};
    // Only branded is filled in. The second load therefore gives the skin built from resources
    // alone, for comparison.
    CString branded[3], plain[3];
    BrandedSkinFiles(false, branded);
    // The loaded bitmaps belong to the test, which deletes them at the end. The checks between are
    // EXPECTs so that a failure does not skip the deletes.
    CPaletteBitmap* pBranded[3] = {};
    CPaletteBitmap* pPlain[3] = {};
    LoadWindowSkin(&window, resources, branded, pBranded);
    LoadWindowSkin(&window, resources, plain, pPlain);
    CPaletteBitmap compact;
    compact.LoadFile(KETREL_RES_DIR "/skin/CompactBackground.bmp");
    // The reference picture is brought to the window's 120 by 80, so that point (60, 40) means the
    // same place in both bitmaps.
    compact.ConvertForDevice(120, 80);
    EXPECT_EQ(SkinPixel(compact, 60, 40), SkinPixel(*pBranded[0], 60, 40));
    EXPECT_NE(SkinPixel(*pPlain[0], 60, 40), SkinPixel(*pBranded[0], 60, 40));
    // Look 1 has no name and look 2 names a file that does not load. Both must equal the resource
    // version.
    for (int i = 1; i < 3; i++)
        EXPECT_EQ(SkinPixel(*pPlain[i], 60, 40), SkinPixel(*pBranded[i], 60, 40));
    for (int i = 0; i < 3; i++) {
        delete pBranded[i];
        delete pPlain[i];
    }
}

// Snapping moves the whole rectangle and keeps its size. A left edge at 15 goes to 0 and takes the
// right edge from 215 to 200; a right edge at 985 goes to 1000 and takes the left from 790 to 805.
// A gap of 21 is left alone.
TEST(SkinArea, SnapsEdgesWithinTwentyPixelsOfTheWorkArea)
{
    const CRect work(0, 0, 1000, 700);
    struct Case {
        CRect window;
        CRect expected;
    } cases[] = {
        {{15, 100, 215, 400}, {0, 100, 200, 400}},      // left edge near
        {{21, 100, 221, 400}, {21, 100, 221, 400}},     // just too far
        {{790, 100, 985, 400}, {805, 100, 1000, 400}},  // right edge near
        {{300, 18, 500, 318}, {300, 0, 500, 300}},      // top
        {{300, 390, 500, 690}, {300, 400, 500, 700}},   // bottom
        {{300, -20, 500, 280}, {300, 0, 500, 300}},     // past the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top);
        CRect rect = c.window;
        CSkinArea::SnapToWorkArea(&rect, work);
        EXPECT_EQ(c.expected, rect);
    }
}

TEST(SkinArea, NearBothSidesOfANarrowWorkAreaTheRightEdgeWins)
{
    // Both gaps are 15: the left edge is at 15 and the right edge is 230 - 215 away. The right one
    // wins, which puts the window at 30 to 230 with its width of 200 unchanged.
    const CRect work(0, 0, 230, 700);
    CRect rect(15, 100, 215, 400);
    CSkinArea::SnapToWorkArea(&rect, work);
    EXPECT_EQ(230, rect.right);
    EXPECT_EQ(200, rect.Width());
}

TEST(SkinArea, DraggingMovesTheTargetWindow)
{
    AppDataScope appData;
    // With m_nDocking at 0 the window is expected to follow the mouse exactly, wherever it stands
    // on the screen.
    g_pAppData->m_prefs.m_user.m_nDocking = 0;
    RecordingParent target(200, 100);
    CSkinArea area(&target, NULL, CRect(0, 0, 100, 20));
    ASSERT_TRUE(area.CreateAt(&target, CRect(0, 0, 100, 20), IDC_SKIN_AREA));
    CRect before, after;
    target.GetWindowRect(&before);
    // Mouse positions are relative to the area. From (5, 5) to (25, 15) is a move of 20 across and
    // 10 down.
    area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    area.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 15));
    // The area travels with its parent, so the same client point now lies further on. The release
    // must not count that as a second step.
    area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(25, 15));
    target.GetWindowRect(&after);
    EXPECT_EQ(before.left + 20, after.left);
    EXPECT_EQ(before.top + 10, after.top);
    EXPECT_EQ(before.Size(), after.Size());
    // Without a drag a move changes nothing.
    area.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    // The variable before is reused for the position after the stray move, so the comparison is
    // with the end of the drag.
    target.GetWindowRect(&before);
    EXPECT_EQ(after, before);
}

TEST(SmsGauge, LevelFollowsTheInboxCount)
{
    // The pairs sit on both sides of each step: 1 to 13 give level 1, 14 to 20 level 2, 21 to 27
    // level 3, and 28 or more level 4. One message is enough to leave level 0, and 500 shows that
    // the level stops at 4.
    const int cases[][2] = {{0, 0}, {1, 1}, {13, 1}, {14, 2}, {20, 2}, {21, 3}, {27, 3}, {28, 4}, {500, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], CSmsGauge::LevelForCount(c[0]));
    }
}

TEST(SmsGauge, AnEmptyInboxShowsLevelZero)
{
    AppDataScope appData;
    RecordingParent parent;
    CSmsGauge gauge;
    ASSERT_TRUE(gauge.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 58, 22), &parent, 100));
    // Update takes no count, so the gauge finds the number of messages for itself.
    gauge.Update();
    EXPECT_EQ(0, gauge.GetLevel());
}

// Clears the field, then sends the keys one by one, so each passes through the field's own
// character handling. Sent messages are handled before the call returns, so the text can be read
// without pumping.
std::string TypeInto(CDialStringEdit& edit, const char* keys)
{
    edit.SetWindowText("");
    for (const char* key = keys; *key; key++)
        edit.SendMessage(WM_CHAR, (WPARAM)(BYTE)*key, 1);
    CString text;
    edit.GetWindowText(text);
    return std::string(text);
}

TEST(DialStringEdit, TakesOnlyDialCharacters)
{
    RecordingParent parent;
    CDialStringEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(5, 5, 200, 25), &parent, 1257));
    // Refused characters drop out one at a time and the rest stay in order and in their own case.
    // "555-1212 ext" loses the dash, the space, the e and the x, but keeps the t, which is a dial
    // character. Backspace still edits: "12\b3" loses the 2 and becomes "13".
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"E", ""}, {"X", ""}, {" ", ""}, {"P", "P"}, {"w", "w"}, {",", ","},
        {"0123456789", "0123456789"}, {"*228#", "*228#"}, {"abcdptwABCDPTW", "abcdptwABCDPTW"},
        {"!$;?@", "!$;?@"}, {"555-1212 ext", "5551212t"}, {"12\b3", "13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.kept, TypeInto(edit, c.typed));
    }
}

// The indicator is declared after its parent and so is destroyed before it.
class ActivityIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.reset(new RecordingParent);
        ASSERT_TRUE(m_indicator.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 28), m_parent.get(),
                                       IDB_RX_ACTIVITY));
        m_indicator.Initialize(IDB_RX_ACTIVITY, 14, 0, false, 0, NULL, false, 0);
        // The run covers states 0 to 13, so 13 is the state a finished animation rests on.
        m_indicator.SetAnimationStates(0, 13);
    }

    std::unique_ptr<RecordingParent> m_parent;
    CActivityIndicator m_indicator;
};

TEST_F(ActivityIndicatorTest, RunsForItsTimeThenStaysOnTheLastFrame)
{
    m_indicator.StartAnimation(1, false, 20);
    EXPECT_TRUE(m_indicator.IsAnimating());
    // Starting at -1 makes the first state count as a change.
    int nFramesSeen = 0, nLast = -1;
    // The condition samples the state between messages and may miss some frames. That is why the
    // test asks for more than 3 changes and not for an exact number.
    EXPECT_TRUE(PumpUntil([&] {
        if (m_indicator.GetState() != nLast) {
            nLast = m_indicator.GetState();
            nFramesSeen++;
        }
        return !m_indicator.IsAnimating();
    }, 5000));
    EXPECT_GT(nFramesSeen, 3);
    EXPECT_EQ(13, m_indicator.GetState());
    EXPECT_TRUE(m_indicator.IsWindowVisible());
}

TEST_F(ActivityIndicatorTest, HidesAtTheEndWhenAsked)
{
    // The second argument asks for the window to be hidden at the end. Being hidden must also mean
    // that the animation has stopped.
    m_indicator.StartAnimation(1, true, 7);
    EXPECT_TRUE(PumpUntil([&] { return !m_indicator.IsWindowVisible(); }, 5000));
    EXPECT_FALSE(m_indicator.IsAnimating());
}

TEST_F(ActivityIndicatorTest, ARateOfZeroRunsAtOneFrameASecond)
{
    // A rate of 0 must still advance: state 1 has to appear within the three seconds allowed.
    m_indicator.StartAnimation(-1, false, 0);
    EXPECT_TRUE(m_indicator.IsAnimating());
    EXPECT_TRUE(PumpUntil([&] { return m_indicator.GetState() == 1; }, 3000));
    // Starting with 0 as the first argument stops the running animation at once and goes back to
    // state 0, unlike a run that ends by itself and stays on 13.
    m_indicator.StartAnimation(0, false, 7);
    EXPECT_FALSE(m_indicator.IsAnimating());
    EXPECT_EQ(0, m_indicator.GetState());
}

TEST_F(ActivityIndicatorTest, AClickTellsTheParentByCommand)
{
    m_indicator.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    Pump();
    // ASSERT is needed because front() on an empty list is undefined. The count also shows that
    // the click produced nothing besides the command.
    ASSERT_EQ(1u, m_parent->m_received.size());
    // The low word carries the indicator's id and the high word a notification code of 0, as in
    // the click of an ordinary button.
    EXPECT_EQ((std::pair<UINT, WPARAM>(WM_COMMAND, MAKEWPARAM(IDB_RX_ACTIVITY, 0))), m_parent->m_received.front());
}

}  // namespace
