// The main window's commands: the menus, the tray and compact menus and the
// commands the skinned controls post all end here. Each opens a dialog of
// the configuration or maintenance windows, a messaging window, or runs a
// maintenance action. Modal dialogs keep their pointer while they run, so
// that the loss of the modem session can cancel them.
#include "DlgKetrel.h"
#include "messaging/LogList.h"

#include <new>

#include "AutoConnectHold.h"
#include "config/DlgCodePrompt.h"
#include "DlgCompact.h"
#include "PaneHost.h"
#include "PrefMainWindowLink.h"
#include "ServiceCodes.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "config/DlgAbout.h"
#include "config/DlgIOTAURL.h"
#include "config/DlgModemConfig.h"
#include "config/DlgPref.h"
#include "config/DlgProvision.h"
#include "maintenance/DlgBinUpgrade.h"
#include "maintenance/DlgDebugTool.h"
#include "maintenance/DlgDevDebug.h"
#include "maintenance/DlgEriUpgr.h"
#include "maintenance/DlgFwUpdate.h"
#include "maintenance/DlgGps.h"
#include "maintenance/DlgGpsSettings.h"
#include "maintenance/DlgLoopback.h"
#include "maintenance/DlgProtoStats.h"
#include "maintenance/DlgUpdate.h"
#include "maintenance/DlgUpdateDL.h"
#include "maintenance/QEExtIo.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgSpeedDial.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "resource.h"
#include "session/NotifMessages.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

// Expands where it is used, so __LINE__ gives the line of the logging call and not of this
// definition.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

