// The controls that draw without strips: the progress bar with its
// two-coloured text, its messages and its empty range; the memory DC; the
// timed text panels; the tool-tip button.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"

#include <string>

namespace {

using Panels = SkinDialogTest;

// Tests tell bar, background and untouched pixels apart by exact colour, so these two must differ
// from each other and from the RGB(1, 2, 3) that canvases are filled with.
const COLORREF kBar = RGB(0, 0, 200);
const COLORREF kBack = RGB(255, 255, 255);

}  // namespace

// Each row sets a position in the range 0 to 50 and draws 200 pixels of bar: position 10 gives 10
// x 200 / 50 = 40 pixels.
TEST_F(Panels, ProgressBarFillsItsShareAndWritesTheTextInverted)
{
    TestProgress& progress = dialog.m_progress;  // 200 x 20
    progress.SetBarColour(kBar);
    progress.SetBgColour(kBack);
    progress.SendMessage(PBM_SETRANGE32, 0, 50);
    struct Row {
        // The two text fields are only compared as more than zero, so 1 means some ink and not a
        // pixel count.
        int pos, width;
        int textOverBar, textOverRest;  // pixels of text in each part, roughly
    };
    // 20%: the text lies wholly right of the bar; 50%: it straddles the bar's end.
    const Row rows[] = {{10, 40, 0, 1}, {25, 100, 1, 1}, {50, 200, 1, 0}, {0, 0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pos);
        progress.SendMessage(PBM_SETPOS, row.pos, 0);
        Canvas canvas(200, 20, RGB(1, 2, 3));
        // DrawBar gets the canvas directly, so the result depends neither on a window paint nor on
        // what covers the dialog.
        progress.DrawBar(&canvas.m_dc, CRect(0, 0, 200, 20));
        if (row.width > 0) {
            // Pixel width - 1 is the bar's last and pixel width the first beyond it, so the pair
            // pins the edge exactly. The guards skip the side that does not exist at widths 0 and
            // 200.
            EXPECT_EQ(kBar, canvas.At(row.width - 1, 1));
        }
        if (row.width < 200) {
            EXPECT_EQ(kBack, canvas.At(row.width, 1));
        }
        // Over the bar the text is in the background's colour, elsewhere in the bar's.
        int inkOverBar = canvas.Count(CRect(0, 0, row.width, 20), kBack);
        // Right of the edge the fill is kBack, so a kBar pixel there can only come from the text.
        int inkOverRest = canvas.Count(CRect(row.width, 0, 200, 20), kBar);
        EXPECT_EQ(row.textOverBar > 0, inkOverBar > 0);
        EXPECT_EQ(row.textOverRest > 0, inkOverRest > 0);
        EXPECT_EQ(0, canvas.Count(CRect(0, 0, 200, 20), RGB(1, 2, 3)));  // every pixel drawn
    }
}

TEST_F(Panels, ProgressBarTextIsItsWindowTextElseThePercentage)
{
    TestProgress& progress = dialog.m_progress;
    progress.SetBarColour(kBar);
    progress.SetBgColour(kBack);
    progress.SendMessage(PBM_SETRANGE32, 0, 50);
    progress.SendMessage(PBM_SETPOS, 10, 0);
    // Position 10 of 50 ends the bar at x 40. Counting from there leaves out the bar's own fill,
    // so the kBar pixels that remain are text.
    auto Ink = [&] {
        Canvas canvas(200, 20, kBack);
        progress.DrawBar(&canvas.m_dc, CRect(0, 0, 200, 20));
        return canvas.Count(CRect(40, 0, 200, 20), kBar);
    };
    int percent = Ink();  // "20%"
    progress.SetWindowText("Writing the firmware");
    int text = Ink();
    EXPECT_GT(text, percent * 2);
    CString read;
    progress.GetWindowText(read);
    EXPECT_STREQ("Writing the firmware", read);
    // Hiding the text must not discard it: the message below turns it on again and the same amount
    // of ink has to return.
    progress.SetShowText(FALSE);
    EXPECT_EQ(0, Ink());
    progress.SendMessage(VYX_PBM_SHOWTEXT, TRUE, 0);
    EXPECT_EQ(text, Ink());
    // The text is still drawn here, but no longer in kBar, which is why Ink finds nothing.
    progress.SetTextColour(RGB(0, 255, 0));  // one colour over both parts
    EXPECT_EQ(0, Ink());

    // A caller's small buffer always gets a whole string.
    char small[5] = "xxxx";
    // Five bytes hold four characters and the terminator; the answer counts the characters alone.
    // With a size of 0 there is no room even for the terminator, and the answer is 0.
    EXPECT_EQ(4, progress.SendMessage(WM_GETTEXT, sizeof small, (LPARAM)small));
    EXPECT_STREQ("Writ", small);
    EXPECT_EQ(0, progress.SendMessage(WM_GETTEXT, 0, (LPARAM)small));
}

