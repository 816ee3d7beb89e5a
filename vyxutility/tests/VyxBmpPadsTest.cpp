// The keypad, the slider and the tab strip: which key each point of the
// pad gives (the halves of the key below "7" too) and which cells it
// redraws from which image, how the slider maps and snaps its knob, and
// when the tab strip selects, toggles or does nothing.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"

#include <string>

namespace {

using Pads = SkinDialogTest;

// Faces of the keypad's three images, as res/make_skins.py draws them.
const COLORREF kNormalFace = RGB(210, 210, 210);
const COLORREF kPressedFace = RGB(90, 90, 140);
const COLORREF kHoverFace = RGB(235, 235, 170);
// Differs from the three faces above, so finding it on a canvas means that the pad did not draw
// there.
const COLORREF kUntouched = RGB(1, 2, 3);

// Names a point in the trace of a failing row.
std::string Point(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// A key is found by whole cells: (85, 85) is column 85 / 30 = 2 and row 2, which is '9'. The
// bottom left cell holds two keys, '+' on its left and '*' on its right, so there the position
// inside the cell counts as well.
TEST_F(Pads, KeyPadPostsTheKeyUnderThePressAndTheRelease)
{
    TestKeyPad& pad = dialog.m_keyPad;  // 4 rows of 3 keys, 30 x 30 each
    const WPARAM id = IDC_SKIN_KEYPAD;
    struct Row {
        int x, y;
        char key;
    };
    const Row rows[] = {
        {10, 100, '+'}, {15, 100, '+'}, {20, 100, '*'}, {40, 100, '0'}, {70, 100, '#'},
        {40, 40, '5'},  {5, 5, '1'},    {89, 5, '3'},   {5, 65, '7'},   {85, 85, '9'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Point(row.x, row.y));
        EXPECT_EQ(row.key, pad.KeyAt(CPoint(row.x, row.y)));
        Mouse(pad, WM_LBUTTONDOWN, row.x, row.y);
        // x 15 still gives '+', but the rectangle of the left half ends before 15. A release at 15
        // would lie outside it and count as off the key, so it is moved to 10.
        Mouse(pad, WM_LBUTTONUP, row.x == 15 ? 10 : row.x, row.y);
        std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, id, MAKELPARAM(row.x, row.y)},
                                        {UM_BMPCTRL_PUSHED, id, (LPARAM)row.key},
                                        {UM_BMPCTRL_RELEASED, id, (LPARAM)row.key}};
        EXPECT_EQ(expected, dialog.Take());
    }
    // Three columns of 30 end at x 90 and four rows end at y 120; a point beyond either answers 0.
    EXPECT_EQ(0, pad.KeyAt(CPoint(95, 5)));   // right of the pad
    EXPECT_EQ(0, pad.KeyAt(CPoint(5, 125)));  // below it
}

// The release compares its point with the key that was pressed and does not look up the key now
// under the mouse: let go over '#', the pad posts no '#'. What it posts is the character '0', not
// the number 0, and that is also what a proper release of the 0 key posts.
TEST_F(Pads, KeyPadReleaseAfterDraggingOffTheKeyPostsZero)
{
    TestKeyPad& pad = dialog.m_keyPad;
    const WPARAM id = IDC_SKIN_KEYPAD;
    Mouse(pad, WM_LBUTTONDOWN, 40, 40);
    Mouse(pad, WM_MOUSEMOVE, 70, 100);  // pressed: no hover
    Mouse(pad, WM_LBUTTONUP, 70, 100);
    std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, id, MAKELPARAM(40, 40)},
                                    {UM_BMPCTRL_PUSHED, id, '5'},
                                    {UM_BMPCTRL_RELEASED, id, '0'}};
    EXPECT_EQ(expected, dialog.Take());
    EXPECT_EQ(NULL, ::GetCapture());

    // The left half of the split key, left for its right half.
    Mouse(pad, WM_LBUTTONDOWN, 10, 100);
    // Both points lie in the same cell, so this shows that the comparison uses the half key and
    // not the cell.
    Mouse(pad, WM_LBUTTONUP, 25, 100);
    expected = {{UM_BMPCTRL_CLICKED, id, MAKELPARAM(10, 100)},
                {UM_BMPCTRL_PUSHED, id, '+'},
                {UM_BMPCTRL_RELEASED, id, '0'}};
    EXPECT_EQ(expected, dialog.Take());
}