namespace {

const int kLogLow = 0;
const int kLogError = 3;
const int kVoicePane = 2;
const int kCarrierYmr = 2;
// For this carrier id, OpenModemConfig asks for the configuration password before the service
// code.
const int kCarrierConfigPassword = 5;
const UINT kSoundsPage = 165;
const DWORD kHelpTopics = 102;
const int kConfigPasswordLength = 20;
const DWORD kMissedCallsIndicator = 8;
// Low bits of the activation mask: any of them allows the wizard.
const WORD kActivationBits = 7;

// Needs g_pAppData to be set. The result refers to the live preferences, not to a copy, so each
// use reads the current values.
PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

// Creates the window on first use, then shows it, makes it active and
// brings a minimised one back. FALSE when it could not be made.
template <class T>
bool OpenModeless(T*& pDlg, CWnd* pParent)
{
    // A pointer that is already set is taken to mean a live window, so whoever destroys the window
    // must also clear the pointer. The pointer is left NULL on both failure paths, so the next
    // command tries again from the start.
    if (!pDlg) {
        pDlg = new (std::nothrow) T;
        if (!pDlg)
            return false;
        if (!pDlg->Create(T::IDD, pParent)) {
            delete pDlg;
            pDlg = NULL;
            return false;
        }
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->SetActiveWindow();
    // Posted, so the restore is handled from the message loop after this function has returned.
    pDlg->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    return true;
}

// A modal dialog on the stack whose pointer the main window holds while it
// runs.
template <class T>
INT_PTR RunModal(T& dlg, T*& pPointer)
{
    // DoModal runs its own message loop, so other handlers of the main window can run before it
    // returns; the pointer must be set by then. It is cleared before returning because the dialog
    // lives in the caller's frame and is about to go.
    pPointer = &dlg;
    INT_PTR result = dlg.DoModal();
    pPointer = NULL;
    return result;
}

// The same for a dialog allocated for the call; -1 when none could be.
template <class T>
INT_PTR RunAllocated(T*& pPointer)
{
    // The pointer is both the owner and the handle other handlers see, so nothing else may delete
    // the dialog while it runs. DoModal also returns -1 when it cannot create its window, so that
    // value does not tell the two failures apart.
    pPointer = new (std::nothrow) T;
    if (!pPointer)
        return -1;
    INT_PTR result = pPointer->DoModal();
    delete pPointer;
    pPointer = NULL;
    return result;
}

}  // namespace

// An id with no string in the resources gives an empty text, not an error.
CString CDlgKetrel::LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The caller owns the prompt and reads m_strCode from it after IDOK. The fields are filled in
// before the dialog runs, and m_pCodePromptDlg points to it until it closes.
INT_PTR CDlgKetrel::RunCodePrompt(CDlgCodePrompt& prompt, UINT nPromptId, int nMaxLength, BOOL bDigitsOnly)
{
    prompt.m_strCaption = LoadText(IDS_AUTHENTICATION);
    prompt.m_strPrompt = LoadText(nPromptId);
    prompt.m_nMaxChars = nMaxLength;
    prompt.m_bDigitsOnly = bDigitsOnly;
    return RunModal(prompt, m_pCodePromptDlg);
}

bool CDlgKetrel::IsModemLocked() const
{
    // Without a connection manager the modem counts as unlocked, so the commands that test this go
    // ahead.
    return m_pConnMgr && m_pConnMgr->m_bModemLocked;
}

CString CDlgKetrel::ProgramFolder()
{
    char path[MAX_PATH] = "";
    DWORD length = ::GetModuleFileNameA(NULL, path, sizeof path);
    // A path that does not fit makes GetModuleFileNameA return the buffer size, so a length equal
    // to it means a truncated path and is refused like a failure.
    if (length == 0 || length >= sizeof path)
        return CString();
    CString folder(path);
    // The backslash stays on the end: for "C:\App\x.exe" ReverseFind gives 6 and Left(7) keeps
    // "C:\App\". With no backslash, -1 + 1 gives an empty text.
    return folder.Left(folder.ReverseFind('\\') + 1);
}

// The whole wParam is compared, so a case matches when the high word is zero, as it is for menu
// items and button clicks; the rest goes to CDialog. Some cases read lParam as an argument, which
// is 0 when the command comes from a menu.
BOOL CDlgKetrel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case ID_TOOLS_UNLOCK:
        UnlockPhone();
        return TRUE;
    case IDC_DATA_CONNMGR_PH:
        PostMessage(WM_COMMAND, ID_TOOLS_CONNECTION_MANAGER, 0);
        return TRUE;
    case ID_VIEW_VOICE_PANE:
        SetPaneMode(kVoicePane);
        return TRUE;
    case ID_TOOLS_CONNECTION_MANAGER:
        OpenConnectionManager();
        return TRUE;
    case ID_VIEW_ALWAYS_ON_TOP:
    case ID_VIEW_DOCKING: {
        UserPrefs& user = g_pAppData->m_prefs.m_user;
        // A reference into the preferences, so the flip below changes the stored setting itself.
        // ApplyTopMost must come after it, because it reads the new values for the check marks and
        // the window order.
        int& pref = wParam == ID_VIEW_ALWAYS_ON_TOP ? user.m_nAlwaysOnTop : user.m_nDocking;
        pref = pref == 0 ? 1 : 0;
        ApplyTopMost();
        return TRUE;
    }
    case ID_HELP_TOPICS:
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpTopics, TRUE);
        return TRUE;
    case ID_HELP_ABOUT: {
        CAutoConnectHold hold(m_pConnMgr);
        RunAllocated(m_pAboutDlg);
        return TRUE;
    }
    case ID_ADV_FIRMWARE_UPGRADE:
    case ID_ADV_PRL_UPGRADE: {
        CAutoConnectHold hold(m_pConnMgr);
        CDlgBinUpgrade dlg;
        dlg.SetUpgradeKind(wParam == ID_ADV_FIRMWARE_UPGRADE ? 0 : 1);
        RunModal(dlg, m_pBinUpgradeDlg);
        return TRUE;
    }
    case ID_TOOLS_SMS:
        return OnSMSLaunch();
    case ID_ADV_PROTOCOL_STATS:
        if (!IsModemLocked())
            OpenModeless(m_pProtoStatsDlg, GetDesktopWindow());
        return TRUE;
    case ID_ADV_DEBUG_LOG:
        OpenDebugToolDlg(TRUE);
        return TRUE;
    case ID_TOOLS_CALL_LOG:
        if (!Pri().m_bCallLog || !IsToolsItemEnabled(ID_TOOLS_CALL_LOG) || IsModemLocked())
            return TRUE;
        // The object can outlive its window. Such a leftover goes to CloseCallLogDlg before the
        // test below decides whether a new dialog is made.
        if (m_pCallLogDlg && !m_pCallLogDlg->GetSafeHwnd())
            CloseCallLogDlg();
        if (!m_pCallLogDlg) {
            m_pCallLogDlg = new (std::nothrow) CDlgCallLog;
            if (!m_pCallLogDlg)
                return TRUE;
            if (!m_pCallLogDlg->Create(CDlgCallLog::IDD, GetDesktopWindow())) {
                delete m_pCallLogDlg;
                m_pCallLogDlg = NULL;
                return TRUE;
            }
        }
        // The view is chosen before the window is shown, which is why the dialog is created here
        // and not by OpenModeless; that call then finds the pointer set and just brings the window
        // up.
        m_pCallLogDlg->SetMissedView(lParam == 1);
        OpenModeless(m_pCallLogDlg, GetDesktopWindow());
        // Opening the log in either view counts as having seen the missed calls: the count, the
        // indicator and the timed message are all cleared.
        g_pAppData->m_callLog->m_nNewMissedCalls = 0;
        SetIndicator(kMissedCallsIndicator, FALSE);
        ClearTimedMessage(TRUE);
        return TRUE;
    case ID_TOOLS_OPTIONS: {
        if (!IsToolsItemEnabled(ID_TOOLS_OPTIONS) || IsModemLocked())
            return TRUE;
        CAutoConnectHold hold(m_pConnMgr);
        // Declared before the dialog that is given its address, so it is destroyed after the
        // dialog.
        CPrefMainWindowLink link(*this);
        CDlgPref dlg(&link);
        // For this carrier the page is fixed and lParam is ignored; otherwise lParam names the
        // page.
        dlg.SetInitialPage(Pri().m_nCarrierId == kCarrierYmr ? kSoundsPage : (UINT)lParam);
        RunModal(dlg, m_pPrefDlg);
        return TRUE;
    }
    case ID_TOOLS_ACTIVATION: {
        // A mask of 8 gives 8 & 7 = 0 and is refused; a mask of 10 gives 2 and is let through.
        if (IsModemLocked() || !(Pri().m_wActivationMask & kActivationBits))
            return TRUE;
        CAutoConnectHold hold(m_pConnMgr);
        // The wizard's modal loop still dispatches posted commands, so this one can arrive again
        // while the wizard is up. A second wizard would overwrite the pointer to the first.
        if (m_pProvisionDlg)
            return TRUE;
        m_pProvisionDlg = new (std::nothrow) CDlgProvision(this);
        if (!m_pProvisionDlg)
            return TRUE;
        // With lParam 1 the wizard keeps its own starting step; any other value, including the 0
        // of a menu command, sets step 1.
        if (lParam != 1)
            m_pProvisionDlg->SetStartStep(1);
        m_pProvisionDlg->DoModal();
        delete m_pProvisionDlg;
        m_pProvisionDlg = NULL;
        return TRUE;
    }
    case ID_TOOLS_KEYGUARD:
        ToggleKeyGuard();
        ApplyTopMost();
        return TRUE;
    case ID_ADV_MODEM_CONFIG:
        return OpenModemConfig();
    case ID_VIEW_TOGGLE_COMPACT:
        SetViewMode(0);
        return TRUE;
    case ID_TOOLS_PHONE_BOOK:
        if (!IsModemLocked())
            OnPhoneBook();
        return TRUE;
    case ID_ADV_LAUNCH_MIP: {
        CAutoConnectHold hold(m_pConnMgr);
        // The profile is made active before the data call is started.
        g_pAppData->m_datMIP->SetActiveProfile(0);
        LOG("Connect using MIP profile 0", kLogLow);
        if (m_pConnMgr)
            m_pConnMgr->DataCall_Start(Pri().m_str1xEntryName, "", FALSE, 0);
        return TRUE;
    }
    case ID_ADV_IOTA_URL: {
        CAutoConnectHold hold(m_pConnMgr);
        RunAllocated(m_pIotaUrlDlg);
        return TRUE;
    }
    case ID_TOOLS_SPEED_DIAL:
        if (!Pri().m_bSpeedDial || !IsToolsItemEnabled(ID_TOOLS_SPEED_DIAL) || IsModemLocked())
            return TRUE;
        if (OpenModeless(m_pSpeedDialDlg, GetDesktopWindow()))
            m_pSpeedDialDlg->SetAssignContact(FALSE, "", "");
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgKetrel::OpenModemConfig()
{
    // Declared first, so it lives through both prompts and the dialog. The modem configuration
    // opens after PromptMslUnlock succeeds; a cancel at either prompt returns FALSE, which
    // OnCommand passes on as its own result.
    CAutoConnectHold hold(m_pConnMgr);
    if (Pri().m_nCarrierId == kCarrierConfigPassword) {
        for (;;) {
            // A new prompt for each attempt, so a wrong entry is not carried into the next one.
            // The loop ends on the right password or on a cancel.
            CDlgCodePrompt prompt;
            if (RunCodePrompt(prompt, IDS_CONFIG_PASSWORD_PROMPT, kConfigPasswordLength, FALSE) != IDOK)
                return FALSE;
            if (CServiceCodes::IsConfigPassword(prompt.m_strCode))
                break;
            ShowMessageBoxId(IDS_LOCK_CODE_WRONG, "", MB_OK);
        }
    }
    if (!PromptMslUnlock())
        return FALSE;
    CDlgModemConfig dlg;
    RunModal(dlg, m_pModemConfigDlg);
    return TRUE;
}

