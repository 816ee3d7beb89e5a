// The modem session of the main window: the open attempts that the timer
// asks for until a modem answers, the read of the modem's state that
// follows, and the close when the modem is lost. The waits here dispatch
// window messages, so timer ticks and notifications run in between: the
// open attempt and the state read each run one at a time and look at the
// shut-down flag again after every wait.
#include "DlgKetrel.h"
#include "DlgKetrelLog.h"

#include <afxres.h>
#include <string.h>

#include "DataPane.h"
#include "DlgWarning.h"
#include "MainWndConnHost.h"
#include "MainWndDataHost.h"
#include "MainWndNotifHost.h"
#include "MainWndViewsHost.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/PumpMessages.h"
#include "app/RegNames.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "config/QeYmrHelper.h"
#include "maintenance/DlgFwUpdate.h"
#include "messaging/LogList.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/DunLayer.h"
#include "session/NotifMessages.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"
#include "VyxUtility.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

using namespace mainwndlog;

namespace {

const char kModemDriverDesc[] = "Corvane ZJ Series Modem";
const char kAdapterDesc[] = "Corvane ZJ Series Network Adapter";
const char kAdapterUnused[] = " do not use ";
const DWORD kOpenFixed28 = 28;
const DWORD kOpenFixed12 = 12;
const char kDefaultRemoteIp[] = "10.0.0.1";
const DWORD kDefaultRemotePort = 2103;
const DWORD kDefaultLocalPort = 2104;
const char kDefaultComPort[] = "COM1";
// ApplyStartupOverrides picks one of the first three by name; without a name it knows, the open
// block keeps kCnxDefault.
enum { kCnxSerial = 0, kCnxUsb = 1, kCnxLan = 2, kCnxDefault = 3 };
const int kLanSwitchMode = 4;
const VYX_RCODE kNotInstalled = 5;
const int kBuildDateTries = 10;
// With these two values a modem that stays silent costs ten waits of 1000 ms, ten seconds besides
// the time of the calls themselves, as the last failed try waits too.
const int kReadyTries = 10;
const DWORD kReadyWaitMs = 1000;
const int kStartupCfgTimeouts = 3;
const int kNetConfTimeouts = 2;
const DWORD kOnDemand = 1;
const int kCarrierWithNamCheck = 2;
// Start-up flags of UM_MODEMSTATE.
const WPARAM kFlagNotActivated = 1;
// The start-up flags are bits and add up: an unactivated modem with a firmware image at hand gives
// 1 | 4 = 5.
const WPARAM kFlagUpdateTool = 2;
const WPARAM kFlagFirmwareImage = 4;
// The Firmware Update dialog's outcome when the modem was updated.
const INT_PTR kFirmwareUpdated = 1;
// One set bit of the lowest three is enough for the wizard: a mask of 0x2 opens it, a mask of 0x8
// does not, since 0x8 & 0x7 is 0.
const WORD kActivationWizardMask = 0x7;
const UINT kCmdActivationWizard = 32798;
// Indicator strip bits the state read sets.
const DWORD kIndicatorAutoAnswer = 1;
const DWORD kIndicatorSilentRinger = 32;

#ifndef _WIN64
// The block goes to the library as raw memory, so a changed field or packing must stop the 32-bit
// build here. The check is left out of 64-bit builds.
static_assert(sizeof(VYX_OPEN_BLOCK) == 48, "the open block the library reads");
#endif

// Stretches the common modem time-out for slow calls: if GetModemTimeout() gives 5000, Timeout(3)
// gives 15000.
DWORD Timeout(int nTimes = 1)
{
    return CUtility::GetModemTimeout() * (DWORD)nTimes;
}

// A text into a fixed field of the open block: whole, or not at all (a
// name cut short would name another port or address).
bool CopyField(char* pField, size_t nField, LPCSTR lpszText, LPCSTR lpszWhat)
{
    size_t nLength = strlen(lpszText);
    // A length equal to the field's size is refused as well, because the closing zero needs a
    // byte: a field of 16 takes 15 characters at most. On refusal the field keeps what it held,
    // such as the default put there earlier.
    if (nLength >= nField) {
        CString strText = CString("Open block: the \"") + lpszWhat + "\" value of %i characters does not fit";
        CUtility::LogMessage(strText, kLogSource, ERR, __LINE__, (int)nLength);
        return false;
    }
    // Clearing the whole field first supplies the closing zero and leaves no tail of a longer
    // earlier value.
    memset(pField, 0, nField);
    memcpy(pField, lpszText, nLength);
    return true;
}

// A state read whose value goes to the pump's window as if the modem had
// notified it.
template <class T>
struct PostedRead {
    // T must be the very type the library function writes through its pointer, WORD or DWORD. Both
    // texts need one %i: the value for pszDone, the return code for pszFailed.
    VYX_RCODE(WINAPI* pfnRead)(T* pValue, DWORD dwTimeout);
    UINT nMessage;
    LPARAM lParam;
    const char* pszDone;
    const char* pszFailed;
};

template <class T>
void ReadAndPost(const PostedRead<T>& read, DWORD dwTimeout)
{
    T value = 0;
    VYX_RCODE rc = read.pfnRead(&value, dwTimeout);
    if (rc != VYX_RC_OK) {
        LOGV(read.pszFailed, ERR, rc);
        return;
    }
    // Posting, not sending, means the value is handled when messages are next dispatched, in the
    // queue with real notifications. Without a pump window the value is just logged.
    ProcNotif* pPump = g_pProcNotif;
    if (pPump && pPump->GetSafeHwnd())
        pPump->PostMessage(read.nMessage, value, read.lParam);
    LOGV(read.pszDone, LOW, value);
}

// What the start-up actions show the user: the full window, with nothing
// of the last session's modeless windows still asking.
void ShowFullWindow(CDlgKetrel& dlg)
{
    // The old dialogs go first, then view mode 1, the full view, is chosen before the window is
    // shown; a window minimised to the tray is hidden and would not come up otherwise.
    dlg.CloseModelessDialogs();
    dlg.SetViewMode(1);
    dlg.ShowWindow(SW_SHOW);
}

// The one-at-a-time flag of a wait, given back on every way out.
class CRunningMark {
public:
    // The mark does not test the flag, so the caller must do that first. A second mark on a flag
    // already set would clear it on leaving while the outer wait still runs.
    explicit CRunningMark(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~CRunningMark() { m_bFlag = false; }

private:
    bool& m_bFlag;
};

}  // namespace

// True once CheckFirmware has refused the modem. Without a manager there is no such verdict, and
// the answer is false.
bool CDlgKetrel::ExitPending() const
{
    return m_pConnMgr && m_pConnMgr->GetConnState() == CObjConnMgr::StateFirmwareUnsuited;
}

// The state is kept in the manager, so it outlives a single state read; InitDUN sets it to 1 on
// success and 0 when the configuration fails.
bool CDlgKetrel::DunSetupDone() const
{
    return m_pConnMgr && m_pConnMgr->m_nDunSetupState == 1;
}

bool CDlgKetrel::IsFirmwareCheckWanted() const
{
    // The branding file's firmware-check switch; no branding file is read.
    return false;
}

// Runs at each successful opening. The hosts are created once and owned by this window, but the
// pointers to them are handed out again every time, as the manager or the pump may not have been
// there before.
void CDlgKetrel::InstallSessionHosts()
{
    if (!m_pNotifHost)
        m_pNotifHost = new CMainWndNotifHost(this);
    if (!m_pConnHost)
        m_pConnHost = new CMainWndConnHost(this);
    if (!m_pDataHost)
        m_pDataHost = new CMainWndDataHost(this);
    if (!m_pViewsHost)
        m_pViewsHost = new CMainWndViewsHost(this);
    if (m_pConnMgr)
        m_pConnMgr->SetHost(m_pConnHost);
    if (ProcNotif* pPump = g_pProcNotif) {
        pPump->SetMainWindow(m_pNotifHost);
        pPump->SetMessaging(m_pNotifHost);
        pPump->SetConnMgr(m_pConnMgr);
        pPump->SetDataCalls(m_pConnMgr);
        pPump->SetViews(m_pViewsHost);
    }
    CSMSBox::SetHost(m_pDataHost);
    CLogList::SetHost(m_pDataHost);
}

// Takes every pointer back before the hosts are deleted, so that neither the pump, the stores nor
// the manager can call a freed host. The members are set to NULL, which lets a second call pass
// and a later InstallSessionHosts build new ones.
void CDlgKetrel::RemoveSessionHosts()
{
    if (ProcNotif* pPump = g_pProcNotif) {
        pPump->SetMainWindow(NULL);
        pPump->SetMessaging(NULL);
        pPump->SetConnMgr(NULL);
        pPump->SetDataCalls(NULL);
        pPump->SetViews(NULL);
    }
    // These two hosts are class-wide. A window that has no data host of its own leaves them as
    // they are.
    if (m_pDataHost) {
        CSMSBox::SetHost(NULL);
        CLogList::SetHost(NULL);
    }
    if (m_pConnMgr)
        m_pConnMgr->SetHost(NULL);
    delete m_pNotifHost;
    m_pNotifHost = NULL;
    delete m_pViewsHost;
    m_pViewsHost = NULL;
    delete m_pConnHost;
    m_pConnHost = NULL;
    delete m_pDataHost;
    m_pDataHost = NULL;
}

// The open attempt, asked for by the timer until a session is open.
LRESULT CDlgKetrel::OnOpenModem(WPARAM, LPARAM)
{
    // The waits and the warning box further down dispatch messages, so the timer's next request
    // can arrive inside this one; it is answered here without starting a second attempt.
    if (m_bOpenAttemptRunning)
        return 1;
    CRunningMark running(m_bOpenAttemptRunning);
    // IsShuttingDown() stands first so that g_pAppData is not touched once the shut-down has
    // begun. An open session or a refused firmware also ends the attempt here.
    if (IsShuttingDown() || m_bUpdaterStarted || g_pAppData->m_bExiting || m_bApiOpen || ExitPending())
        return 1;
    ResetHeartbeat();
    CString strPort;
    // A driver entry with an empty port name counts as no modem. OpenModemConnection makes the
    // same lookup again, because the modem can come or go while the box below is up.
    bool bInstalled = CUtility::GetModemAttachedTo(strPort, kModemDriverDesc) && !strPort.IsEmpty();
    if (!bInstalled && !m_bNoModemWarned) {
        // Set before the message and the box, so that the notice is given once and not at every
        // timer request.
        m_bNoModemWarned = true;
        CString strText;
        strText.LoadString(IDS_DEVICE_UNAVAILABLE);
        ShowTimedMessage(strText, 2, 0);
        if (HWND hStatus = GetStatusDisplayWnd())
            ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
        // The box gets the address of the preference itself, which is why the display warnings are
        // saved after it closes. A value of 0 skips the box.
        int* pShow = &g_pAppData->m_prefs.m_user.m_nWarnNoModem;
        if (*pShow) {
            // The main timer rests while the box is open and is started again afterwards, unless
            // the program is ending; a timer started then would tick into a closing window.
            g_pAppData->StopWindowTimer(&g_pAppData->m_nMainTimerId, this);
            CDlgWarning box(IDS_WARNING, IDS_ATTENTION, IDS_MODEM_NOT_FOUND, 0, pShow, this);
            box.DoModal();
            g_pAppData->m_prefs.SaveDisplayWarnings();
            if (!IsShuttingDown())
                g_pAppData->StartWindowTimer(&g_pAppData->m_nMainTimerId, kTimerPeriodMs, this);
        }
    }
    if (IsShuttingDown())
        return 1;
    // The start-up is finished with or without a modem. The attempt then goes on even if none was
    // found, and OpenModemConnection ends it with kNotInstalled.
    if (!m_bStartupDone)
        FinishStartup();
    // The splash's wait answers the window: the program may have ended.
    if (IsShuttingDown())
        return 1;
    // A firmware found unsuitable is not asked about twice: the timer ends
    // the program on it.
    if (!ExitPending())
        OpenModemApi();
    return 1;
}

// The modem that was missing has answered: its absence is no longer news.
void CDlgKetrel::ClearDeviceUnavailable()
{
    if (!m_pStatusDisplay)
        return;
    // The message is recognised by its text, so another timed message that has since taken its
    // place stays on the display.
    const StatusMessage& message = m_pStatusDisplay->Board().Message();
    if (message.active && message.text == LoadText(IDS_DEVICE_UNAVAILABLE))
        ClearTimedMessage(TRUE);
}

// Leaves m_bApiOpen alone: callers have to set it to match.
void CDlgKetrel::CloseApi()
{
    VYX_RCODE rc = VyxApiClose();
    if (rc != VYX_RC_OK)
        LOGV("Api Close failed (%i)", ERR, rc);
    else
        LOG("VyxApiClose - success", LOW);
}

void CDlgKetrel::ReturnToWaiting()
{
    if (m_pConnMgr)
        m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
    UpdateMenus();
}

// Opens the library's session, checks that the modem answers, and lets ReadModemState fill in the
// rest. TRUE means that a session is open, also when it was open before the call or when another
// state read is still busy with it.
BOOL CDlgKetrel::OpenModemApi()
{
    if (m_bApiOpen) {
        LOG("API already initialized and open!", LOW);
        return TRUE;
    }
    if (IsShuttingDown())
        return FALSE;
    LOG("Attempt VyxApiOpenEx", LOW);
    // OpenModemConnection sets this right before it calls the library. If it is still false after
    // a failure, the library was never asked and must not be closed.
    m_bOpenCalled = false;
    VYX_RCODE rc = OpenModemConnection();
    // Messages that queued up during the blocking open are handled here, the program's exit among
    // them, so the shut-down flag is tested after this on the success and the failure path alike.
    PumpWaitingMessages();
    if (rc == VYX_RC_OK && IsShuttingDown()) {
        // The exit ran in the pump and found no session to close: this one
        // is closed here, and nothing of the session is set up again.
        CloseApi();
        return FALSE;
    }
    if (rc != VYX_RC_OK) {
        LOGV("Api Open failed: %i", ERR, rc);
        if (IsShuttingDown() || !m_pConnMgr)
            return FALSE;
        ReturnToWaiting();
        // Without an installed modem nothing was opened to be closed.
        if (m_bOpenCalled)
            CloseApi();
        return FALSE;
    }
    LOG("Api Open Success!", LOW);
    ClearDeviceUnavailable();
    // The pump, the manager and the stores reach the windows from now on.
    InstallSessionHosts();
    // A failed registration is logged and does not stop the opening.
    rc = VyxRegisterCallback(ModemApiCallback);
    if (rc != VYX_RC_OK)
        LOGV("Reg Callback failed! (%u)", ERR, rc);

    bool bRead = false;
    char szBuildDate[10];
    // Only the build date is retried. If it fails twice and comes on the third try, the mask is
    // read once, on that third pass, and its result decides. Neither value is kept; the two reads
    // just show that the modem answers.
    for (int i = 0; i < kBuildDateTries; i++) {
        if (VyxGetFirmwareBuildDate(szBuildDate, sizeof szBuildDate, Timeout()) != VYX_RC_OK)
            continue;
        WORD wMask = 0;
        bRead = VyxPriGetVoiceDataMask(&wMask, Timeout()) == VYX_RC_OK;
        break;
    }
    // Whether the library's session is still open to be closed here: the
    // state read closes it itself when the modem never gets ready.
    bool bLibraryOpen = true;
    if (bRead && !IsShuttingDown() && m_pConnMgr) {
        ResetHeartbeat();
        // Must be set before the state read: CloseModemSession, which can run during the read's
        // waits, closes the library only when this flag is set.
        m_bApiOpen = true;
        m_pConnMgr->Init();
        m_pConnMgr->BackdateIdleTimer();
        m_pConnMgr->SetConnState(CObjConnMgr::StateSessionOpened, CObjConnMgr::KindNone, NULL);
        if (HWND hStatus = GetStatusDisplayWnd())
            ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
        CUtility* pUtility = g_pUtility;
        if (pUtility && pUtility->IsCompressionClientInstalled())
            pUtility->OpenCompressionClient();
        m_pConnMgr->m_bCompressionOn = 0;
        UpdateCompression();
        if (m_bStateReadRunning) {
            // A read under way (the modem's reset) finishes the state of
            // this session; closing it here would lose a live session.
            LOG("State read busy: the session stays open", MEDIUM);
            // The switch mode and start-up configuration steps at the end of this method are
            // skipped on this way out.
            return TRUE;
        }
        // TRUE does not prove a complete read: ReadModemState also returns it when the exit or the
        // loss of the manager cuts it short. Both are therefore tested again after it.
        bRead = ReadModemState(TRUE) != FALSE;
        // An exit during the read has closed the session and freed the
        // manager; the window is left as the exit made it.
        if (IsShuttingDown())
            return FALSE;
        // ReadModemState clears m_bApiOpen after closing the library itself. Taking the flag over
        // here keeps the clean-up below from closing it a second time.
        bLibraryOpen = m_bApiOpen;
    }
    // A modem reset by CheckNetworkConfig also ends up here: the read returns FALSE with the
    // library still open, so the session is closed and a later timer request opens a new one.
    if (!bRead || IsShuttingDown() || !m_pConnMgr) {
        m_bApiOpen = false;
        // A firmware found unsuitable keeps its state: the timer ends the
        // program on it.
        if (m_pConnMgr && m_pConnMgr->GetConnState() != CObjConnMgr::StateFirmwareUnsuited) {
            m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
            if (HWND hStatus = GetStatusDisplayWnd())
                ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
        }
        UpdateMenus();
        if (bLibraryOpen)
            CloseApi();
        return FALSE;
    }
    ResetHeartbeat();
    m_bApiOpen = true;
    DWORD dwMode = 0;
    rc = VyxGetSwitchMode(&dwMode);
    CUtility::LogMessage("Original Switchmode (%i), rc = %i", kLogSource, LOW, __LINE__, (int)dwMode, (int)rc);
    // Mode 2 is stored as 1, and modes 3 and 4 turn both switch values on. So a reading of 2 saves
    // 1 with values 0 and 0, and a reading of 4 saves 4 with values 1 and 1.
    int nMode = dwMode == 2 ? 1 : (int)dwMode;
    m_pConnMgr->m_nSavedSwitchMode = nMode;
    g_pAppData->m_nSwitchModeValues[0] = g_pAppData->m_nSwitchModeValues[1] = (nMode == 3 || nMode == 4) ? 1 : 0;
    CUtility::ApplyLogAtStartup();
    VYX_ZJ_STARTUP startup;
    memset(&startup, 0, sizeof startup);
    startup.dwSize = sizeof startup;
    // The block is written back only after a successful read; otherwise the zeroed block would
    // replace the modem's settings.
    if (VyxGetZjStartupCfg(&startup, Timeout(kStartupCfgTimeouts)) == VYX_RC_OK) {
        ZjStartupSettings settings;
        CUtility::FormatIp(&settings, startup);
        CUtility::SetStartupConfig(settings);
        VyxSetZjStartupCfg(startup, Timeout(kStartupCfgTimeouts));
    }
    return TRUE;
}

// Fills the open block in three layers, the later ones winning: fixed defaults, the port the modem
// is attached to, then the registry's start-up values. kNotInstalled is returned before the
// library has been called.
VYX_RCODE CDlgKetrel::OpenModemConnection()
{
    m_bMenusDisabled = false;
    VYX_OPEN_BLOCK block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwFixed28 = kOpenFixed28;
    strcpy(block.szRemoteIp, kDefaultRemoteIp);
    block.dwRemotePort = kDefaultRemotePort;
    block.dwLocalPort = kDefaultLocalPort;
    block.dwFixed12 = kOpenFixed12;
    strcpy(block.szComPort, kDefaultComPort);
    block.dwCnxType = kCnxDefault;
    CString strPort;
    if (!CUtility::GetModemAttachedTo(strPort, kModemDriverDesc) || strPort.IsEmpty())
        return kNotInstalled;
    // A port name that does not fit is no port of this modem.
    if (!CopyField(block.szComPort, sizeof block.szComPort, strPort, "AttachedTo"))
        return kNotInstalled;
    ApplyStartupOverrides(&block);
    // Tested after the overrides, as LAN can come from nowhere else.
    if (block.dwCnxType == kCnxLan && m_pConnMgr)
        m_pConnMgr->m_nSwitchMode = kLanSwitchMode;
    m_bOpenCalled = true;
    return VyxApiOpenEx(VYX_OPEN_KIND, &block);
}

// Each value stands alone: one that is missing, or a text too long for its field, leaves that part
// of the block as it was. FALSE just says the key could not be opened, and the caller goes on with
// the block unchanged.
BOOL CDlgKetrel::ApplyStartupOverrides(VYX_OPEN_BLOCK* pBlock)
{
    CString strPath = CUtility::BuildRegistryPath(TRUE, kRegStartup);
    CVyxRegistry reg;
    if (strPath.IsEmpty() || !reg.Connect(HKEY_LOCAL_MACHINE) || !reg.Open(strPath, CVyxRegistry::permissionRead))
        return FALSE;
    CString strText;
    if (reg.GetValue(kRegComPort, strText))
        CopyField(pBlock->szComPort, sizeof pBlock->szComPort, strText, kRegComPort);
    if (reg.GetValue(kRegRemoteIp, strText))
        CopyField(pBlock->szRemoteIp, sizeof pBlock->szRemoteIp, strText, kRegRemoteIp);
    DWORD dwValue = 0;
    if (reg.GetValue(kRegRemotePort, dwValue))
        pBlock->dwRemotePort = dwValue;
    if (reg.GetValue(kRegLocalPort, dwValue))
        pBlock->dwLocalPort = dwValue;
    if (reg.GetValue(kRegCnxType, strText)) {
        struct Kind {
            const char* pszName;
            DWORD dwType;
        };
        const Kind kinds[] = {{"USB", kCnxUsb}, {"SERIAL", kCnxSerial}, {"LAN", kCnxLan}};
        pBlock->dwCnxType = kCnxDefault;
        // Case does not matter: "lan" gives kCnxLan. A name not in the table leaves kCnxDefault.
        for (const Kind& kind : kinds) {
            if (strText.CompareNoCase(kind.pszName) == 0)
                pBlock->dwCnxType = kind.dwType;
        }
    }
    return TRUE;
}

// Brings the manager, the panes and the indicators in line with the modem. FALSE means another
// read is running, the modem never got ready, the firmware was refused, or the modem has just been
// reset. Most single reads that fail are logged and passed over.
BOOL CDlgKetrel::ReadModemState(BOOL)
{
    if (m_bStateReadRunning)
        return FALSE;
    CRunningMark running(m_bStateReadRunning);
    if (IsShuttingDown() || !m_pConnMgr)
        return TRUE;
    // The reference is good only while the manager lives. After a step that may dispatch messages,
    // m_pConnMgr has to be tested again before mgr is used; keep that order when adding steps.
    CObjConnMgr& mgr = *m_pConnMgr;
    const DWORD t = Timeout();
    bool bReady = false;
    for (int i = 0; i < kReadyTries && !bReady; i++) {
        bReady = VyxIsModemReady(t) == VYX_RC_OK;
        if (bReady)
            break;
        LOG("Waiting for modem to be ready ...", LOW);
        CUtility::WaitPumpingMessages(kReadyWaitMs);
        if (IsShuttingDown() || !m_pConnMgr)
            return TRUE;
    }
    if (!bReady) {
        ReturnToWaiting();
        CloseApi();
        // Tells OpenModemApi that the library has been closed here already.
        m_bApiOpen = false;
        m_bDunInitPending = false;
        return FALSE;
    }
    if (IsFirmwareCheckWanted() && !CheckFirmware())
        return FALSE;

    CPreferences& prefs = g_pAppData->m_prefs;
    mgr.ResetSession(TRUE);
    if (IsShuttingDown() || !m_pConnMgr)
        return TRUE;
    // Comes before the steps that depend on m_pri: the DMU flag, the carrier, mobile IP and the
    // update tool are all taken from it.
    prefs.LoadPriFromModem();
    // The profile cache takes its time-out and the carrier's DMU flag from
    // what was just read; the manager reads the profiles through it.
    g_pAppData->m_datMIP->SetModemTimeout(g_pAppData->m_nApiTimeout);
    g_pAppData->m_datMIP->SetDmu(prefs.m_pri.m_bDmu != 0);
    mgr.SetMipStore(&m_mipStore);
    ReadCarrierId();
    ShowIndicators(TRUE);
    ShowSessionPanes(true);
    if (IsShuttingDown() || !m_pConnMgr)
        return TRUE;
    m_nDunRetries = 0;
    // Dial-up set-up done for an earlier session is not repeated while the manager still records
    // it.
    if (!DunSetupDone()) {
        // The dial-up list's rebuild pumps messages: the program can have
        // ended and the manager gone by its return.
        InitDUN();
        if (IsShuttingDown() || !m_pConnMgr)
            return TRUE;
        // 1 means the modem was just reset, so there is no point in reading on. A failure, -1,
        // does not stop the read.
        if (CheckNetworkConfig() == 1)
            return FALSE;
        if (IsShuttingDown() || !m_pConnMgr)
            return TRUE;
    }
    LOG("Updating MIP list...", LOW);
    UpdateMipList();

    WORD w = 0;
    VYX_RCODE rc = VyxGetLockStatus(&w, t);
    if (rc == VYX_RC_OK) {
        if (w == 1)
            mgr.m_bModemLocked = 1;
        LOGV("VyxGetLockStatus(): %i", LOW, w);
    } else {
        LOGV("Get LockStatus failed: %i", ERR, rc);
    }
    // The findings are collected here and acted on in OnModemStateRead, which can open dialogs
    // without holding up the read.
    WPARAM flags = 0;
    if (prefs.m_pri.m_bUpdateTool) {
        if (CheckUpdateTools(m_strStartupMessage) == 1)
            flags |= kFlagUpdateTool;
        if (CheckFirmwareImage(m_strFwImagePath))
            flags |= kFlagFirmwareImage;
    }
    // Activated and valid are the assumptions. Only a successful read of 0 takes them back, so a
    // failed read does not lock the user out of connecting.
    mgr.m_bActivated = 1;
    mgr.m_bNamValid = 1;
    mgr.m_nNamValidStatus = 0;
    if (!mgr.InitExistingConnection())
        mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    rc = VyxGetActivationStatus(&w, t);
    if (rc == VYX_RC_OK) {
        if (w == 0) {
            flags |= kFlagNotActivated;
            mgr.m_bActivated = 0;
        }
        LOGV("VyxGetActivationStatus(): %i", LOW, w);
    } else {
        LOGV("Get ActivStatus failed: %i", ERR, rc);
    }
    // Asked for one carrier only, and just for an activated modem; in other cases m_bNamValid
    // stays 1.
    if (prefs.m_pri.m_nCarrierId == kCarrierWithNamCheck && mgr.m_bActivated) {
        rc = VyxGetNamValidStatus(&w, t);
        if (rc == VYX_RC_OK) {
            mgr.m_nNamValidStatus = w;
            if (w == 0)
                mgr.m_bNamValid = 0;
            LOGV("VyxGetNamValidStatus(): %i", LOW, w);
        } else {
            LOGV("Get NamValidStatus failed: %i", ERR, rc);
        }
    }
    ProcNotif* pPump = g_pProcNotif;
    if (pPump)
        pPump->EnableNotifications(TRUE);
    LOG("Calling GetNewSMS(true)", LOW);
    if (g_pAppData->m_pInbox)
        g_pAppData->m_pInbox->GetNewSMS(TRUE);
    if (IsShuttingDown() || !m_pConnMgr)
        return TRUE;

    ReadAndPost<DWORD>({VyxGetServiceIndication, UM_CNS_SERVICE, 1, "VyxGetServiceIndication(): %i",
                        "Get ServInd failed (%i)!"}, t);
    LoadEriTable();
    ReadAndPost<DWORD>({VyxGetRoamingStatus, UM_CNS_ROAMING, 0, "VyxGetRoamingStatus(): %i",
                        "Get RoamStatus failed! (%i)"}, t);
    rc = VyxGetTechPowersaveMode(&w, t);
    if (rc == VYX_RC_OK) {
        // Values other than 0 and 1 are logged but leave the earlier setting in place.
        if (w == 1 || w == 0)
            mgr.m_bPowerSave = (BYTE)w;
        LOGV("VyxGetTechPowersaveMode(): %i", LOW, w);
    } else {
        LOGV("Get VyxGetTechPowersaveMode failed: %i", ERR, rc);
    }
    SetIndicator(kIndicatorAutoAnswer, prefs.m_user.m_nAutoAnswer != 0);
    // Lit if either sound is off: sounds on with the incoming-call sound at 0 still shows the
    // silent ringer.
    SetIndicator(kIndicatorSilentRinger, !prefs.m_user.m_nSoundEnable || !prefs.m_user.m_nIncomingCall);

    ReadAndPost<WORD>({VyxGetHeadsetState, UM_CNS_HEADSET, 0, "VyxGetHeadsetState(): %i",
                       "Get HeadsetState failed! (%i)"}, t);
    ReadAndPost<WORD>({VyxGetV42BISEnableStatus, UM_CNS_V42BIS_ENABLED, 0, "VyxGetV42BISEnableStatus(): %i",
                       "Get v42Bis failed! (%i)"}, t);
    rc = VyxGetDtmfMode(&w, t);
    if (rc == VYX_RC_OK) {
        // The sense is reversed: the modem's 0 is kept as 1, and anything else as 0.
        mgr.m_bDtmfMode = w == 0 ? 1 : 0;
        LOGV("VyxGetDtmfMode(): %i", LOW, w);
    } else {
        LOGV("Get DtmfMode failed! (%i)", ERR, rc);
    }
    mgr.m_bDataOptimize = prefs.m_user.m_nSennet != 0;
    UpdateCompression();
    Update1xIndicator();
    ReadAndPost<WORD>({VyxGetCallPrivacy, UM_CNS_CALL_PRIVACY, 0, "VyxGetCallPrivacy(): %i",
                       "Get CallPrivacy failed! (%i)"}, t);
    ReadAndPost<WORD>({VyxGetE911Mode, UM_CNS_E911_MODE, 0, "VyxGetE911Mode(): %i",
                       "Get E911MODE failed! (%i)"}, t);
    // InitDUN returns at once while m_bActivated is 0. The activation has been read by now, so a
    // set-up skipped or failed earlier gets its second try.
    if (!DunSetupDone()) {
        InitDUN();
        if (CheckNetworkConfig() == 1)
            return FALSE;
    }
    if (HWND hStatus = GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
    UpdateMenus();
    // Posted, so its dialogs open after this read has returned and released m_bStateReadRunning.
    // Sent directly, they would block further reads for as long as they stay up.
    PostMessage(UM_MODEMSTATE, flags, 0);
    return TRUE;
}

// Auto-connect waits while a start-up dialog is up; the manager may be gone
// when it closes (the program ended meanwhile).
void CDlgKetrel::HoldAutoConnect(BOOL bHold)
{
    if (m_pConnMgr)
        m_pConnMgr->EnableAutoConnect(!bHold);
}

// FALSE covers both a carrier without ERI and a failed load; only the failure is logged.
BOOL CDlgKetrel::LoadEriTable()
{
    if (!m_pConnMgr || !g_pAppData->m_prefs.m_pri.m_bEri)
        return FALSE;
    LOG("Calling InitERI()", LOW);
    if (m_pConnMgr->InitERI())
        return TRUE;
    LOG("ERI init failed!", ERR);
    return FALSE;
}

int CDlgKetrel::CheckFirmware()
{
    int nOs = CUtility::GetOsCode();
    bool bPresent;
    if (nOs == 98 || nOs == 95 || nOs == 4 || nOs == 351)
        bPresent = CUtility::IsAdapterPresentByName(kAdapterDesc) != FALSE;
    else
        bPresent = CUtility::GetNdisIpVxd(kAdapterDesc) || CUtility::GetNdisIpVxd(kAdapterUnused);
    if (bPresent)
        return 1;
    LOG("FW version is incompatible with this Ketrel - require PRIV.", HIGH);
    CenterWindow(GetDesktopWindow());
    ShowWindow(SW_HIDE);
    CString strText, strCaption;
    strText.LoadString(IDS_INCORRECT_MODEM);
    strCaption.LoadString(IDS_UNABLE_TO_LAUNCH);
    ::MessageBoxA(GetSafeHwnd(), strText, strCaption, MB_OK | MB_ICONSTOP);
    // The stored debug text is applied after the message. If it turns the advanced items on, the
    // window comes back and the start goes on without the adapter.
    ApplyDebugCode(g_pAppData->m_prefs.m_global.m_strDebug);
    if (m_bAdvancedItems) {
        ShowWindow(SW_SHOW);
        return 1;
    }
    // This state makes ExitPending() true, which stops further open attempts.
    if (m_pConnMgr)
        m_pConnMgr->SetConnState(CObjConnMgr::StateFirmwareUnsuited, CObjConnMgr::KindNone, NULL);
    LOG("SETMODE: MODE_INIT_EXIT_PENDING", HIGH);
    return 0;
}

// Sets up dial-up for an activated modem and returns 1 on success. The callers here look at
// DunSetupDone() instead of the result.
int CDlgKetrel::InitDUN()
{
    LOG("InitDUN() called", LOW);
    if (!m_pConnMgr)
        return 0;
    CObjConnMgr& mgr = *m_pConnMgr;
    if (!mgr.m_bActivated) {
        LOG("Not Activated - Do not init DUN", LOW);
        return 0;
    }
    int nResult = 0;
    DunInit(g_pAppData->m_strModemName);
    if (InitDunConfig() == 0) {
        LOG("Initializing DUN", LOW);
        // Set before the rebuild, which pumps messages, so that handlers running meanwhile find
        // the set-up done.
        mgr.m_nDunSetupState = 1;
        RepairConnectoids();
        CUtility::RebuildDunList();
        if (IsShuttingDown() || !m_pConnMgr)
            return 0;
        CUtility::GetSipCredentials();
        CUtility::GetPapCredentials();
        if (g_pAppData->m_prefs.m_pri.m_bMobileIp)
            CUtility::GetSip2Credentials();
        if (g_pAppData->m_prefs.m_pri.m_nHwFlow)
            CUtility::SetPbkHwFeatures();
        RefillConnectionList();
        LOG("InitDUN() success", LOW);
        SetIdleText("");
        if (HWND hStatus = GetStatusDisplayWnd())
            ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
        nResult = 1;
    } else {
        mgr.m_nDunSetupState = 0;
        if (CDataPane* pPane = GetDataPane())
            pPane->SetDialUpStatusText("");
    }
    // Reads DunSetupDone(), so the state has to be settled in both branches first. The early
    // returns above do not get here and leave the controls as they were.
    EnableConnectControls(mgr.m_bActivated, mgr.m_bNamValid);
    return nResult;
}

// Moves a modem in operating mode 0 to on-demand. Returns 1 if the modem was reset for it, 0 if
// there was nothing to change and -1 if a call failed.
int CDlgKetrel::CheckNetworkConfig()
{
    if (!g_pAppData->m_bYmrReady)
        return 0;
    int nMode = g_pAppData->m_Ymr.GetYmrMode();
    if (nMode != 1 && nMode != 2)
        return 0;
    VYX_ZJ_NETCONF conf;
    memset(&conf, 0, sizeof conf);
    conf.dwSize = sizeof conf;
    VYX_RCODE rc = VyxGetZjNetworkConf(&conf, Timeout(kNetConfTimeouts));
    if (rc != VYX_RC_OK) {
        LOGV("GetZjNetCfg failed %i", ERR, rc);
        return -1;
    }
    LOGV("Current ZJ OpMode: %i", LOW, conf.dwOperatingMode);
    // Any other mode is left alone, so a modem that comes back reporting 1 is not reset again.
    if (conf.dwOperatingMode != 0)
        return 0;
    LOG("Switch ZjNetCfg to On-Demand (drop call)", HIGH);
    // One field changes in the block just read; the other settings go back as the modem gave them.
    conf.dwOperatingMode = kOnDemand;
    rc = VyxSetZjNetworkConf(conf, Timeout(kNetConfTimeouts));
    if (rc != VYX_RC_OK) {
        LOGV("SetZjNetCfg failed %i", ERR, rc);
        return -1;
    }
    if (VyxResetModem() != VYX_RC_OK) {
        LOG("Api ResetCard Failed!", ERR);
        return -1;
    }
    if (m_pConnMgr)
        m_pConnMgr->SetConnState(CObjConnMgr::StateSessionOpened, CObjConnMgr::KindNone, NULL);
    LOG("Api ResetCard", HIGH);
    return 1;
}

// Carries out what the state read found, one matter at a time: credentials, the compression
// notice, which ends the program, then firmware or update tool, and last the activation wizard or
// the web update check. The message was posted, so the window or its manager may be gone when it
// arrives.
LRESULT CDlgKetrel::OnModemStateRead(WPARAM wParam, LPARAM)
{
    if (IsShuttingDown() || g_pDlgKetrel.load() != this || !m_pConnMgr)
        return 0;
    CPreferences& prefs = g_pAppData->m_prefs;
    if (g_pAppData->m_bYmrReady && m_bApiOpen) {
        HoldAutoConnect(TRUE);
        CQeYmrHelper helper;
        helper.PromptCredentials(1, 0);
        HoldAutoConnect(FALSE);
    }
    // The dialogs here run loops of their own: the program may have ended,
    // or lost its modem, meanwhile.
    if (IsShuttingDown() || !m_pConnMgr)
        return 0;
    if (g_pAppData->m_bCompressionOpenFailed) {
        CString strFormat, strText;
        strFormat.LoadString(IDS_COMPRESSION_RESTART_FMT);
        CString strName = g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetAppNameText() : CString();
        strText.Format(strFormat, (LPCSTR)strName);
        ::MessageBoxA(GetSafeHwnd(), strText, "", MB_OK | MB_ICONEXCLAMATION);
        if (m_pConnMgr)
            m_pConnMgr->EndAllAndExit();
        return 0;
    }
    bool bLocked = m_pConnMgr->m_bModemLocked != 0;
    // The firmware image goes before the update tool: with flags 2 | 4 = 6 only this branch runs.
    // A locked modem gets neither.
    if (!bLocked && (wParam & kFlagFirmwareImage)) {
        ShowFullWindow(*this);
        HoldAutoConnect(TRUE);
        m_pConnMgr->m_bStartupDlgOpen = 1;
        // A dialog already held in the member is used, and is deleted here just like a new one.
        // The member is cleared before the delete so that it never points to a freed dialog.
        CDlgFwUpdate* pDlg = m_pFwUpdateDlg ? m_pFwUpdateDlg : new CDlgFwUpdate("", NULL);
        m_pFwUpdateDlg = pDlg;
        INT_PTR nOutcome = pDlg->DoModal();
        m_pFwUpdateDlg = NULL;
        delete pDlg;
        if (m_pConnMgr)
            m_pConnMgr->m_bStartupDlgOpen = 0;
        HoldAutoConnect(FALSE);
        // Set here as well because the return below skips the same line at the end of the method.
        m_bDunInitPending = true;
        if (nOutcome == kFirmwareUpdated || IsShuttingDown() || !m_pConnMgr)
            return 0;
    } else if (!bLocked && (wParam & kFlagUpdateTool) && prefs.m_pri.m_bUpdateTool) {
        ShowFullWindow(*this);
        // A tool that was started needs this program to end. If it did not start, the remaining
        // steps still run.
        if (LaunchUpdateTool(m_strUpdateToolPath)) {
            PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
            return 0;
        }
        if (IsShuttingDown() || !m_pConnMgr)
            return 0;
    }
    // The lock is read afresh, not from bLocked, since the dialogs above may have changed it. The
    // flags still describe the moment of the state read.
    if (!m_pConnMgr->m_bModemLocked && (wParam & kFlagNotActivated) &&
        (prefs.m_pri.m_wActivationMask & kActivationWizardMask)) {
        ShowFullWindow(*this);
        PostMessage(WM_COMMAND, kCmdActivationWizard, 1);
    } else if (prefs.m_global.m_nUpdateCheckReqd && prefs.m_pri.m_bWebUpdate && prefs.m_user.m_nAutoUpdateCheck) {
        LOG("AutoWebUpdate triggered", LOW);
        StartUpdateCheck();
    }
    m_bDunInitPending = true;
    return 0;
}

// Ends the session on screen first and in the library last. TRUE also covers having no open
// session, or an exit that closed it meanwhile.
BOOL CDlgKetrel::CloseModemSession()
{
    ResetHeartbeat();
    if (m_pConnMgr) {
        m_pConnMgr->ResetSession(FALSE);
        // Its wait for a dial-up call to settle answers the window: the end
        // of the Windows session can run the exit there, which closes the
        // session and deletes the manager.
        if (IsShuttingDown() || !m_pConnMgr)
            return TRUE;
        m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
    }
    // A message that lasts only while its reason does ends with the session.
    if (m_pStatusDisplay)
        m_pStatusDisplay->ExpireTimedMessage();
    if (HWND hStatus = GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
    UpdateMenus();
    ShowSessionPanes(false);
    m_nDunRetries = 0;
    if (g_pAppData && g_pAppData->m_pProductInfo)
        g_pAppData->m_pProductInfo->UpdateCarrierLogo(-1);
    // The logo's area is known in screen coordinates, and InvalidateRect wants the window's own,
    // hence the conversion.
    if (CWnd* pLogo = GetDlgItem(IDC_PH_CARRIER_LOGO)) {
        CRect rcLogo;
        pLogo->GetWindowRect(&rcLogo);
        ScreenToClient(&rcLogo);
        InvalidateRect(&rcLogo);
    }
    ClearTimedMessage(TRUE);
    SetIdleText("");
    ShowIndicators(FALSE);
    BOOL bResult = TRUE;
    if (m_bApiOpen) {
        VYX_RCODE rc = VyxApiClose();
        if (rc != VYX_RC_OK) {
            LOGV("ApiClose failed(%i)!", ERR, rc);
            // m_bApiOpen stays set after a failed close, so OnOpenModem starts no new session over
            // it and a later call can try the close again.
            bResult = FALSE;
        } else {
            LOG("--ApiClose OK", LOW);
            m_bApiOpen = false;
            m_bDunInitPending = false;
        }
    }
    CloseModelessDialogs();
    return bResult;
}