TEST_F(Pads, KeyPadRedrawsOnlyTheKeysThatChangeFromTheRightImage)
{
    TestKeyPad& pad = dialog.m_keyPad;
    // Pressed: the key from the pressed image, nothing else drawn.
    Mouse(pad, WM_LBUTTONDOWN, 40, 40);
    {
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);
        // Sampled three pixels inside the key's corner. The key at (30, 30) is the '5' that was
        // pressed; the checks below look at '1' and at '6' beside it.
        EXPECT_EQ(kPressedFace, canvas.At(33, 33));
        EXPECT_EQ(kUntouched, canvas.At(3, 3));
        EXPECT_EQ(kUntouched, canvas.At(63, 33));
    }
    Mouse(pad, WM_LBUTTONUP, 40, 40);
    {
        // A fresh canvas, so the normal face can only come from this call. The released key has to
        // be drawn once more to get rid of its pressed look.
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);  // released: back to normal
        EXPECT_EQ(kNormalFace, canvas.At(33, 33));
        EXPECT_EQ(kUntouched, canvas.At(63, 33));
    }
    dialog.Take();

    // Pressed on the split key: only its left half.
    Mouse(pad, WM_LBUTTONDOWN, 10, 100);
    // The left half covers x 0 to 14 and the right half, checked further down, 17 to 29, since a
    // rectangle's right edge is exclusive. The two columns between belong to neither rectangle.
    EXPECT_EQ(CRect(0, 90, 15, 120), pad.m_rcCurrent);
    {
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);
        EXPECT_EQ(kPressedFace, canvas.At(3, 93));
        EXPECT_EQ(kUntouched, canvas.At(20, 93));
    }
    Mouse(pad, WM_LBUTTONUP, 10, 100);
    Mouse(pad, WM_LBUTTONDOWN, 20, 100);
    EXPECT_EQ(CRect(17, 90, 30, 120), pad.m_rcCurrent);
    Mouse(pad, WM_LBUTTONUP, 20, 100);
    Pump();
    dialog.Take();

    // Hover: the key from the hover image; moving on restores it.
    Mouse(pad, WM_MOUSEMOVE, 40, 40);
    // State 2 means hovering on the pad, whereas on the animated and push buttons it is a pressed
    // or latched state.
    EXPECT_EQ(2, pad.GetState());
    // Holding the capture is what lets the pad see the mouse leave, as the move to x 100 at the
    // end needs.
    EXPECT_EQ(pad.m_hWnd, ::GetCapture());
    {
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);
        EXPECT_EQ(kHoverFace, canvas.At(33, 33));
        // Read after drawing, and it now names the hovered key. The next draw uses it to know
        // which key to put back to normal.
        EXPECT_EQ(CRect(30, 30, 60, 60), pad.m_rcPrevious);
    }
    Mouse(pad, WM_MOUSEMOVE, 70, 40);
    {
        // One call does both jobs: it restores the key that was left and highlights the one
        // entered.
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);
        EXPECT_EQ(kNormalFace, canvas.At(33, 33));
        EXPECT_EQ(kHoverFace, canvas.At(63, 33));
    }
    // Hovering a half remembers the whole key, so all of it comes back.
    Mouse(pad, WM_MOUSEMOVE, 20, 100);
    {
        Canvas canvas(90, 120, kUntouched);
        pad.DrawPushdownCell(&canvas.m_dc);
        EXPECT_EQ(kHoverFace, canvas.At(20, 93));
        EXPECT_EQ(kUntouched, canvas.At(3, 93));
        EXPECT_EQ(CRect(0, 90, 30, 120), pad.m_rcPrevious);
    }
    // The pad is 90 wide, so this point is outside. Leaving must reset the state, give up the
    // capture and forget the current key together, or the mouse would stay bound to the pad.
    Mouse(pad, WM_MOUSEMOVE, 100, 40);  // off the pad
    EXPECT_EQ(0, pad.GetState());
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_TRUE(pad.m_rcCurrent.IsRectEmpty());
}

