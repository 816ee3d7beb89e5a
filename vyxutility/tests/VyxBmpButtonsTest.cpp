// The buttons and indicators on CVyxBmpCtrl: hover, press and release with
// the messages each posts to its parent, the push button's latch, what each
// kind of caption button does, the menu button's pop-up, dragging and
// docking by the title bar, and the volume bars.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"
#include "UiTest.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

using Buttons = SkinDialogTest;

Posted Clicked(WPARAM id, int x, int y)
{
    return {UM_BMPCTRL_CLICKED, id, MAKELPARAM(x, y)};
}

}  // namespace

TEST_F(Buttons, AnimatedButtonHoversPressesAndReportsAReleaseOverIt)
{
    Exposed<CVyxBmpAniBtn>& button = dialog.m_aniButton;
    const WPARAM id = IDC_SKIN_ANI_BUTTON;
    Mouse(button, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(1, button.GetState());
    EXPECT_EQ(button.m_hWnd, ::GetCapture());
    Mouse(button, WM_MOUSEMOVE, 70, 5);  // off it: captured, so still seen
    EXPECT_EQ(0, button.GetState());
    EXPECT_EQ(NULL, ::GetCapture());

    Mouse(button, WM_MOUSEMOVE, 5, 5);
    Mouse(button, WM_LBUTTONDOWN, 5, 6);
    EXPECT_EQ(2, button.GetState());
    Mouse(button, WM_MOUSEMOVE, 70, 5);  // pressed: no hover changes
    EXPECT_EQ(2, button.GetState());
    Mouse(button, WM_LBUTTONUP, 6, 7);
    EXPECT_EQ(0, button.GetState());
    std::vector<Posted> expected = {Clicked(id, 5, 6), {UM_BMPCTRL_PUSHED, id, 0}};
    EXPECT_EQ(expected, dialog.Take());

    // Released elsewhere: only the click of the press.
    Mouse(button, WM_LBUTTONDOWN, 5, 6);
    Mouse(button, WM_LBUTTONUP, 80, 7);
    expected = {Clicked(id, 5, 6)};
    EXPECT_EQ(expected, dialog.Take());
    EXPECT_EQ(0, button.GetState());

    // Above state 2 it takes no mouse input.
    button.SetState(3);
    Mouse(button, WM_MOUSEMOVE, 5, 5);
    Mouse(button, WM_LBUTTONDOWN, 5, 6);
    Mouse(button, WM_LBUTTONUP, 5, 6);
    EXPECT_EQ(3, button.GetState());
    EXPECT_TRUE(dialog.Take().empty());
}

TEST_F(Buttons, TextButtonDrawsItsCaptionCentredInTheLibrarysBoldFont)
{
    TestTextButton& button = dialog.m_textButton;
    LOGFONTA font;
    ASSERT_TRUE(button.m_Font.GetLogFont(&font));
    EXPECT_STREQ("Arial", font.lfFaceName);  // string 5104 of the language library
    EXPECT_EQ(16, font.lfHeight);
    EXPECT_EQ(7, font.lfWidth);
    EXPECT_EQ(900, font.lfWeight);

    // The caption alone on white: centred across; one pixel right and down
    // while pressed.
    CRect boxes[2];
    const int states[] = {0, 2};
    for (int i = 0; i < 2; i++) {
        button.SetState(states[i]);
        Canvas canvas(80, 22, RGB(255, 255, 255));
        button.DrawCaption(&canvas.m_dc);
        CRect& box = boxes[i];
        box.SetRectEmpty();
        for (int y = 0; y < 22; y++)
            for (int x = 0; x < 80; x++)
                if (canvas.At(x, y) != RGB(255, 255, 255))
                    box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : (box | CRect(x, y, x + 1, y + 1));
    }
    ASSERT_FALSE(boxes[0].IsRectEmpty());
    EXPECT_NEAR(40, boxes[0].CenterPoint().x, 3);
    EXPECT_LT(boxes[0].top, 6);
    boxes[0].OffsetRect(1, 1);
    EXPECT_EQ(boxes[0], boxes[1]);
}

TEST_F(Buttons, PushButtonLatchesInItsLastStateAndReportsPressAndRelease)
{
    Exposed<CVyxBmpBtn>& button = dialog.m_pushButton;
    const WPARAM id = IDC_SKIN_PUSH_BUTTON;
    struct Row {
        int start, pressed, released;
        std::vector<Posted> posted;
    };
    const Row rows[] = {
        {0, 1, 0, {Clicked(id, 4, 5), {UM_BMPCTRL_PUSHED, id, 0}, {UM_BMPCTRL_RELEASED, id, 0}}},
        // From 1 a press reaches the last state, which the release keeps.
        {1, 2, 2, {Clicked(id, 4, 5), {UM_BMPCTRL_PUSHED, id, 0}}},
        // Latched: presses do nothing until the owner sets another state.
        {2, 2, 2, {}},
        // A state beyond the strip shows its last frame.
        {7, 2, 2, {Clicked(id, 4, 5), {UM_BMPCTRL_PUSHED, id, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        button.SetState(row.start);
        Mouse(button, WM_LBUTTONDOWN, 4, 5);
        EXPECT_EQ(row.pressed, button.GetState());
        Mouse(button, WM_LBUTTONUP, 4, 5);
        EXPECT_EQ(row.released, button.GetState());
        EXPECT_EQ(row.posted, dialog.Take());
        EXPECT_EQ(NULL, ::GetCapture());
    }

    // With two states there is no latch.
    button.SetStatesCount(2);
    button.SetState(0);
    Mouse(button, WM_LBUTTONDOWN, 4, 5);
    EXPECT_EQ(1, button.GetState());
    Mouse(button, WM_LBUTTONUP, 4, 5);
    EXPECT_EQ(0, button.GetState());
}

TEST_F(Buttons, CaptionButtonKindsReportOrEndTheApplication)
{
    Exposed<CVyxBmpSysBtn>& button = dialog.m_sysButton;
    EXPECT_EQ(CVyxBmpSysBtn::eBtnExit, button.GetButtonType());
    const WPARAM id = IDC_SKIN_SYS_BUTTON;
    struct Row {
        int kind;
        std::vector<Posted> posted;
    };
    const Row rows[] = {
        {0, {Clicked(id, 3, 3), {UM_BMPCTRL_RELEASED, 0, 0}}},
        {1, {Clicked(id, 3, 3), {UM_BMPCTRL_RELEASED, 1, 0}}},
        {2, {Clicked(id, 3, 3), {WM_COMMAND, ID_APP_EXIT, 0}}},
        {3, {Clicked(id, 3, 3)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        button.SetButtonType((CVyxBmpSysBtn::eBtnType)row.kind);
        Mouse(button, WM_LBUTTONDOWN, 3, 3);
        EXPECT_EQ(1, button.GetState());
        Mouse(button, WM_LBUTTONUP, 30, 30);  // wherever the mouse is
        EXPECT_EQ(0, button.GetState());
        EXPECT_EQ(row.posted, dialog.Take());
    }
}

TEST_F(Buttons, MenuButtonOpensItsPopupUnderItselfAndThePickReachesTheParent)
{
    Exposed<CVyxBmpMenu>& button = dialog.m_menuButton;
    dialog.MoveOnScreen(0, 0);  // a pop-up menu stays on the screen
    Mouse(button, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(1, button.GetState());
    Mouse(button, WM_MOUSEMOVE, 60, 5);
    EXPECT_EQ(0, button.GetState());

    // A user picks the second item of the pop-up by keyboard.
    CRect buttonRect;
    button.GetWindowRect(&buttonRect);
    std::atomic<bool> found{false};
    RECT menuRect{};
    std::thread user([&] {
        HWND menu = uitest::WaitForWindow("#32768", 5000, true);
        if (menu != NULL) {
            GetWindowRect(menu, &menuRect);
            found = true;
            PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    Mouse(button, WM_LBUTTONDOWN, 5, 6);  // runs the menu's loop
    user.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(buttonRect.left, menuRect.left);
    EXPECT_EQ(buttonRect.bottom + 4, menuRect.top);
    std::vector<Posted> expected = {Clicked(IDC_SKIN_MENU_BUTTON, 5, 6), {WM_COMMAND, ID_SKIN_ABOUT, 0}};
    EXPECT_EQ(expected, dialog.Take());
    EXPECT_EQ(0, button.GetState());  // the button-up it posted itself
}

TEST_F(Buttons, TitleBarDragsItsWindowAndDocksItAtTheWorkAreasEdges)
{
    Exposed<CVyxBtmTitleBar>& bar = dialog.m_titleBar;
    CRect work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    dialog.MoveOnScreen(work.left + 200, work.top + 150);
    CRect before;
    dialog.GetWindowRect(&before);

    bar.SetDocking(false);
    Mouse(bar, WM_LBUTTONDOWN, 10, 5);
    Mouse(bar, WM_MOUSEMOVE, 25, 12);
    CRect after;
    dialog.GetWindowRect(&after);
    EXPECT_EQ(before.left + 15, after.left);
    EXPECT_EQ(before.top + 7, after.top);
    // Within 15 of the left edge, without docking: stays there.
    Mouse(bar, WM_MOUSEMOVE, 10 - (after.left - work.left) + 15, 5);
    dialog.GetWindowRect(&after);
    EXPECT_EQ(work.left + 15, after.left);
    Mouse(bar, WM_LBUTTONUP, 10, 5);
    EXPECT_TRUE(dialog.Take().empty());  // no click messages from a title bar

    // With docking the same place snaps onto the edge.
    bar.SetDocking(true);
    dialog.MoveOnScreen(work.left + 200, work.top + 150);
    Mouse(bar, WM_LBUTTONDOWN, 10, 5);
    Mouse(bar, WM_MOUSEMOVE, 10 - 200 + 15, 5);
    dialog.GetWindowRect(&after);
    EXPECT_EQ(work.left, after.left);
    Mouse(bar, WM_LBUTTONUP, 10, 5);
    EXPECT_EQ(NULL, ::GetCapture());

    struct Row {
        const char* name;
        CRect rect, expected;
    };
    int w = 100, h = 50;
    const Row rows[] = {
        {"near left", CRect(work.left + 15, 300, work.left + 15 + w, 300 + h),
         CRect(work.left, 300, work.left + w, 300 + h)},
        {"far from every edge", CRect(work.left + 25, 300, work.left + 25 + w, 300 + h),
         CRect(work.left + 25, 300, work.left + 25 + w, 300 + h)},
        {"near top", CRect(300, work.top + 20, 300 + w, work.top + 20 + h), CRect(300, work.top, 300 + w, work.top + h)},
        {"near right", CRect(work.right - w - 10, 300, work.right - 10, 300 + h),
         CRect(work.right - w, 300, work.right, 300 + h)},
        {"near bottom", CRect(300, work.bottom - h + 5, 300 + w, work.bottom + 5),
         CRect(300, work.bottom - h, 300 + w, work.bottom)},
        {"as wide as the area: the right edge wins",
         CRect(work.left + 5, 300, work.right - 10, 300 + h), CRect(work.left + 15, 300, work.right, 300 + h)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRect rect = row.rect;
        bar.DockRect(&rect);
        EXPECT_EQ(row.expected, rect);
    }
}

TEST_F(Buttons, VolumeFillsABarForEachTenStartedAndHidesAfterTwoSeconds)
{
    Exposed<CVyxVolumeCtrl>& volume = dialog.m_volume;
    const COLORREF green = RGB(0, 255, 0), back = RGB(50, 50, 50);
    // 130 wide: slots of 11, bar i from 15 + 11 i to 24 + 11 i.
    struct Row {
        UINT volume;
        int filled;
    };
    const Row rows[] = {{0, 0}, {50, 5}, {55, 6}, {1, 1}, {100, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        volume.SetVolume(row.volume);
        Canvas canvas(130, 24, RGB(9, 9, 9));
        volume.DrawVolume(&canvas.m_dc);
        for (int bar = 0; bar < 10; bar++) {
            SCOPED_TRACE(bar);
            int x = 15 + 11 * bar;
            EXPECT_EQ(bar < row.filled ? green : back, canvas.At(x + 4, 12));
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, 12));  // every bar is outlined
        }
        EXPECT_EQ(back, canvas.At(5, 12));
    }

    volume.ShowWindow(SW_SHOW);
    volume.SetVolume(30);
    DWORD start = GetTickCount();
    EXPECT_TRUE(PumpUntil([&] { return !volume.IsWindowVisible(); }, 4000));
    DWORD shown = GetTickCount() - start;
    EXPECT_GE(shown, 1900u);
    EXPECT_LE(shown, 3500u);
    EXPECT_EQ(0u, volume.m_nAnimTimer);
}