// Each row is drawn twice, once with the percentage and once with the same text set by hand. 29 of
// 100 must give 29 x 200 / 100 = 58 pixels, where cutting off 57.99 would give 57.
TEST_F(Panels, ProgressBarCountsItsShareInWholeNumbers)
{
    // Shares whose quotient in floating point falls a hair short of a whole
    // number (0.29 x 100 is 28.99...): the bar and the percentage still
    // reach it.
    TestProgress& progress = dialog.m_progress;  // 200 x 20
    progress.SetBarColour(kBar);
    progress.SetBgColour(kBack);
    struct Row {
        int upper, pos, width;
        const char* text;
    };
    const Row rows[] = {{100, 29, 58, "29%"}, {100, 57, 114, "57%"}, {100, 58, 116, "58%"}, {50, 29, 116, "58%"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.pos) + " of " + std::to_string(row.upper));
        // The previous round ended by setting a window text, which would be drawn in place of the
        // percentage if it stayed.
        progress.SetWindowText("");
        progress.SendMessage(PBM_SETRANGE32, 0, row.upper);
        progress.SendMessage(PBM_SETPOS, row.pos, 0);
        Canvas percent(200, 20, RGB(1, 2, 3));
        progress.DrawBar(&percent.m_dc, CRect(0, 0, 200, 20));
        EXPECT_EQ(kBar, percent.At(row.width - 1, 1));
        EXPECT_EQ(kBack, percent.At(row.width, 1));
        // The percentage drawn is the text written out.
        progress.SetWindowText(row.text);
        Canvas written(200, 20, RGB(1, 2, 3));
        progress.DrawBar(&written.m_dc, CRect(0, 0, 200, 20));
        // Position, range and colours are the same in both canvases, so a differing pixel can only
        // come from the text. Summing them reports one number and not up to 4000 failures.
        int differences = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 200; x++)
                differences += percent.At(x, y) != written.At(x, y);
        EXPECT_EQ(0, differences);
    }
}

TEST_F(Panels, ProgressBarAnswersTheProgressMessages)
{
    TestProgress& progress = dialog.m_progress;
    EXPECT_EQ(0, progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(10, 90)));
    // TRUE asks for the lower limit and FALSE for the upper one; a PBRANGE passed along receives
    // both.
    EXPECT_EQ(10, progress.SendMessage(PBM_GETRANGE, TRUE, 0));
    PBRANGE range{};
    EXPECT_EQ(90, progress.SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range));
    EXPECT_EQ(10, range.iLow);
    EXPECT_EQ(90, range.iHigh);
    // The lower limit travels in an unsigned WPARAM and must come out negative again.
    progress.SendMessage(PBM_SETRANGE32, (WPARAM)-5, 5);
    EXPECT_EQ(-5, progress.SendMessage(PBM_GETRANGE, TRUE, 0));

    EXPECT_EQ(0, progress.SendMessage(PBM_SETPOS, 2, 0));
    EXPECT_EQ(2, progress.SendMessage(PBM_GETPOS, 0, 0));
    // Setters and moves answer with the value they replace. The step was 1 and becomes 3; stepping
    // goes from 2 to 5 and answers 2; the delta of -4 then answers 5 and leaves 1.
    EXPECT_EQ(1, progress.SendMessage(PBM_SETSTEP, 3, 0));
    EXPECT_EQ(2, progress.SendMessage(PBM_STEPIT, 0, 0));
    EXPECT_EQ(5, progress.SendMessage(PBM_DELTAPOS, (WPARAM)-4, 0));
    EXPECT_EQ(1, progress.SendMessage(PBM_GETPOS, 0, 0));

    // Methods and messages work on the same colours: what one sets, the other reports as the old
    // value. CLR_DEFAULT is the answer as long as no colour was set.
    EXPECT_EQ(CLR_DEFAULT, progress.SetTextColour(RGB(1, 1, 1)));
    EXPECT_EQ(RGB(1, 1, 1), (COLORREF)progress.SendMessage(VYX_PBM_SETTEXTCOLOR, 0, RGB(2, 2, 2)));
    EXPECT_EQ(RGB(2, 2, 2), progress.GetTextColour());
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)progress.SendMessage(PBM_SETBARCOLOR, 0, RGB(3, 3, 3)));
    EXPECT_EQ(RGB(3, 3, 3), progress.GetBarColour());
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)progress.SendMessage(PBM_SETBKCOLOR, 0, RGB(4, 4, 4)));
    EXPECT_EQ(RGB(4, 4, 4), progress.SetBgColour(CLR_DEFAULT));
}