TEST_F(Pads, KeyPadIgnoresTheFirstMoveAfterItIsShown)
{
    TestKeyPad& pad = dialog.m_keyPad;
    pad.ShowWindow(SW_HIDE);
    pad.ShowWindow(SW_SHOW);
    Mouse(pad, WM_MOUSEMOVE, 40, 40);
    EXPECT_EQ(0, pad.GetState());
    EXPECT_TRUE(pad.m_rcCurrent.IsRectEmpty());
    // The second move counts even though it is just one pixel away. What is skipped is a single
    // message after showing, not a length of time or a distance.
    Mouse(pad, WM_MOUSEMOVE, 41, 40);
    EXPECT_EQ(2, pad.GetState());
    // The hover took the capture and no move off the pad follows to give it back, so the test does
    // so itself.
    ReleaseCapture();
}

TEST_F(Pads, KeyPadWithoutRowsOrColumnsHasNoKeys)
{
    TestKeyPad& pad = dialog.m_keyPad;
    // Without rows and columns there is no cell size to divide by, and KeyAt has to answer 0
    // instead. The press then posts its click but no key, while the release still posts '0' as it
    // does off a key.
    pad.SetSize(0, 0);
    EXPECT_EQ(0, pad.KeyAt(CPoint(40, 40)));
    Mouse(pad, WM_LBUTTONDOWN, 40, 40);
    Mouse(pad, WM_LBUTTONUP, 40, 40);
    std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, IDC_SKIN_KEYPAD, MAKELPARAM(40, 40)},
                                    {UM_BMPCTRL_RELEASED, IDC_SKIN_KEYPAD, '0'}};
    EXPECT_EQ(expected, dialog.Take());
}

