// The main window: start-up behind the splash, the skinned children over
// their placeholders, the scratch pad, the tray click, the adapter
// manager's notice and the start-up decisions.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "mainwnd/DlgKetrel.h"
#include "mainwnd/DlgSplash.h"
#include "MainWndTestEnv.h"
#include "mainwnd/SkinButton.h"
#include "mainwnd/SkinMenuButton.h"
#include "mainwnd/IndicatorBar.h"
#include "mainwnd/PaneHost.h"
#include "mainwnd/SignalPanel.h"
#include "mainwnd/StatusDisplay.h"
#include "MessageSequence.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"
#include "ProgramParts.h"

using mainwndtest::Pump;
using mainwndtest::PumpUntil;

namespace {

const long long kDay = CDlgKetrel::kSecondsPerDay;

// Elapsed time counts in whole days and must exceed thirty. An age of 31 * kDay - 1 seconds is
// still thirty whole days and not due; one second more makes it due. A last check in the future
// gives a negative age, which must not count as due either.
TEST(MainWindowDecisions, UpdateCheckIsDueAfterMoreThanThirtyWholeDays)
{
    const long long now = 1800000000;
    const struct {
        long long last;
        bool due;
    } cases[] = {
        {now - 30 * kDay, false},
        {now - 31 * kDay + 1, false},  // 30 whole days and a bit
        {now - 31 * kDay, true},
        {0, true},                     // never checked
        {now + 40 * kDay, false},      // a clock set back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(now - c.last);
        EXPECT_EQ(c.due, CDlgKetrel::IsUpdateCheckDue(now, c.last));
    }
}

TEST(MainWindowDecisions, StartupPlaceIsTheSavedPointOnlyInsideTheWorkArea)
{
    const CRect work(0, 0, 1024, 740), desktop(0, 0, 1024, 768);
    const CSize window(210, 384);
    // Centred on the whole desktop and not on the work area: (1024 - 210) / 2 = 407 and (768 -
    // 384) / 2 = 192, where the work area's height of 740 would give 178. The saved point is
    // judged by the work area, so 750 is refused although the desktop reaches 768.
    const CPoint centre((1024 - 210) / 2, (768 - 384) / 2);
    const struct {
        bool restore;
        CPoint saved;
        CPoint expected;
    } cases[] = {
        {true, CPoint(100, 50), CPoint(100, 50)},
        {true, CPoint(1500, 50), centre},   // a screen that is gone
        {true, CPoint(100, 750), centre},   // under the task bar
        {true, CPoint(-5, 10), centre},
        {false, CPoint(100, 50), centre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restore << " " << c.saved.x << "," << c.saved.y);
        EXPECT_EQ(c.expected, CDlgKetrel::StartupPosition(c.restore, c.saved, work, desktop, window));
    }
}

// A main window whose modem reads as locked.
class LockedMainWindow : public CDlgKetrel {
protected:
    bool IsModemLocked() const override { return true; }
};

// One main window serves the whole suite. Its start-up happens only once, so what can be seen only
// then is kept in static members for the test that checks it. Tests that change the window put it
// back for those that follow.
class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        s_dlg = new CDlgKetrel;
        // Taken before the window is created, so the measured time covers the splash from its
        // first moment.
        s_start = GetTickCount();
        ASSERT_TRUE(s_dlg->Create(CDlgKetrel::IDD, NULL));
        s_dlg->ShowWindow(SW_SHOW);
        // Recorded at once, because the splash and its pointer are gone by the time start-up is
        // done.
        s_bSplashAtStart = s_dlg->m_pSplash && s_dlg->m_pSplash->IsShown();
        CRect rect;
        s_dlg->GetWindowRect(&rect);
        s_ptAtStart = rect.TopLeft();
        uitest::Screenshot("mainwnd-startup-splash");
        // A second attempt queued behind the first arrives while the first
        // waits out the splash's time; it must not close the splash again.
        s_dlg->PostMessage(UM_OPENMODEM, 0, 0);
        s_dlg->PostMessage(UM_OPENMODEM, 0, 0);
        // Messages are handled until start-up reports itself done or fifteen seconds pass. A
        // timeout is not reported here; the first test asserts the flag.
        PumpUntil([] { return s_dlg->m_bStartupDone; }, 15000);
        s_nStartupMs = GetTickCount() - s_start;
    }

    static void TearDownTestSuite()
    {
        // The window is destroyed before its object is deleted, and both before the application
        // data.
        s_dlg->DestroyWindow();
        delete s_dlg;
        s_dlg = NULL;
        delete g_pAppData;
        g_pAppData = NULL;
    }

    static CDlgKetrel* s_dlg;
    static DWORD s_start;
    static DWORD s_nStartupMs;
    static bool s_bSplashAtStart;
    static CPoint s_ptAtStart;
};

