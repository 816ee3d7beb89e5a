// What reaches the main window before its message table: the end of the
// Windows session, minimising to the tray, the menus' refresh, the reports
// of the skinned children (indicator icons, title buttons, the voice pane's
// phone-book key), a second copy's request to come forward, the delivery
// notices; and the keyboard filter, which keeps Enter and Escape from ever
// closing the dialog and gives the voice pane the typed digits.
#include "DlgKetrel.h"

#include <afxres.h>

#include "DlgCompact.h"
#include "MainWndConnHost.h"
#include "PaneHost.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

enum { kViewFull = 1, kViewCompact = 2, kPaneData = 1, kPaneVoice = 2 };
const int kCarrierYmr = 2;
const int kToolsPopup = 1;
const DWORD kHelpTopics = 102;
const DWORD kHelpData = 255;
const DWORD kHelpVoice = 254;
// The voice pane's phone-book key reports under this number.
const UINT kPhoneBookKey = 607;
// Control characters of the keyboard filter.
const WPARAM kCtrlD = 4;
const WPARAM kCtrlL = 12;
const WPARAM kCtrlQ = 17;
const WPARAM kCtrlX = 24;
// WM_CHAR's lParam: the key was down before (a repeat), and is going up.
const LPARAM kPreviousDown = 1 << 30;
const LPARAM kTransitionUp = (LPARAM)(1u << 31);

// Indicator icons that open a window on a double click; the missed calls
// open the Call Log with the missed calls only.
struct IconCommand {
    UINT nIcon;
    UINT nCommand;
    LPARAM lParam;
};
const IconCommand kIconCommands[] = {
    {IDC_ICON_GPS, ID_TOOLS_DISPLAY_GPS, 0},
    {IDC_ICON_MISSED_CALLS, ID_TOOLS_CALL_LOG, 1},
    {IDC_ICON_SMS, ID_TOOLS_SMS, 0},
};

}  // namespace

LRESULT CDlgKetrel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYENDSESSION:
    case UM_QUERYENDSESSION:
        return OnQueryEndSession(wParam);
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_MINIMIZE)
            break;
        // The tray icon stays; no task-bar button is left behind.
        if (m_nViewMode == kViewFull)
            ShowWindow(SW_HIDE);
        else if (m_nViewMode == kViewCompact && m_pCompact)
            m_pCompact->ShowWindow(SW_HIDE);
        return 1;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        UpdateMenus();
        return 1;
    case IDC_ICON_GPS:
    case IDC_ICON_MISSED_CALLS:
    case IDC_ICON_SMS:
        for (const IconCommand& icon : kIconCommands) {
            if (icon.nIcon == message && wParam == WM_LBUTTONDBLCLK)
                PostMessage(WM_COMMAND, icon.nCommand, icon.lParam);
        }
        return 1;
    case IDC_ICON_VOICE_MAIL:
        if (wParam == WM_LBUTTONDBLCLK && !IsModemLocked())
            PromptVoiceMail();
        return 1;
    case IDC_BTN_EXIT:
        if (wParam == WM_LBUTTONUP)
            PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
        return 1;
    case IDC_BTN_MINIMIZE:
        if (wParam == WM_LBUTTONUP)
            PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 1;
    case kPhoneBookKey:
        if (IsToolsItemEnabled(ID_TOOLS_PHONE_BOOK))
            OnPhoneBook();
        return 1;
    case IDC_BTN_VIEW_TOGGLE:
        if (wParam == WM_LBUTTONUP)
            SetViewMode(0);
        return 1;
    case WM_PALETTECHANGED:
        if ((HWND)wParam != GetSafeHwnd())
            Invalidate(TRUE);
        break;
    case UM_SHOW_INSTANCE:
        if (!IsShuttingDown())
            SetViewMode(kViewFull);
        return 1;
    case UM_SMS_DELIVERED:
        OnSmsDelivered((UINT)wParam);
        return 1;
    case UM_CONTACTS_CHANGED:
        if (m_pCallLogDlg && m_pCallLogDlg->GetSafeHwnd())
            m_pCallLogDlg->PostMessage(UM_CONTACTS_CHANGED, 0, 0);
        return 1;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgKetrel::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_CHAR:
        switch (pMsg->wParam) {
        case kCtrlD:
            PromptServiceCode();
            return TRUE;
        case kCtrlL:
            ToggleDebugFile();
            return TRUE;
        case kCtrlQ:
            PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
            return TRUE;
        case kCtrlX:
            return TRUE;
        default:
            break;
        }
        if (!IsVoicePaneTyping())
            break;
        if (pMsg->lParam & kPreviousDown)
            return TRUE;
        if (PressVoicePaneKey((UINT)pMsg->wParam, (pMsg->lParam & kTransitionUp) ? WM_KEYUP : WM_KEYDOWN))
            return TRUE;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (pMsg->wParam == VK_CANCEL)
            return TRUE;
        // The dialog never closes on them; in the voice pane they are
        // Talk and End.
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
            if (pMsg->message == WM_KEYDOWN && IsVoicePaneTyping())
                PressVoicePaneKey((UINT)pMsg->wParam, WM_KEYDOWN);
            return TRUE;
        }
        if (pMsg->message == WM_KEYUP && IsVoicePaneTyping() && PressVoicePaneKey((UINT)pMsg->wParam, WM_KEYUP))
            return TRUE;
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