TEST_F(Pads, SliderSnapsTheKnobToTheNearestPositionOnRelease)
{
    TestSlider& slider = dialog.m_slider;
    // Track 110 x 20 and knob 10 x 20: the knob's centre travels from x 5
    // to 105, one pixel per user unit of the range (0, 0, 100, 100).
    CRect window;
    slider.GetClientRect(&window);
    EXPECT_EQ(CRect(0, 0, 110, 20), window);
    // The travel is inset by half the knob's width at each end, 10 / 2 = 5. It has no height,
    // which keeps the knob at y 10 however the mouse moves.
    EXPECT_EQ(CRect(5, 10, 105, 10), slider.m_rcTravel);
    EXPECT_EQ(CPoint(55, 10), slider.m_ptKnob);  // started at user 50

    // Positions 0 to 4 divide the 100 user units into four steps of 25.
    slider.SetRange(CRect(0, 0, 4, 4), FALSE);
    struct Row {
        int user;
        BOOL inverted;
        int pos, snapped;
    };
    // The position is 4 x user x 0.01 + 0.5, truncated, so the change from 0 to 1 falls between 12
    // (0.98) and 13 (1.02). The knob then goes to position x 25. Inverted, user 37 gives 4 - 1 = 3
    // and lands on 99 - 75 = 24; user 0 gives position 4, where 99 - 100 = -1 is raised to 0.
    const Row rows[] = {
        {37, FALSE, 1, 25},  // 4 x 37 x 0.01 + 0.5 = 1.98, truncated
        {0, FALSE, 0, 0},    {12, FALSE, 0, 0}, {13, FALSE, 1, 25},
        {38, FALSE, 2, 50},  {99, FALSE, 4, 99},  // position 4 is user 100, kept below 100
        {37, TRUE, 3, 24},   // counted from the right: 99 - 3 x 25
        {0, TRUE, 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.user) + (row.inverted ? " inverted" : ""));
        slider.SetRange(CRect(0, 0, 4, 4), row.inverted);
        // The travel starts at pixel 5 and one pixel is one user unit, so user 37 is x 42.
        int x = 5 + row.user;
        Mouse(slider, WM_LBUTTONDOWN, x, 10);
        Mouse(slider, WM_MOUSEMOVE, x, 10);
        // While dragging the knob follows the mouse exactly; the snapping waits for the release.
        EXPECT_EQ(row.user, slider.GetCurrentUserPoint().x);
        Mouse(slider, WM_LBUTTONUP, x, 10);
        EXPECT_EQ(row.snapped, slider.GetCurrentUserPoint().x);
        EXPECT_EQ(5 + row.snapped, slider.m_ptKnob.x);
        EXPECT_EQ(row.pos, slider.GetPos().x);
        // Initialised without a command id of its own, the slider reports under the resource id of
        // its track bitmap.
        std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, IDB_SKIN_SLIDE_TRACK, MAKELPARAM(x, 10)},
                                        {UM_BMPCTRL_RELEASED, IDB_SKIN_SLIDE_TRACK, 0}};
        EXPECT_EQ(expected, dialog.Take());
    }
    // Dragged past the end, the knob stops at the travel's end.
    slider.SetRange(CRect(0, 0, 99, 99), FALSE);
    Mouse(slider, WM_LBUTTONDOWN, 50, 10);
    Mouse(slider, WM_MOUSEMOVE, 300, 10);
    EXPECT_EQ(105, slider.m_ptKnob.x);
    // No move comes before this release, so the release itself must place the knob and clamp it to
    // the near end.
    Mouse(slider, WM_LBUTTONUP, -40, 10);
    EXPECT_EQ(5, slider.m_ptKnob.x);
    EXPECT_EQ(NULL, ::GetCapture());
}