void CDlgKetrel::ToggleKeyGuard()
{
    // Static, because the text saved when the guard goes on must last until the later call that
    // takes it off.
    static CString s_strSavedDialString;
    if (m_pConnMgr && m_pConnMgr->IsVoiceActive()) {
        CString text;
        // The cast is needed because Format takes variable arguments; the temporary string lives
        // until the call is over.
        text.Format(LoadText(IDS_DEVICE_IN_USE_FMT), (LPCSTR)DeviceWord(FALSE));
        ShowMessageBox(text, "", MB_OK);
        return;
    }
    if (!m_pPaneHost)
        return;
    int& nKeyGuard = m_pPaneHost->m_nKeyGuard;
    // This goes by the old state, so it must run before the flip below. With "555" on the keypad,
    // turning the guard on saves "555"; turning it off puts "555" back, whatever was entered in
    // between.
    if (m_pConnMgr) {
        if (nKeyGuard == 1)
            m_pConnMgr->m_strKeypad = s_strSavedDialString;
        else
            s_strSavedDialString = m_pConnMgr->m_strKeypad;
    }
    nKeyGuard = nKeyGuard == 0 ? 1 : 0;
    if (HWND hDisplay = GetStatusDisplayWnd())
        ::PostMessageA(hDisplay, UM_STATECHANGED, 0, 0);
}

