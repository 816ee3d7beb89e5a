// CVyxBmpCtrl and CVyxHelper: which part of the strip each state draws, the
// magenta transparency, the one-time scaling and its resampling, the click
// message, tool tips, and blinking and sounding over time. Pixels are read
// from memory DCs the controls draw into, never from the screen.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"
#include "UiTest.h"

#include <string>

namespace {

using BmpCtrl = SkinDialogTest;

// A bitmap from grey values, one row per string of values.
void MakeGreyBitmap(CBitmap& bitmap, const std::vector<std::vector<int>>& rows)
{
    // Screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap made compatible
    // with that would lose the greys. The width comes from the first row alone, so there must be
    // at least one row and the others must be as long as it.
    CClientDC screen(CWnd::GetDesktopWindow());
    int width = (int)rows[0].size(), height = (int)rows.size();
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            memory.SetPixel(x, y, RGB(rows[y][x], rows[y][x], rows[y][x]));
    // The bitmap has to leave this DC before the caller uses it, since GDI lets a bitmap be
    // selected into one DC at a time and both the scaling and GreyRow need to select it again.
    memory.SelectObject(pOld);
}

// Reads the top row back as grey values, taking red for all three channels because the bitmaps
// here are grey. The length comes from the bitmap itself, so a wrong width after scaling shows up
// as a vector of the wrong length.
std::vector<int> GreyRow(CBitmap& bitmap)
{
    BITMAP info;
    bitmap.GetBitmap(&info);
    CClientDC screen(CWnd::GetDesktopWindow());
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    std::vector<int> row;
    for (int x = 0; x < info.bmWidth; x++)
        row.push_back(GetRValue(memory.GetPixel(x, 0)));
    memory.SelectObject(pOld);
    return row;
}

CSize SizeOf(CBitmap* pBitmap)
{
    BITMAP info;
    pBitmap->GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

// Three frames of 30 x 30 lie side by side in the strip, so state 2 must come from x 60 to 89. The
// canvas starts in a colour that is neither a state's nor magenta, so a pixel left undrawn fails
// too.
TEST_F(BmpCtrl, EachStateDrawsItsOwnFrameOfTheStrip)
{
    for (int state = 0; state < 3; state++) {
        SCOPED_TRACE(state);
        dialog.m_states.SetState(state);
        Canvas canvas(30, 30, RGB(0, 128, 128));
        dialog.m_states.DrawContents(&canvas.m_dc);
        EXPECT_EQ(kStateColours[state], canvas.At(2, 2));
        EXPECT_EQ(kStateColours[state], canvas.At(29, 29));
        EXPECT_EQ(kMagenta, canvas.At(15, 15));  // opaque: magenta is a colour like any
    }
}

// The magenta square covers 10 to 19 in both directions. Testing 9 and 20 beside 10 and 19 catches
// a mask that is shifted or sized wrong by a single pixel.
TEST_F(BmpCtrl, TransparentControlsLeaveTheMagentaPartsAlone)
{
    const COLORREF background = RGB(0, 128, 128);
    for (int state = 0; state < 3; state++) {
        SCOPED_TRACE(state);
        dialog.m_clearStates.SetState(state);
        Canvas canvas(30, 30, background);
        dialog.m_clearStates.DrawContents(&canvas.m_dc);
        EXPECT_EQ(kStateColours[state], canvas.At(2, 2));
        EXPECT_EQ(kStateColours[state], canvas.At(9, 15));
        EXPECT_EQ(background, canvas.At(10, 10));
        EXPECT_EQ(background, canvas.At(19, 19));
        EXPECT_EQ(kStateColours[state], canvas.At(20, 20));
    }
}

TEST_F(BmpCtrl, StateMinusOneAndZeroStatesDrawNothing)
{
    const COLORREF background = RGB(1, 2, 3);
    dialog.m_states.SetState(-1);
    Canvas blank(30, 30, background);
    dialog.m_states.DrawContents(&blank.m_dc);
    // 900 is the whole 30 x 30 canvas, so one changed pixel fails the test.
    EXPECT_EQ(900, blank.Count(CRect(0, 0, 30, 30), background));

    // No division by the number of states: nothing is drawn instead.
    dialog.m_states.SetState(1);
    // State 1 is set first because state -1 draws nothing anyway and would hide what a count of
    // zero does.
    dialog.m_states.SetStatesCount(0);
    Canvas none(30, 30, background);
    dialog.m_states.DrawContents(&none.m_dc);
    EXPECT_EQ(900, none.Count(CRect(0, 0, 30, 30), background));
    CRect frame(1, 1, 1, 1);
    dialog.m_states.GetFrameSize(&frame);
    EXPECT_TRUE(frame.IsRectEmpty());
    Pump();  // its real paint too
}

TEST_F(BmpCtrl, SetStateRepaintsOnlyOnAChange)
{
    dialog.m_states.SetState(1);
    // The first SetState may have invalidated the control. Validating it here means that an update
    // region found below can come only from the call after it. No messages are handled in between,
    // so no paint can clear the region first.
    dialog.m_states.ValidateRect(NULL);
    dialog.m_states.SetState(1);
    CRect update;
    EXPECT_FALSE(dialog.m_states.GetUpdateRect(&update));
    dialog.m_states.SetState(2);
    EXPECT_TRUE(dialog.m_states.GetUpdateRect(&update));
    EXPECT_EQ(2, dialog.m_states.GetState());
}

// The strip's target width is the control's width times three. A control one pixel wider asks for
// 93 instead of 90, which is enough to scale, while one pixel more in height is not. Once either
// direction triggers it, both are fitted: 29 x 31 gives 87 x 31, although 31 alone would have left
// the height at 30.
TEST_F(BmpCtrl, TheStripIsScaledOnceWhenTheControlDiffersByThreeAcrossOrTwoDown)
{
    struct Row {
        int cx, cy;
        CSize expected;
    };
    // A 90 x 30 strip of three states.
    const Row rows[] = {
        {30, 30, CSize(90, 30)}, {30, 31, CSize(90, 30)}, {31, 30, CSize(93, 30)},
        {29, 31, CSize(87, 31)}, {30, 32, CSize(90, 32)}, {20, 20, CSize(60, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.cx) + " x " + std::to_string(row.cy));
        CBitmap strip;
        ASSERT_TRUE(strip.LoadBitmap(IDB_SKIN_STATES));
        // The control gets its size before the strip is handed over, because the scaling compares
        // the strip with the size the control has then.
        dialog.m_states.SetWindowPos(NULL, 0, 0, row.cx, row.cy, SWP_NOMOVE | SWP_NOZORDER);
        dialog.m_states.Initialize(&strip, 3, 1, false, 0, NULL, false);
        Canvas canvas(row.cx, row.cy, RGB(0, 0, 0));
        dialog.m_states.DrawContents(&canvas.m_dc);
        // The size is read from the local bitmap, which shows that the control scales the caller's
        // own bitmap and not a copy.
        EXPECT_EQ(row.expected, SizeOf(&strip));
        EXPECT_TRUE(dialog.m_states.m_bSized);
        // Each frame is still one colour at its edge, whatever its new size.
        EXPECT_EQ(kStateColours[1], canvas.At(1, 1));
        // The bottom right pixel of the frame as scaled: 87 / 3 - 1 = 28 and 31 - 1 = 30 for the
        // 29 x 31 control. For 30 x 31 the strip keeps its 30 rows, so row 29 is read and not the
        // uncovered row 30.
        EXPECT_EQ(kStateColours[1], canvas.At(row.expected.cx / 3 - 1, row.expected.cy - 1));
        dialog.m_states.Initialize(IDB_SKIN_STATES, 3, 0, false, 0, NULL, true);  // before strip goes
        Pump();
    }
}

TEST(VyxHelper, ResamplesByTheAreaEachTargetPixelCovers)
{
    struct Row {
        const char* name;
        std::vector<int> source;
        int width;
        std::vector<int> expected;
    };
    // Shrinking six pixels to three gives each target two sources, so the first is (0 + 30) / 2 =
    // 15. Shrinking five to two gives each target 2.5 sources: (0 + 50 + 100 / 2) / 2.5 = 40 and
    // (100 / 2 + 150 + 200) / 2.5 = 160. Growing two to five gives each target 0.4 of a source;
    // the middle one spans 0.8 to 1.2, half in each, hence 60.
    const Row rows[] = {
        {"shrunk by three", {0, 0, 0, 120, 120, 120}, 2, {0, 120}},
        {"within two pixels: untouched", {0, 0, 0, 120, 120, 120}, 4, {0, 0, 0, 120, 120, 120}},
        {"shrunk across a boundary", {0, 30, 60, 90, 120, 150}, 3, {15, 75, 135}},
        {"shrunk to two fifths", {0, 50, 100, 150, 200}, 2, {40, 160}},
        {"grown: whole pixels", {0, 120}, 6, {0, 0, 0, 120, 120, 120}},
        {"grown: a pixel straddling two", {0, 120}, 5, {0, 0, 60, 120, 120}},
        {"a flat area keeps its colour", {77, 77, 77, 77, 77, 77, 77}, 3, {77, 77, 77}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CBitmap bitmap;
        MakeGreyBitmap(bitmap, {row.source});
        // The height asked for is the one the bitmap has, so the width alone decides whether
        // anything is scaled.
        CVyxHelper().ScaleBitmap(&bitmap, row.width, 1);
        EXPECT_EQ(row.expected, GreyRow(bitmap));
    }
}

TEST(VyxHelper, HeightsWithinOnePixelAreLeftAlone)
{
    CBitmap bitmap;
    MakeGreyBitmap(bitmap, {{10, 20}, {30, 40}});
    // Comparing handles proves that the bitmap was left in place and not replaced by another of
    // the same size. Going from 2 rows to 3 is within the tolerance; going from 2 to 4 is not.
    HGDIOBJ hBefore = bitmap.GetSafeHandle();
    CVyxHelper().ScaleBitmap(&bitmap, 2, 3);
    EXPECT_EQ(hBefore, bitmap.GetSafeHandle());
    CVyxHelper().ScaleBitmap(&bitmap, 2, 4);
    EXPECT_EQ(CSize(2, 4), SizeOf(&bitmap));
    CVyxHelper().ScaleBitmap(&bitmap, 0, 4);  // nothing to make
    EXPECT_EQ(CSize(2, 4), SizeOf(&bitmap));
}

TEST_F(BmpCtrl, AClickPostsTheCommandIdAndThePoint)
{
    // Initialised with bitmap 301 and no command id: 301 is the command id.
    Mouse(dialog.m_states, WM_LBUTTONDOWN, 10, 20);
    // The release adds no message on this plain control, unlike on the buttons built on it.
    Mouse(dialog.m_states, WM_LBUTTONUP, 10, 20);
    std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, 301, MAKELPARAM(10, 20)}};
    EXPECT_EQ(expected, dialog.Take());

    // The last argument is the command id, and when given it wins over the bitmap's resource id.
    dialog.m_states.Initialize(IDB_SKIN_STATES, 3, 0, false, 0, NULL, true, 77);
    Mouse(dialog.m_states, WM_LBUTTONDOWN, 3, 4);
    expected = {{UM_BMPCTRL_CLICKED, 77, MAKELPARAM(3, 4)}};
    EXPECT_EQ(expected, dialog.Take());
}

TEST_F(BmpCtrl, AFileIsLoadedAtItsOwnSizeAndAResourceTakesItsPlaceWhenItIsMissing)
{
    std::string file = uitest::ProgramFolder() + "vyxskins\\Tabs.bmp";
    struct Row {
        std::string file;
        CRect frame;
    };
    const Row rows[] = {
        {file, CRect(0, 0, 120, 20)},                                    // 240 x 20 in two
        {uitest::ProgramFolder() + "vyxskins\\none.bmp", CRect(0, 0, 45, 30)},  // 90 x 30 in two
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The answer is 1 in both rows, so a caller can't tell from it whether the file or the
        // resource was used; the frame size tells them apart here.
        EXPECT_EQ(1, dialog.m_states.Initialize(row.file.c_str(), IDB_SKIN_STATES, 2, 0, false, 0, NULL, true));
        CRect frame;
        dialog.m_states.GetFrameSize(&frame);
        EXPECT_EQ(row.frame, frame);
        // No command id is passed, so the resource id serves as one even when the picture came
        // from the file.
        EXPECT_EQ(UINT(IDB_SKIN_STATES), dialog.m_states.m_nCommandID);
    }
    // Neither: still 1, and nothing to draw.
    EXPECT_EQ(1, dialog.m_states.Initialize(IDB_SKIN_STATES + 99, 3, 0, false, 0, NULL, true));
    Canvas canvas(30, 30, RGB(1, 2, 3));
    dialog.m_states.DrawContents(&canvas.m_dc);
    EXPECT_EQ(900, canvas.Count(CRect(0, 0, 30, 30), RGB(1, 2, 3)));
}

TEST_F(BmpCtrl, TheToolTipComesFromTheTextElseTheStringAndCanBeChanged)
{
    // TipText answers an empty string when there is no tool tip window, which is the case for a
    // control initialised with neither text nor string id.
    EXPECT_EQ("", dialog.m_states.TipText());
    EXPECT_EQ("Close", dialog.m_sysButton.TipText());

    // The text argument is NULL here, so the string resource supplies the tip.
    dialog.m_states.Initialize(IDB_SKIN_STATES, 3, 0, false, IDS_SKIN_TIP, NULL, true);
    EXPECT_EQ("Switch between list and keypad", dialog.m_states.TipText());
    dialog.m_states.UpdateTipText("Signal");
    EXPECT_EQ("Signal", dialog.m_states.TipText());
    dialog.m_states.UpdateTipText(IDS_SKIN_PANEL_TEXT);
    EXPECT_EQ("Searching for service", dialog.m_states.TipText());

    dialog.m_clearStates.UpdateTipText("Made on first use");
    EXPECT_EQ("Made on first use", dialog.m_clearStates.TipText());
}

TEST_F(BmpCtrl, BlinkingAlternatesEveryHalfSecondUntilItsTimeIsUp)
{
    // Three at once: 3 s ending on the second state; 3 s ending hidden; 1 s
    // started again after 0.6 s. A sound repeats on the first for 1 s. The
    // states are numbers here; the strips need not have them.
    Exposed<CVyxBmpCtrl>& plain = dialog.m_states;
    Exposed<CVyxBmpCtrl>& hiding = dialog.m_clearStates;
    Exposed<CVyxBmpAniBtn>& again = dialog.m_aniButton;
    plain.SetAnimationStates(2, 5);
    plain.Animate(3, false);
    hiding.SetAnimationStates(0, 1);
    hiding.Animate(3, true);
    again.SetAnimationStates(0, 1);
    again.Animate(1, false);
    std::string wave = uitest::ProgramFolder() + "vyxskins\\none.wav";
    plain.PlayWaveFile(wave.c_str(), 1);
    EXPECT_NE(0u, plain.m_nSoundTimer);

    // No message has been handled since Animate, so the control still shows its initial state 0.
    // That makes it the first entry, and the blinking states follow from index 1.
    std::vector<int> seen = {plain.GetState()};
    DWORD start = GetTickCount(), againEnded = 0, soundEnded = 0;
    bool againStarted = false;
    PumpUntil(
        [&] {
            // This runs between messages, so it samples the controls. The unsigned difference
            // stays right even when the tick count wraps.
            DWORD now = GetTickCount() - start;
            if (!againStarted && now >= 600) {
                // The restart must extend the time without making a new timer, so the id has to be
                // the same before and after.
                UINT_PTR timer = again.m_nAnimTimer;
                again.Animate(1, false);
                EXPECT_EQ(timer, again.m_nAnimTimer);  // the timer runs on
                againStarted = true;
            }
            if (plain.GetState() != seen.back())
                seen.push_back(plain.GetState());
            // Zero means "not seen yet", so the time is stored just once. The third animation is
            // not part of the condition that ends the loop, since its 1.6 s are over well before
            // the 3 s of the others.
            if (!againEnded && again.m_nAnimTimer == 0)
                againEnded = now;
            if (!soundEnded && plain.m_nSoundTimer == 0)
                soundEnded = now;
            return plain.m_nAnimTimer == 0 && hiding.m_nAnimTimer == 0 && plain.m_nSoundTimer == 0;
        },
        6000);
    DWORD ended = GetTickCount() - start;

    // Six half-second ticks in 3 s give 2, 5, 2, 5, 2, 5 after the initial 0, which makes seven
    // entries. One fewer is tolerated, as sampling may miss a short-lived state.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(0, seen[0]);
    for (size_t i = 1; i < seen.size(); i++)
        EXPECT_EQ(i % 2 ? 2 : 5, seen[i]) << i;
    EXPECT_EQ(5, plain.GetState());
    EXPECT_GE(ended, 3000u);
    EXPECT_LT(ended, 4500u);
    EXPECT_FALSE(hiding.IsWindowVisible());
    EXPECT_TRUE(plain.IsWindowVisible());
    EXPECT_EQ(1, again.GetState());
    EXPECT_GE(againEnded, 1600u);  // 1 s from the second call, not the first
    EXPECT_GE(soundEnded, 2900u);  // its first replay, at 3 s, finds the time up
}

TEST_F(BmpCtrl, AnimateWithZeroStopsAtStateZeroAndSoundWithZeroStops)
{
    dialog.m_states.SetAnimationStates(1, 2);
    dialog.m_states.Animate(-1, false);
    // Longer than the half-second tick, so at least one state change has happened. Either blinking
    // state is non-zero, so it doesn't matter which one shows.
    Pump(600);
    EXPECT_NE(0, dialog.m_states.GetState());
    dialog.m_states.Animate(0, false);
    EXPECT_EQ(0u, dialog.m_states.m_nAnimTimer);
    // Waits past another tick to show that nothing left over from the animation moves the control
    // off state 0.
    Pump(600);
    EXPECT_EQ(0, dialog.m_states.GetState());

    std::string wave = uitest::ProgramFolder() + "vyxskins\\none.wav";
    dialog.m_states.PlayWaveFile(wave.c_str(), -1);
    EXPECT_NE(0u, dialog.m_states.m_nSoundTimer);
    // With a time of 0 no file name is needed.
    dialog.m_states.PlayWaveFile(NULL, 0);
    EXPECT_EQ(0u, dialog.m_states.m_nSoundTimer);
}