TEST_F(Pads, SliderRefusesPointsAndPositionsOutsideItsRanges)
{
    TestSlider& slider = dialog.m_slider;
    slider.SetRange(CRect(0, 0, 4, 4), FALSE);
    struct Row {
        CPoint pos;
        int answer;
        CPoint user;
    };
    const Row rows[] = {
        {CPoint(2, 0), 1, CPoint(50, 0)}, {CPoint(4, 4), 1, CPoint(99, 99)}, {CPoint(0, 0), 1, CPoint(0, 0)},
        {CPoint(5, 0), 0, CPoint(0, 0)},  {CPoint(-1, 0), 0, CPoint(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Point(row.pos.x, row.pos.y));
        // Starting each row from user 0 shows that a refused position leaves the knob where it
        // was, since those rows expect (0, 0) again.
        slider.SetCurrentUserPoint(CPoint(0, 0));
        EXPECT_EQ(row.answer, slider.SetPos(row.pos));
        EXPECT_EQ(row.user, slider.GetCurrentUserPoint());
    }
    EXPECT_EQ(0, slider.SetCurrentUserPoint(CPoint(100, 0)));  // the range's right edge is outside
    // User 75 puts the knob at 5 + 75 = 80, and reading the position back gives 4 x 75 x 0.01 +
    // 0.5 = 3.5, truncated to 3.
    EXPECT_EQ(1, slider.SetCurrentUserPoint(CPoint(75, 0)));
    EXPECT_EQ(CPoint(80, 10), slider.m_ptKnob);
    EXPECT_EQ(CPoint(3, 0), slider.GetPos());
}

TEST_F(Pads, SliderDrawsTheKnobCentredOnItsPlace)
{
    TestSlider& slider = dialog.m_slider;
    slider.SetCurrentUserPoint(CPoint(20, 0));  // centre at x 25
    Canvas canvas(110, 20, kUntouched);
    // The track goes first, because drawn second it would cover the knob.
    slider.DrawBitmap(&canvas.m_dc, 0, 0);
    slider.DrawButton(&canvas.m_dc);
    const COLORREF knob = RGB(60, 90, 160), edge = RGB(20, 30, 60), track = RGB(200, 200, 200);
    // A knob of 10 pixels centred on 25 covers 20 to 29: its outline is at 20 and 29, its face
    // from 21 to 28. The track must show again right beside it, at 19 and 30.
    EXPECT_EQ(edge, canvas.At(20, 10));
    EXPECT_EQ(knob, canvas.At(21, 10));
    EXPECT_EQ(knob, canvas.At(28, 10));
    EXPECT_EQ(edge, canvas.At(29, 10));
    EXPECT_EQ(track, canvas.At(19, 3));
    EXPECT_EQ(track, canvas.At(30, 3));
}

TEST_F(Pads, SliderMapsPixelsAndUserPointsInWholeNumbers)
{
    // A user range 70 wide over the 100 pixels of travel: 70 / 100 x 90 is
    // 63 exactly, though a floating-point quotient falls a hair short.
    TestSlider& slider = dialog.m_slider;
    ASSERT_EQ(1, slider.Initialize(IDB_SKIN_SLIDE_TRACK, IDB_SKIN_SLIDE_KNOB, CRect(0, 0, 70, 70), CPoint(0, 0), 0,
                                   NULL));
    struct Row {
        int pixel, user;
    };
    // User = (pixel - 5) x 70 / 100 in whole numbers: pixel 16 gives 770 / 100 = 7, the same as
    // pixel 15, and pixel 95 gives exactly 63. Pixel 105 gives 70, the range's right edge; a drag
    // can reach it although SetCurrentUserPoint refuses such a point.
    const Row rows[] = {{5, 0}, {15, 7}, {16, 7}, {95, 63}, {105, 70}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pixel);
        EXPECT_EQ(row.user, slider.PixelToUser(CPoint(row.pixel, 10)).x);
        Mouse(slider, WM_LBUTTONDOWN, row.pixel, 10);
        Mouse(slider, WM_MOUSEMOVE, row.pixel, 10);
        EXPECT_EQ(row.user, slider.GetCurrentUserPoint().x);
        Mouse(slider, WM_LBUTTONUP, row.pixel, 10);
    }
    // The way back is 63 x 100 / 70 = 90, plus the 5 where the travel starts.
    EXPECT_EQ(95, slider.UserToPixel(CPoint(63, 0)).x);
    EXPECT_EQ(15, slider.UserToPixel(CPoint(7, 0)).x);  // 10.0 from 100 / 70 x 7
}

TEST(SliderStart, APointOutsideTheUserRangeIsRefused)
{
    CSkinTestDialog dialog;
    ASSERT_TRUE(dialog.Open());
    // The start point lies on the range's right edge, which counts as outside.
    EXPECT_EQ(0, dialog.m_slider.Initialize(IDB_SKIN_SLIDE_TRACK, IDB_SKIN_SLIDE_KNOB, CRect(0, 0, 100, 100),
                                            CPoint(100, 0), 0, NULL));
    // The start point is valid this time, so the refusal can only come from the knob bitmap, which
    // has no such resource.
    EXPECT_EQ(0, dialog.m_slider.Initialize(IDB_SKIN_SLIDE_TRACK, 9999, CRect(0, 0, 100, 100), CPoint(10, 0), 0,
                                            NULL));  // no knob
}