void CDlgKetrel::UpdateMenuChecks()
{
    if (!m_pMainMenu || !g_pAppData)
        return;
    const UserPrefs& user = g_pAppData->m_prefs.m_user;
    const struct {
        UINT nId;
        bool bChecked;
    } checks[] = {
        {ID_VIEW_ALWAYS_ON_TOP, user.m_nAlwaysOnTop > 0},
        {ID_VIEW_DOCKING, user.m_nDocking > 0},
        {ID_TOOLS_KEYGUARD, m_pPaneHost && m_pPaneHost->m_nKeyGuard > 0},
    };
    // Each row of the table owns the bit of its index: always on top and key guard without docking
    // give 1 | 4 = 5.
    UINT nChecks = 0;
    for (size_t i = 0; i < sizeof checks / sizeof checks[0]; i++)
        nChecks |= checks[i].bChecked ? 1u << i : 0u;
    HMENU hMenu = m_pMainMenu->GetSafeHmenu();
    // The menu handle is compared as well as the bits, because a replaced menu needs its marks set
    // even when the settings have not changed.
    if (hMenu == m_hCheckedMenu && nChecks == m_nMenuChecks)
        return;
    m_hCheckedMenu = hMenu;
    m_nMenuChecks = nChecks;
    for (const auto& check : checks)
        m_pMainMenu->CheckMenuItem(check.nId, MF_BYCOMMAND | (check.bChecked ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgKetrel::ApplyTopMost()
{
    // The docking and key guard commands also call this method, and rely on this line for their
    // check marks.
    UpdateMenuChecks();
    ApplyTopMostTo(this);
    if (m_pCompact && m_pCompact->GetSafeHwnd())
        ApplyTopMostTo(m_pCompact);
}

void CDlgKetrel::ApplyTopMostTo(CWnd* pWnd)
{
    const CWnd* pOrder = g_pAppData && g_pAppData->m_prefs.m_user.m_nAlwaysOnTop ? &wndTopMost : &wndNoTopMost;
    // The zero position and size are ignored because of the flags, and SWP_NOACTIVATE leaves the
    // active window as it is.
    pWnd->SetWindowPos(pOrder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CDlgKetrel::NoOpHandler2(WPARAM, LPARAM)
{
    return 0;
}

void CDlgKetrel::OnRestoreFactoryDefaults()
{
    // No is the default button, so pressing Enter restores nothing; a box that could not be shown
    // returns 0 and also ends here.
    if (ShowMessageBoxId(IDS_RESTORE_DEFAULTS_PROMPT, "", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    bool restored = g_pAppData->m_datMIP->RestoreFromBackup();
    ShowMessageBoxId(restored ? IDS_RESTORE_DEFAULTS_DONE : IDS_RESTORE_DEFAULTS_FAILED, "", MB_OK);
}

void CDlgKetrel::OnEriUpgrade()
{
    CAutoConnectHold hold(m_pConnMgr);
    CDlgEriUpgr dlg;
    RunModal(dlg, m_pEriUpgradeDlg);
    if (!m_pConnMgr)
        return;
    // Runs however the dialog was closed. A failure is logged, and the roaming state is still
    // posted below.
    if (!m_pConnMgr->InitERI())
        LOG("ERI init failed!", kLogError);
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->PostMessage(UM_CNS_ROAMING, (WPARAM)m_pConnMgr->m_nRoaming, 0);
}

void CDlgKetrel::OnDisplayGps()
{
    OpenModeless(m_pGpsDlg, NULL);
}

void CDlgKetrel::OnGpsConfig()
{
    CDlgGpsSettings dlg;
    RunModal(dlg, m_pGpsSettingsDlg);
}

CQEExtIo* CDlgKetrel::ExtIo()
{
    // Fetched on first use and kept for the later I/O commands.
    if (!m_pExtIo)
        m_pExtIo = CQEExtIo::GetInstance();
    return m_pExtIo;
}

void CDlgKetrel::OnDisplayIo()
{
    ExtIo()->ShowIoStatus();
}

void CDlgKetrel::OnAnalogConfig()
{
    ExtIo()->ShowAnalogConfig();
}

void CDlgKetrel::OnDigitalConfig()
{
    ExtIo()->ShowDigitalConfig();
}

void CDlgKetrel::OnDeviceDebug()
{
    OpenModeless(m_pDevDebugDlg, NULL);
}

void CDlgKetrel::OnLoopbackTest()
{
    CDlgLoopback dlg;
    RunModal(dlg, m_pLoopbackDlg);
}

bool CDlgKetrel::OnSMSLaunch()
{
    LOG("OnSMSLaunch()", kLogLow);
    // A refused command also returns true, so OnCommand reports it as handled.
    if (!IsToolsItemEnabled(ID_TOOLS_SMS) || IsModemLocked())
        return true;
    if (OpenModeless(m_pSmsManagerDlg, GetDesktopWindow()))
        ClearTimedMessage(FALSE);
    return true;
}

void CDlgKetrel::OnPhoneBook()
{
    if (Pri().m_bPhoneBook)
        OpenPhoneBook();
}

void CDlgKetrel::OpenPhoneBook()
{
    if (!Pri().m_bPhoneBook || IsModemLocked())
        return;
    // One made hidden for a caller-name lookup becomes the user's window.
    if (!m_pPhoneBookDlg)
        m_pPhoneBookDlg = CDlgPhonebook::GetInstance();
    // An existing window gets a posted restore, a new one is created first; both are then shown
    // and made active by the same lines at the end.
    if (m_pPhoneBookDlg) {
        m_pPhoneBookDlg->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    } else {
        m_pPhoneBookDlg = new (std::nothrow) CDlgPhonebook;
        if (!m_pPhoneBookDlg)
            return;
        if (!m_pPhoneBookDlg->Create(CDlgPhonebook::IDD, GetDesktopWindow())) {
            delete m_pPhoneBookDlg;
            m_pPhoneBookDlg = NULL;
            return;
        }
    }
    m_pPhoneBookDlg->ShowWindow(SW_SHOW);
    m_pPhoneBookDlg->SetActiveWindow();
}

CString CDlgKetrel::DeviceWord(BOOL bCapitalise)
{
    if (g_pAppData && g_pAppData->m_pProductInfo)
        return g_pAppData->m_pProductInfo->GetDeviceWord(bCapitalise);
    // The fallback text is the same whether or not a capital was asked for.
    return LoadText(IDS_DEVICE_WORD);
}

void CDlgKetrel::ResetHeartbeat()
{
    m_nHeartbeatTicks = 0;
}

LRESULT CDlgKetrel::OnCloseCallLog(WPARAM, LPARAM)
{
    CloseCallLogDlg();
    return 0;
}