TEST_F(Panels, ProgressBarRepaintsOnlyWhenTheBarsWidthChanges)
{
    TestProgress& progress = dialog.m_progress;  // 200 wide, range 0 to 100: 2 pixels a step
    // With 1000 positions on 200 pixels a position is worth 0.2 pixels, so 100 stands for 20
    // pixels and five positions more are needed for the next one.
    progress.SendMessage(PBM_SETRANGE32, 0, 1000);
    progress.SendMessage(PBM_SETPOS, 100, 0);
    // Paints still pending must be done before the count is taken, or they would be added to it
    // later.
    Pump();
    int paints = progress.m_nPaints;
    progress.SendMessage(PBM_SETPOS, 102, 0);  // 20.4 -> still 20 pixels
    EXPECT_EQ(paints, progress.m_nPaints);
    progress.SendMessage(PBM_SETPOS, 105, 0);  // 21 pixels: painted at once
    // No messages are pumped in between, so the paint has to happen within the SendMessage call
    // itself.
    EXPECT_EQ(paints + 1, progress.m_nPaints);
}

TEST_F(Panels, ProgressBarWithAnEmptyRangeDrawsNothing)
{
    TestProgress& progress = dialog.m_progress;
    // The ranges 7 to 7 and 7 to 3 have lengths of 0 and -4, for which no share can be worked out.
    // All 200 x 20 = 4000 pixels must keep the canvas colour.
    for (int upper : {7, 3}) {
        SCOPED_TRACE(upper);
        progress.SendMessage(PBM_SETRANGE32, 7, upper);
        progress.SendMessage(PBM_SETPOS, 9, 0);
        Canvas canvas(200, 20, RGB(1, 2, 3));
        progress.DrawBar(&canvas.m_dc, CRect(0, 0, 200, 20));
        EXPECT_EQ(4000, canvas.Count(CRect(0, 0, 200, 20), RGB(1, 2, 3)));
        progress.RedrawWindow();  // and its real paint
    }
}

TEST(MemDC, DrawsOffScreenAndCopiesItsClipBoxBackAtTheEnd)
{
    Canvas target(20, 20, RGB(255, 255, 255));
    target.m_dc.IntersectClipRect(10, 10, 20, 20);
    {
        // The copy back happens when this object is destroyed, so the inner block decides when the
        // target changes.
        CMemDC memory(&target.m_dc);
        memory.FillSolidRect(10, 10, 10, 10, RGB(0, 0, 255));  // the target's coordinates
        // The red square covers 12 to 14 in both directions, which makes (14, 14) its last pixel
        // and (15, 15) blue again.
        memory.FillSolidRect(12, 12, 3, 3, RGB(255, 0, 0));
        EXPECT_EQ(RGB(255, 255, 255), target.At(13, 13));    // nothing yet
    }
    EXPECT_EQ(RGB(255, 0, 0), target.At(12, 12));
    EXPECT_EQ(RGB(255, 0, 0), target.At(14, 14));
    EXPECT_EQ(RGB(0, 0, 255), target.At(15, 15));
    EXPECT_EQ(RGB(0, 0, 255), target.At(19, 19));
    EXPECT_EQ(RGB(255, 255, 255), target.At(9, 9));  // outside the clip box
}