TEST_F(Pads, TabStripSelectsTogglesOrIgnoresAClick)
{
    Exposed<CVyxBmpTabCtrl>& tabs = dialog.m_tabs;  // two tabs of 60; toggle from 73 to 88
    const WPARAM id = IDB_SKIN_TABS;
    struct Row {
        const char* name;
        int state, listKeypad, x;
        int stateAfter, listKeypadAfter;
        std::vector<Posted> more;  // after the click message
    };
    // The toggle works when the second tab is already selected, the list/keypad state is not 0 and
    // x is strictly between 73 and 88. Then the message carries the new list/keypad state, 1 or 2.
    // Selecting posts the tab's index where other controls put their id. The tabs differ on a
    // repeated click: the first stays silent, while the second reports itself again if it has no
    // toggle.
    const Row rows[] = {
        {"the first tab while on it", 0, 0, 10, 0, 0, {}},
        {"the second tab", 0, 0, 80, 1, 0, {{UM_BMPCTRL_RELEASED, 1, 0}}},
        {"the first tab from the second", 1, 0, 10, 0, 0, {{UM_BMPCTRL_RELEASED, 0, 0}}},
        {"the second tab again, no toggle", 1, 0, 80, 1, 0, {{UM_BMPCTRL_RELEASED, 1, 0}}},
        {"the toggle: list to keypad", 1, 1, 78, 1, 2, {{UM_BMPTAB_TOGGLED, 2, 0}}},
        {"the toggle: keypad to list", 1, 2, 87, 1, 1, {{UM_BMPTAB_TOGGLED, 1, 0}}},
        {"the toggle's left edge", 1, 1, 73, 1, 1, {}},
        {"the toggle's right edge", 1, 1, 88, 1, 1, {}},
        {"the second tab off the toggle", 1, 1, 110, 1, 1, {}},
        {"the toggle's place while on the first tab", 0, 1, 78, 1, 1, {{UM_BMPCTRL_RELEASED, 1, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both settings are made afresh for each row, so no row depends on what the click before
        // it left behind.
        tabs.SetState(row.state);
        tabs.SetListKeypadState(row.listKeypad);
        // The press alone does the work; no release is sent.
        Mouse(tabs, WM_LBUTTONDOWN, row.x, 5);
        EXPECT_EQ(row.stateAfter, tabs.GetState());
        EXPECT_EQ(row.listKeypadAfter, tabs.GetListKeypadState());
        std::vector<Posted> expected = {{UM_BMPCTRL_CLICKED, id, MAKELPARAM(row.x, 5)}};
        expected.insert(expected.end(), row.more.begin(), row.more.end());
        EXPECT_EQ(expected, dialog.Take());
    }
}

TEST_F(Pads, TabStripShowsTheToggleMarkOnTheSecondTab)
{
    Exposed<CVyxBmpTabCtrl>& tabs = dialog.m_tabs;
    EXPECT_EQ("Switch between list and keypad", tabs.TipText());
    const COLORREF mark = RGB(0, 0, 128), field = RGB(192, 192, 192);
    struct Row {
        int state, listKeypad;
        COLORREF at75x8, at75x7;  // list: bullets on rows 2, 4...; keypad: keys on rows 1-2, 4-5...
    };
    // Two points are enough to tell the marks apart: row 8 is painted in both, while row 7 falls
    // between two bullets of the list but on a key of the keypad. With state 0 on the second tab
    // neither is painted and the plain field shows.
    const Row rows[] = {
        {1, 1, mark, field},
        {1, 2, mark, mark},
        {1, 0, field, field},
        {0, 1, RGB(170, 170, 170), RGB(170, 170, 170)},  // first tab: the second tab's plain face
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + "/" + std::to_string(row.listKeypad));
        tabs.SetState(row.state);
        tabs.SetListKeypadState(row.listKeypad);
        Canvas canvas(120, 20, kUntouched);
        tabs.DrawTabs(&canvas.m_dc);
        EXPECT_EQ(row.at75x8, canvas.At(75, 8));
        EXPECT_EQ(row.at75x7, canvas.At(75, 7));
    }
}