bool CDlgKetrel::IsToolsItemEnabled(UINT nId)
{
    CMenu* pTools = m_pMainMenu ? m_pMainMenu->GetSubMenu(kToolsPopup) : NULL;
    UINT nState = pTools ? pTools->GetMenuState(nId, MF_BYCOMMAND) : (UINT)-1;
    return nState == (UINT)-1 || !(nState & MF_GRAYED);
}

void CDlgKetrel::PromptVoiceMail()
{
    CString strText;
    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == kCarrierYmr)
        strText = LoadText(IDS_VOICE_MAIL_PROMPT);
    else
        strText.Format(LoadText(IDS_VOICE_MAIL_PROMPT_FMT),
                       g_pAppData ? g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting : 0);
    if (ShowMessageBox(strText, "", MB_YESNO) != IDYES)
        return;
    CString strNumber = DialVoiceMail();
    if (!strNumber.IsEmpty() && m_pConnMgr)
        m_pConnMgr->DialVoice(strNumber, LoadText(IDS_VOICE_MAIL), 0);
}

bool CDlgKetrel::IsProvisioningFree()
{
    return m_IOTAHelper.CanStartSession() && !m_IOTAHelper.IsIOTAPending();
}

// The data pane's controls are found by their ids: the pane is a child of
// the main window, whatever object holds it.
HWND CDlgKetrel::FindPaneControl(int nId)
{
    struct Search {
        static HWND In(HWND hParent, int nId)
        {
            for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                if (::GetDlgCtrlID(hChild) == nId)
                    return hChild;
                if (HWND hFound = In(hChild, nId))
                    return hFound;
            }
            return NULL;
        }
    };
    return GetSafeHwnd() ? Search::In(GetSafeHwnd(), nId) : NULL;
}

void CDlgKetrel::HidePaneConnMgrButton()
{
    if (HWND hButton = FindPaneControl(IDC_BTN_CONNMGR))
        ::ShowWindow(hButton, SW_HIDE);
}

int CDlgKetrel::PaneMode() const
{
    return m_pPaneHost ? m_pPaneHost->GetMode() : 0;
}

void CDlgKetrel::SetPaneMode(int nMode)
{
    if (m_pPaneHost)
        m_pPaneHost->SetMode(nMode);
}

bool CDlgKetrel::IsVoicePaneTyping() const
{
    return !m_bScratchPadShown && PaneMode() == kPaneVoice;
}

bool CDlgKetrel::PressVoicePaneKey(UINT nChar, UINT nKeyMessage)
{
    return m_pPaneHost && m_pPaneHost->VoicePane().PressKey((char)nChar, nKeyMessage);
}

BOOL CDlgKetrel::OnHelpInfo(HELPINFO*)
{
    // Without the pane tabs the general topics open, through their command.
    if (!m_pPaneHost || !m_pPaneHost->AreTabsActive()) {
        PostMessage(WM_COMMAND, ID_HELP_TOPICS, 0);
        return TRUE;
    }
    int nMode = PaneMode();
    DWORD dwTopic = nMode == kPaneData ? kHelpData : nMode == kPaneVoice ? kHelpVoice : kHelpTopics;
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(dwTopic, TRUE);
    return TRUE;
}