CDlgKetrel* MainWindow::s_dlg = NULL;
DWORD MainWindow::s_start = 0;
DWORD MainWindow::s_nStartupMs = 0;
bool MainWindow::s_bSplashAtStart = false;
CPoint MainWindow::s_ptAtStart;

TEST_F(MainWindow, WaitsOffScreenBehindTheSplashUntilTheFirstOpenAttempt)
{
    EXPECT_TRUE(s_bSplashAtStart);
    EXPECT_EQ(CPoint(-1000, -1000), s_ptAtStart);
    ASSERT_TRUE(s_dlg->m_bStartupDone);
    EXPECT_EQ(nullptr, s_dlg->m_pSplash);
    EXPECT_GE(s_nStartupMs, CDlgSplash::kMinimumShowMs);
    CRect rect, desktop;
    s_dlg->GetWindowRect(&rect);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    EXPECT_TRUE(desktop.PtInRect(rect.TopLeft()));
    // A rectangle's right and bottom edges lie outside it, so the last pixel is one up and one to
    // the left. A window filling a 1024 by 768 desktop ends at (1024, 768), and the point tested
    // is (1023, 767).
    EXPECT_TRUE(desktop.PtInRect(rect.BottomRight() - CSize(1, 1)));
    EXPECT_EQ(CUtility::GetAppTitle(), uitest::GetText(s_dlg->GetSafeHwnd()).c_str());
}

// The placeholders are dialog controls that only mark positions. Each must be hidden, with its
// skinned child at exactly the same screen rectangle.
TEST_F(MainWindow, ShowsItsSkinWithTheChildrenOverThePlaceholders)
{
    const struct {
        UINT nId;
        UINT nPlaceholder;
    } children[] = {
        {IDC_BTN_EXIT, IDC_PH_EXIT},
        {IDC_BTN_MINIMIZE, IDC_PH_MINIMIZE},
        {IDC_BTN_VIEW_TOGGLE, IDC_PH_VIEW_TOGGLE},
        {IDC_SKIN_AREA, IDC_PH_TITLE},
    };
    for (const auto& child : children) {
        SCOPED_TRACE(child.nId);
        CWnd* pChild = s_dlg->GetDlgItem(child.nId);
        CWnd* pPlace = s_dlg->GetDlgItem(child.nPlaceholder);
        ASSERT_NE(nullptr, pChild);
        ASSERT_NE(nullptr, pPlace);
        CRect rcChild, rcPlace;
        pChild->GetWindowRect(&rcChild);
        pPlace->GetWindowRect(&rcPlace);
        EXPECT_EQ(rcPlace, rcChild);
        EXPECT_TRUE(pChild->IsWindowVisible());
        EXPECT_FALSE(pPlace->IsWindowVisible());
    }
    EXPECT_STREQ("Close", s_dlg->m_pBtnExit->GetTooltipText());
    EXPECT_STREQ("Minimize", s_dlg->m_pBtnMinimize->GetTooltipText());
    EXPECT_STREQ("Toggle Full/Compact view", s_dlg->m_pBtnViewToggle->GetTooltipText());
    // Needs an entry for each of the kMenuButtons buttons, in the order of the main menu's
    // submenus; the last of the four starts disabled.
    const bool enabled[] = {true, true, true, false};
    for (int i = 0; i < CDlgKetrel::kMenuButtons; i++) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, s_dlg->m_pMenuButtons[i]);
        EXPECT_EQ(enabled[i], s_dlg->m_pMenuButtons[i]->IsEnabled());
        // The button must hold the main menu's own submenu and not a copy, so that checking or
        // greying an item there shows in the popup.
        EXPECT_EQ(::GetSubMenu(s_dlg->m_pMainMenu->GetSafeHmenu(), i), s_dlg->m_pMenuButtons[i]->GetMenu());
    }
    EXPECT_TRUE(s_dlg->GetStyle() & WS_MINIMIZEBOX);
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("mainwnd-full", s_dlg->GetSafeHwnd())));
}

