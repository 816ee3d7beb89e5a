// Every skinned control in one dialog, each in a state worth seeing,
// photographed for a person to look at (build/win/screens).
#include <gtest/gtest.h>

#include "SkinTestDialog.h"
#include "UiTest.h"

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
    dialog.m_volume.SetVolume(60);
    dialog.m_progress.SendMessage(PBM_SETPOS, 45, 0);
    dialog.m_connection.SetText("Connecting to the network", 10);
    dialog.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Pump(600);  // the connection pattern moves on once

    EXPECT_TRUE(uitest::Photograph("vyxutility-skinned-controls", dialog.m_hWnd));
    Mouse(dialog.m_keyPad, WM_LBUTTONUP, 40, 40);
}