TEST_F(Panels, TextPanelShowsItsStringAndEndsByTellingTheParent)
{
    CVyxTextCtrl& text = dialog.m_text;
    EXPECT_EQ(CString("Searching for service"), text.GetText());
    // The third argument shows up as that many blanks after the text.
    text.SetText(IDS_SKIN_PANEL_TEXT, -1, 3);
    EXPECT_EQ(CString("Searching for service   "), text.GetText());
    EXPECT_TRUE(text.IsWindowVisible());
    // This waits longer than the one second used further down, so a timer started by mistake would
    // have hidden the panel by now.
    Pump(1300);
    EXPECT_TRUE(text.IsWindowVisible());  // -1: no timer
    EXPECT_TRUE(dialog.Take().empty());

    // An ID without a string yields the number between question marks, and the panel is still
    // shown and timed.
    text.SetText(9999, 1, 0);
    EXPECT_EQ(CString("?9999?"), text.GetText());
    DWORD start = GetTickCount();
    EXPECT_TRUE(PumpUntil([&] { return !text.IsWindowVisible(); }, 3000));
    // The clock is read after SetText has started the timer, and ticks are coarse, so slightly
    // less than a second must be accepted.
    EXPECT_GE(GetTickCount() - start, 900u);
    std::vector<Posted> expected = {{UM_BMPCTRL_PUSHED, 0, 0}};
    EXPECT_EQ(expected, dialog.Take());
}

TEST_F(Panels, ConnectionPanelMovesItsPatternAndHidesWhenItsTimeIsUp)
{
    CVyxConnectionCtrl& panel = dialog.m_connection;  // 200 x 40
    panel.SetText("Connecting", 10);
    // The frame from (20, 28) to (175, 35); blocks of 8 from x 20 + 8 n and
    // 10 further, n moving on with each paint.
    const COLORREF green = RGB(0, 255, 0);
    // The panel counts its own paints, so the loop must not pump messages: a paint in between
    // would shift the pattern against step.
    for (int step = 1; step <= 3; step++) {
        SCOPED_TRACE(step);
        // A fresh canvas shows one paint alone. The first paint's block covers x 28 to 35; the
        // second starts at 36, and 35 must not be green any more.
        Canvas canvas(200, 40, RGB(255, 255, 255));
        panel.DrawProgress(&canvas.m_dc);
        EXPECT_EQ(green, canvas.At(20 + 8 * step, 31));
        EXPECT_EQ(green, canvas.At(20 + 8 * step + 10, 31));
        EXPECT_NE(green, canvas.At(20 + 8 * step - 1, 31));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(20, 31));  // the frame
    }

    panel.SetText("Connecting", 1);
    EXPECT_TRUE(panel.IsWindowVisible());
    DWORD start = GetTickCount();
    EXPECT_TRUE(PumpUntil([&] { return !panel.IsWindowVisible(); }, 3000));
    EXPECT_GE(GetTickCount() - start, 900u);
}

TEST_F(Panels, TooltipButtonHandsTheMouseToItsTip)
{
    CVyxTooltipButton& button = dialog.m_tipButton;
    // The message is built by hand and passed straight to PreTranslateMessage, so no real mouse is
    // needed.
    MSG move{button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, {0, 0}};
    EXPECT_FALSE(button.PreTranslateMessage(&move));  // no tip yet: nothing to do
    ASSERT_TRUE(button.m_ToolTip.Create(&button, TTS_ALWAYSTIP));
    ASSERT_TRUE(button.m_ToolTip.AddTool(&button, "Shows a tip"));
    // FALSE again, now with a tip: the tip only gets to see the mouse message, which still goes on
    // to the button.
    EXPECT_FALSE(button.PreTranslateMessage(&move));
    EXPECT_EQ(1, button.m_ToolTip.GetToolCount());
}