// A press is cancelled by message instead of being completed by releasing the mouse, so the button
// must come up without acting.
TEST_F(MainWindow, ExitButtonShowsItsPressAndDropsItOnCancel)
{
    CSkinButton* pExit = s_dlg->m_pBtnExit;
    pExit->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(pExit->IsPressed());
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("mainwnd-exit-pressed", s_dlg->GetSafeHwnd())));
    pExit->SendMessage(UM_CANCEL_PRESS, 0, 0);
    // Gives anything the button may have posted the chance to run; had the cancel counted as a
    // click, the window would no longer be visible below.
    Pump();
    EXPECT_FALSE(pExit->IsPressed());
    EXPECT_TRUE(s_dlg->IsWindowVisible());
}

TEST_F(MainWindow, MenuButtonOpensItsPopup)
{
    HWND popupSeen = nullptr;
    // The press does not return while the popup's menu loop runs, so a second thread has to wait
    // for the popup and end it. Its messages are posted, since the loop takes them from this
    // thread's queue.
    std::thread closer([&] {
        popupSeen = uitest::WaitForWindow("#32768", 5000, true);
        if (popupSeen) {
            uitest::Screenshot("mainwnd-tools-menu");
            PostMessageA(s_dlg->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
            PostMessageA(popupSeen, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    s_dlg->m_pMenuButtons[1]->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The handle is written by the other thread and may be read only after the join.
    closer.join();
    Pump();
    EXPECT_NE(nullptr, popupSeen);
    EXPECT_FALSE(s_dlg->m_pMenuButtons[1]->IsPressed());
}

TEST_F(MainWindow, ScratchPadTakesTheStatusPlace)
{
    s_dlg->ShowScratchPad(true);
    EXPECT_TRUE(s_dlg->m_bScratchPadShown);
    EXPECT_TRUE(s_dlg->m_dlgScratchPad.IsWindowVisible());
    CRect rcPad, rcPlace;
    s_dlg->m_dlgScratchPad.GetWindowRect(&rcPad);
    s_dlg->GetDlgItem(IDC_PH_SCRATCH_PAD)->GetWindowRect(&rcPlace);
    EXPECT_EQ(rcPlace, rcPad);
    // The windows whose place the pad takes: they must be hidden while it is shown and come back
    // when it goes.
    CWnd* const neighbours[] = {s_dlg->m_pStatusDisplay, s_dlg->m_pSignalPanel, s_dlg->m_pIndicatorBar};
    for (CWnd* pWnd : neighbours)
        EXPECT_FALSE(pWnd->IsWindowVisible());
    s_dlg->m_dlgScratchPad.GetEdit()->SetWindowText("Call back 555-0100");
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("mainwnd-scratch-pad", s_dlg->GetSafeHwnd())));
    s_dlg->ToggleScratchPad();
    EXPECT_FALSE(s_dlg->m_bScratchPadShown);
    EXPECT_FALSE(s_dlg->m_dlgScratchPad.IsWindowVisible());
    for (CWnd* pWnd : neighbours)
        EXPECT_TRUE(pWnd->IsWindowVisible());
}

// Showing the panes leaves the focus where the dialog manager puts a
// dialog's focus, on the first tab stop or else the first shown child, in
// each state of the panes and the scratch pad; it goes there straight, the
// main window never holding it on the way (the dialog manager's search
// over every child would run each time it did).
TEST_F(MainWindow, PanesHandTheFocusStraightToTheDialogManagersChoice)
{
    CPaneHost* pHost = s_dlg->m_pPaneHost;
    ASSERT_NE(nullptr, pHost);
    CWnd* pList = pHost->DataPane().GetDlgItem(IDC_DATA_CONNECTION);
    CWnd* pConnect = pHost->DataPane().GetDlgItem(IDC_DATA_CONNECT);
    CEdit* pPad = s_dlg->m_dlgScratchPad.GetEdit();
    ASSERT_TRUE(pList && pConnect && pPad);
    // The window and the preferences are shared with the other tests, so the state found here is
    // noted and put back at the end.
    const BOOL bListEnabled = pList->IsWindowEnabled(), bConnectEnabled = pConnect->IsWindowEnabled();
    BYTE& bVoice = g_pAppData->m_prefs.m_pri.m_bVoice;
    const BYTE bVoiceBefore = bVoice;
    bVoice = 1;
    const HWND hMain = s_dlg->GetSafeHwnd();
    const struct {
        const char* name;
        int nMode;
        bool bPad;
        BOOL bList;
        BOOL bConnect;
        int nFocus;
    } cases[] = {
        {"no pane", CPaneHost::ModeNone, false, TRUE, TRUE, IDC_STATUS_DISPLAY},
        {"data pane", CPaneHost::ModeData, false, TRUE, TRUE, IDC_DATA_CONNECTION},
        {"data pane, its list disabled", CPaneHost::ModeData, false, FALSE, TRUE, IDC_DATA_CONNECT},
        {"data pane, nothing in it enabled", CPaneHost::ModeData, false, FALSE, FALSE, IDC_STATUS_DISPLAY},
        {"voice pane", CPaneHost::ModeVoice, false, TRUE, TRUE, IDC_STATUS_DISPLAY},
        {"voice pane and the scratch pad", CPaneHost::ModeVoice, true, TRUE, TRUE, IDC_SCRATCH_EDIT},
        {"back to no pane", CPaneHost::ModeNone, false, TRUE, TRUE, IDC_STATUS_DISPLAY},
    };
    // Watches the main window alone. One WM_SETFOCUS there means that the focus stopped on it
    // before it reached a child.
    uitest::MessageSequence seen({WM_SETFOCUS});
    ASSERT_TRUE(seen.Watch(hMain));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pList->EnableWindow(c.bList);
        pConnect->EnableWindow(c.bConnect);
        if (c.bPad) {
            s_dlg->ShowScratchPad(true);
            pPad->SetWindowText("Call back 555-0100");
            // The caret is put inside the text with nothing selected, so a full selection later
            // can only have come from the change of pane.
            pPad->SetSel(4, 4);
        }
        // Enabling controls and showing the pad may move the focus as well; only what SetMode
        // causes is to be counted.
        seen.Clear();
        pHost->SetMode(c.nMode);
        // The dialog manager's rule asked live: the first tab stop, else the first item of the
        // group search. With the data pane's list disabled this gives the connect button, and with
        // both disabled the status display.
        HWND hChoice = ::GetNextDlgTabItem(hMain, NULL, FALSE);
        if (!hChoice)
            hChoice = ::GetNextDlgGroupItem(hMain, NULL, FALSE);
        EXPECT_EQ(hChoice, ::GetFocus());
        // The fixed identifier backs up the live comparison, which alone would also pass if the
        // focus and the rule went wrong together.
        EXPECT_EQ(c.nFocus, ::GetDlgCtrlID(::GetFocus()));
        EXPECT_TRUE(seen.Messages().empty()) << "the main window had the focus";
        if (c.bPad) {
            // As the dialog manager gives an edit the focus: all selected.
            int nStart = -1, nEnd = -1;
            pPad->GetSel(nStart, nEnd);
            EXPECT_EQ(0, nStart);
            // The text is 18 characters long, so the selection has to run from 0 to 18.
            EXPECT_EQ(pPad->GetWindowTextLength(), nEnd);
            s_dlg->ShowScratchPad(false);
        }
    }
    pList->EnableWindow(bListEnabled);
    pConnect->EnableWindow(bConnectEnabled);
    bVoice = bVoiceBefore;
}

// wParam is the icon's number and lParam the mouse message. The rows vary one at a time: the right
// icon with a wrong mouse message, then a left press with a wrong icon. None may restore the
// window, so it needs minimizing only once.
TEST_F(MainWindow, OnlyALeftPressOnItsTrayIconBringsItBack)
{
    s_dlg->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(s_dlg->IsIconic());
    const struct {
        WPARAM icon;
        LPARAM mouse;
    } ignored[] = {{300, WM_LBUTTONDBLCLK}, {300, WM_RBUTTONDOWN}, {301, WM_LBUTTONDOWN}};
    for (const auto& c : ignored) {
        SCOPED_TRACE(testing::Message() << c.icon << " " << c.mouse);
        s_dlg->SendMessage(UM_TRAYICON, c.icon, c.mouse);
        EXPECT_TRUE(s_dlg->IsIconic());
    }
    s_dlg->SendMessage(UM_TRAYICON, 300, WM_LBUTTONDOWN);
    EXPECT_FALSE(s_dlg->IsIconic());
}

TEST(MainWindowLocked, ScratchPadStaysHiddenWhileTheModemIsLocked)
{
    // Declared before the window, so the application data exists when the window is built and is
    // released after it.
    mainwndtest::AppDataScope appData;
    LockedMainWindow dlg;
    ASSERT_TRUE(dlg.Create(CDlgKetrel::IDD, NULL));
    dlg.ShowScratchPad(true);
    EXPECT_FALSE(dlg.m_bScratchPadShown);
    EXPECT_FALSE(dlg.m_dlgScratchPad.IsWindowVisible());
    // The style bit belongs to the child alone. IsWindowVisible also asks whether the parents are
    // visible, and this test never shows the main window.
    EXPECT_TRUE(dlg.m_pStatusDisplay->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(dlg.m_pSignalPanel->GetStyle() & WS_VISIBLE);
    dlg.DestroyWindow();
}

// Stands for the maker's adapter manager: counts the notices it gets.
int s_nNotices = 0;
LRESULT CALLBACK AdapterManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_NICMGR_NOTIFY)
        s_nNotices++;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MainWindowStart, OnlyCarrierTwoTellsTheAdapterManager)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = AdapterManagerProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "KELVARIN_V2";
    RegisterClassA(&wc);
    HWND manager = CreateWindowA("KELVARIN_V2", "Corvane - Kelvarin", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                 wc.hInstance, NULL);
    ASSERT_NE(nullptr, manager);
    const struct {
        int carrier;
        int notices;
    } cases[] = {{2, 1}, {1, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carrier);
        mainwndtest::AppDataScope appData;
        // Set before the window is created, as the carrier decides at start-up whether the notice
        // is sent.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        s_nNotices = 0;
        CDlgKetrel dlg;
        ASSERT_TRUE(dlg.Create(CDlgKetrel::IDD, NULL));
        // A notice that was posted is counted only once it has been delivered, so the queue is
        // emptied before the count is read.
        Pump();
        EXPECT_EQ(c.notices, s_nNotices);
        dlg.DestroyWindow();
    }
    DestroyWindow(manager);
}

}  // namespace
