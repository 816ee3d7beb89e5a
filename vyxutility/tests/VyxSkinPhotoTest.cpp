// Every skinned control in one dialog, each in a state worth seeing,
// photographed for a person to look at (build/win/screens). Other window
// tests run beside this one on the same display, so the picture waits for
// a moment when no window of theirs lies over the dialog.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"
#include "UiTest.h"

namespace {

struct Covering {
    RECT rect;
    bool covered;
};

BOOL CALLBACK FindCovering(HWND hWnd, LPARAM lParam)
{
    Covering* pCovering = (Covering*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(hWnd, &process);
    RECT rect, overlap;
    if (process != GetCurrentProcessId() && IsWindowVisible(hWnd) && GetWindowRect(hWnd, &rect) &&
        IntersectRect(&overlap, &rect, &pCovering->rect))
        pCovering->covered = true;
    return !pCovering->covered;
}

// Whether a visible window of another program overlaps this one.
bool Covered(HWND hWnd)
{
    Covering covering{{}, false};
    GetWindowRect(hWnd, &covering.rect);
    EnumWindows(FindCovering, (LPARAM)&covering);
    return covering.covered;
}

}  // namespace

TEST(SkinPhoto, EveryControlInOneDialog)
{
    CSkinTestDialog dialog;
    ASSERT_TRUE(dialog.Open());
    dialog.MoveOnScreen(10, 10);
    Pump(100);  // painted whole before a key is held, as a user sees it
    dialog.m_states.SetState(1);
    dialog.m_clearStates.SetState(2);
    dialog.m_aniButton.SetState(1);                  // hovered
    dialog.m_pushButton.SetState(2);                 // latched
    Mouse(dialog.m_keyPad, WM_LBUTTONDOWN, 40, 40);  // "5" held down
    dialog.m_slider.SetCurrentUserPoint(CPoint(70, 0));
    dialog.m_tabs.SetState(1);
    dialog.m_tabs.SetListKeypadState(2);
    dialog.m_progress.SendMessage(PBM_SETPOS, 45, 0);
    dialog.m_connection.SetText("Connecting to the network", 10);
    dialog.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Pump(600);  // the connection pattern moves on once

    // Other programs' message boxes come and go quickly: wait until the
    // dialog has been clear for half a second, and again if one came.
    std::string picture;
    for (int attempt = 0; attempt < 10; attempt++) {
        DWORD clearSince = GetTickCount();
        PumpUntil(
            [&] {
                if (Covered(dialog.m_hWnd))
                    clearSince = GetTickCount();
                return GetTickCount() - clearSince >= 500;
            },
            10000);
        dialog.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        dialog.m_volume.ShowWindow(SW_SHOWNOACTIVATE);
        dialog.m_volume.SetVolume(60);  // hides itself two seconds from now
        picture = uitest::Screenshot("vyxutility-skinned-controls", dialog.m_hWnd);
        if (!Covered(dialog.m_hWnd))
            break;
    }
    EXPECT_TRUE(uitest::IsPictureNotBlank(picture));
    Mouse(dialog.m_keyPad, WM_LBUTTONUP, 40, 40);
}
