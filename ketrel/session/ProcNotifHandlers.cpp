// The pump's user-interface side: each message's work on the connection
// manager's values and the main window. A handler decides only on what its
// message carries; once shut-down has begun only the flash-burn count, the
// power-off warning, the radio disconnect and the compression report go on.
#include "ProcNotif.h"

#include <memory>

#include "NotifMessages.h"
#include "ModemCall.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

const char kSource[] = "ProcNotif";
const char kZjSource[] = "ProcNotif::UM_CNS_HDR_ZJ_CONNECT";
const char kZjStateSource[] = "UM_CNS_HDR_ZJ_CONNECT";
enum { LOW = 0, MEDIUM = 1, HIGH = 2, ERR = 3 };

const UINT kSmsSendWindowId = 640;
const UINT UM_SMS_SEND_STATUS = WM_USER + 110;  // 1134, the SMS sending window's
const DWORD kSmsFetchDelayMs = 25;
const DWORD kHeadsetIndicator = 0x10;
const DWORD kPrivacyIndicator = 0x40;
// Valid sectors are 0 to 5; OnFlashBurn uses this as the bound for its index into the stored
// counts.
const UINT kFlashSectors = 6;
const DWORD kZjMessageMs = 2000;
const DWORD kDormantBit = 0x4000;
// Either bit is enough, since OnZjConnect tests the mask 0x50 for a nonzero result.
const DWORD kDialUpBits = 0x10 | 0x40;

// The source name comes last because nearly all callers use the default; a caller with another
// source has to fill in the three values first.
void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue1 = 0, int nValue2 = 0, int nValue3 = 0,
         LPCSTR lpszSource = kSource)
{
    CUtility::LogMessage(lpszText, lpszSource, nLevel, nLine, nValue1, nValue2, nValue3);
}

BOOL IsNetworkDeviceMode(DWORD dwMode)
{
    return dwMode == 3 || dwMode == 4;
}

DWORD SwitchMode()
{
    // Starts at 0, a mode IsNetworkDeviceMode answers FALSE for. If the library writes nothing,
    // the modem therefore counts as not being in network device mode.
    DWORD dwMode = 0;
    VyxGetSwitchMode(&dwMode);
    return dwMode;
}

// Messages that carry a payload copy in wParam.
BOOL CarriesCopy(UINT message)
{
    // This list decides ownership: for each message named here WindowProc takes wParam as a heap
    // array and frees it. A new message with a payload must be added here as well as in
    // HandleCopy, or its copy is never freed; a numbers-only message listed here would have its
    // number deleted as a pointer.
    switch (message) {
    case UM_CNS_POSITION: case UM_CNS_EXTIO_1: case UM_CNS_EXTIO_2: case UM_CNS_GPS_RECORD:
    case UM_CNS_HDR_ZJ_CONNECT: case UM_CNS_58:
        return TRUE;
    default:
        return FALSE;
    }
}

// The GPS and I/O status messages, which the mode flag holds back.
BOOL IsViewStatus(UINT message)
{
    // A range test, so it depends on the four message numbers lying between these two, with no
    // unrelated message in between.
    return message >= UM_CNS_POSITION && message <= UM_CNS_GPS_RECORD;
}

}  // namespace

LRESULT ProcNotif::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done while the window handle still exists. Messages left in the queue of a destroyed window
    // are never delivered, so the copies they carry would have no handler to free them. WM_DESTROY
    // itself then goes on to CWnd as usual.
    if (message == WM_DESTROY)
        DropWaitingCopies();
    if (CarriesCopy(message)) {
        // Takes ownership before anything is decided, so the copy is freed on every way out,
        // including when shut-down or the mode flag makes HandleCopy skip the work. The views and
        // the main window get the pointer only for the length of their call.
        std::unique_ptr<DWORD[]> copy(reinterpret_cast<DWORD*>(wParam));
        // The default procedure gets 0 in place of the pointer, since the copy is about to be
        // freed.
        if (HandleCopy(message, copy.get(), IsShuttingDown()))
            return CWnd::WindowProc(message, 0, lParam);
        return 1;
    }
    // Handled messages answer 1 without reaching CWnd, except the two ZJ disconnects, which go on
    // to it. A message neither function knows falls to the last line, where CWnd looks it up in
    // the message map.
    if (HandleStatus(message, wParam, lParam))
        return message == UM_CNS_ZJ_DISCONNECT || message == UM_CNS_ZJ_RADIO_DISCONNECT
                   ? CWnd::WindowProc(message, wParam, lParam)
                   : 1;
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL ProcNotif::HandleStatus(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The neighbours are read once into locals, so that the NULL test and the later call concern
    // the same pointer even if an owner swaps the member in between.
    INotifConnMgr* pMgr = ConnMgr();
    INotifMainWindow* pMain = m_pMainWnd;
    int nValue = static_cast<int>(wParam);
    // This first switch is a gate: it serves the two messages that go on during shut-down,
    // swallows the rest once shut-down has begun, and answers FALSE for unknown ones. A new
    // message needs a case in both switches; added only to the second, it would leave at the
    // default here and never be handled.
    switch (message) {
    case UM_CNS_FLASH_BURN:
        OnFlashBurn(wParam);
        return TRUE;
    case UM_CNS_ZJ_RADIO_DISCONNECT:
        if (pMgr)
            OnZjRadioDisconnect(wParam, lParam);
        return TRUE;
    case UM_CNS_RSSI: case UM_CNS_SERVICE: case UM_CNS_ROAMING: case UM_CNS_SMS_RECEIVED_MSG_STATUS:
    case UM_CNS_SMS_SEND_STATUS: case UM_CNS_HEADSET: case UM_CNS_V42BIS_ENABLED: case UM_CNS_PREV:
    case UM_CNS_RESET: case UM_NDIS_IND_SHUTDOWN: case UM_CNS_CALL_PRIVACY: case UM_CNS_E911_MODE:
    case UM_CNS_TECH_PACKET_ZONE: case UM_NDIS_IND_DHCP: case UM_CNS_EXCESS_SPC_FAILURES:
    case UM_CNS_POWER_SAVE: case UM_CNS_HEART_BEAT: case UM_CNS_ZJ_DISCONNECT:
        if (IsShuttingDown())
            return TRUE;
        break;
    default:
        return FALSE;
    }

    switch (message) {
    case UM_CNS_RSSI:
        if (!pMain)
            break;
        Log("CNS_RSSI (-%i dbm)", LOW, __LINE__, nValue);
        // The strength arrives as a positive number and is stored negated: 85 becomes -85 dBm.
        if (pMgr)
            pMgr->SetRssi(-nValue);
        pMain->UpdateRssi();
        break;
    case UM_CNS_SERVICE:
        OnServiceIndication(wParam, lParam);
        break;
    case UM_CNS_ROAMING:
        OnRoaming(wParam);
        break;
    case UM_CNS_SMS_RECEIVED_MSG_STATUS:
        Log("CNS_SMS_RECEIVED_MSG_STATUS (%i/%i/%i)", MEDIUM, __LINE__, LOWORD(wParam), HIWORD(wParam),
            static_cast<int>(lParam));
        // Delays the fetch by 25 ms; the user-interface thread waits here meanwhile.
        Sleep(kSmsFetchDelayMs);
        if (INotifMessaging* pMessaging = m_pMessaging)
            pMessaging->GetNewSMS();
        break;
    case UM_CNS_SMS_SEND_STATUS: {
        Log("CNS_SMS_SEND_STATUS (%i/%i/%i)", MEDIUM, __LINE__, nValue, LOWORD(lParam), HIWORD(lParam));
        CWnd* pSender = g_pAppData->m_windows.Lookup(kSmsSendWindowId);
        // The window object can be registered while it has no window handle, so both are tested.
        // The status is posted, not sent, so the pump doesn't wait for the SMS window.
        if (pSender && pSender->GetSafeHwnd())
            ::PostMessageA(pSender->GetSafeHwnd(), UM_SMS_SEND_STATUS, wParam, lParam);
        break;
    }
    case UM_CNS_HEADSET:
        Log("HEADSET DETECTION (%i)", LOW, __LINE__, nValue);
        if (pMain)
            pMain->SetIndicator(kHeadsetIndicator, wParam == 1);
        break;
    case UM_CNS_V42BIS_ENABLED:
        if (!pMain)
            break;
        Log("CNS_V42BIS_ENABLED (%i)", MEDIUM, __LINE__, nValue);
        if (pMgr)
            pMgr->SetV42bis(wParam == 1);
        pMain->UpdateCompression();
        break;
    case UM_CNS_PREV:
        OnPrev(wParam);
        break;
    case UM_CNS_RESET:
        OnModemReset();
        break;
    case UM_NDIS_IND_SHUTDOWN:
        Log("UM_NDIS_IND_SHUTDOWN", HIGH, __LINE__);
        if (pMain)
            pMain->CloseModemSession();
        break;
    case UM_CNS_CALL_PRIVACY:
        Log("CNS_CALL_PRIVACY (%i)", MEDIUM, __LINE__, nValue);
        if (pMain)
            pMain->SetIndicator(kPrivacyIndicator, wParam == 1);
        break;
    case UM_CNS_E911_MODE:
        Log("E911 Mode (%i)", HIGH, __LINE__, nValue);
        if (pMgr)
            pMgr->SetE911Mode(wParam == 1);
        if (pMain)
            pMain->RepaintStatus();
        break;
    case UM_CNS_TECH_PACKET_ZONE:
        Log("CNS_TECH_PACKET_ZONE (%i)", MEDIUM, __LINE__, nValue);
        if (pMgr)
            pMgr->SetPacketZone(nValue);
        if (pMain)
            pMain->Update1xIndicator();
        break;
    case UM_NDIS_IND_DHCP:
        Log("UM_NDIS_IND_DHCP (%i) discarded", HIGH, __LINE__, nValue);
        break;
    case UM_CNS_EXCESS_SPC_FAILURES:
        OnExcessSpcFailures(wParam);
        break;
    case UM_CNS_POWER_SAVE:
        Log("PowerSave: %u", HIGH, __LINE__, nValue);
        if (pMgr)
            pMgr->SetPowerSave(wParam == 1);
        if (pMain)
            pMain->RepaintStatus();
        break;
    // The only effect of a heartbeat is to reset the main window's watch; it isn't logged.
    case UM_CNS_HEART_BEAT:
        if (pMain)
            pMain->ResetHeartbeat();
        break;
    case UM_CNS_ZJ_DISCONNECT:
        if (pMgr)
            pMgr->SetZjConnected(FALSE);
        Log("ZJDisonnect", HIGH, __LINE__);
        break;
    }
    return TRUE;
}

BOOL ProcNotif::HandleCopy(UINT message, const DWORD* pCopy, BOOL bShuttingDown)
{
    // Answering FALSE keeps the default procedure from running. The copy is still freed, because
    // WindowProc owns it.
    if (bShuttingDown && message != UM_CNS_58)
        return FALSE;
    // The flag holds back only the views and the main window; TRUE still lets the default
    // procedure run.
    if (IsViewStatus(message) && g_pAppData && g_pAppData->m_bModeFlag)
        return TRUE;
    INotifMainWindow* pMain = m_pMainWnd;
    INotifViews* pViews = m_pViews;
    switch (message) {
    case UM_CNS_POSITION:
        if (pViews)
            pViews->UpdatePosition(pCopy);
        if (pMain)
            pMain->UpdateGps(pCopy);
        return TRUE;
    case UM_CNS_EXTIO_1:
        if (pViews)
            pViews->OnDigitalStatus(pCopy);
        return TRUE;
    case UM_CNS_EXTIO_2:
        if (pViews)
            pViews->OnAnalogStatus(pCopy);
        return TRUE;
    case UM_CNS_GPS_RECORD:
        if (pViews)
            pViews->UpdateGpsSettings(pCopy);
        return TRUE;
    case UM_CNS_HDR_ZJ_CONNECT:
        // The status is the third copied word; the first two are not used.
        OnZjConnect(pCopy[2]);
        return FALSE;
    case UM_CNS_58:
        if (pMain)
            pMain->UpdatePowerOffWarning(pCopy);
        return TRUE;
    }
    return FALSE;
}

void ProcNotif::OnServiceIndication(WPARAM wParam, LPARAM lParam)
{
    INotifMainWindow* pMain = m_pMainWnd;
    if (!pMain)
        return;
    INotifConnMgr* pMgr = ConnMgr();
    // Only 2 counts as in service; 0, 1 and other values store FALSE. The value is stored before
    // the main window refreshes, so a refresh that reads the manager finds the new state.
    if (pMgr)
        pMgr->SetInService(wParam == 2);
    pMain->UpdateRssi();
    pMain->RepaintStatus();
    Log("In Service (%i)", MEDIUM, __LINE__, static_cast<int>(wParam));
    // A value such as 1 does neither of these steps. The disconnect is posted to the manager's
    // window, so it runs after this handler has returned. The clock is set only when service is
    // present and lParam is nonzero.
    if (wParam == 0) {
        // Without service the dial-up link is dead: the manager forces it down.
        if (pMgr)
            ::PostMessageA(pMgr->GetWindow(), UM_MGR_FORCE_RAS_DISCONNECT, 0, lParam);
    } else if (wParam == 2 && lParam != 0) {
        pMain->SetTimeFromNetwork();
    }
}

void ProcNotif::PlayAlertWhenChanged(int nOld, int nNew)
{
    // Callers must read the old value before storing the new one, or the two are equal and the
    // sound never plays. SND_ASYNC lets the call return while the sound is still playing.
    if (nOld != nNew && g_pAppData->m_prefs.m_user.m_nServiceAlert != 0)
        CUtility::PlaySoundFile("ding.wav", 0, SND_FILENAME | SND_ASYNC, 0, 0);
}

void ProcNotif::OnRoaming(WPARAM wParam)
{
    int nRoaming = static_cast<int>(wParam);
    Log("Roaming (%i)", MEDIUM, __LINE__, nRoaming);
    INotifMainWindow* pMain = m_pMainWnd;
    if (!pMain)
        return;
    if (INotifConnMgr* pMgr = ConnMgr()) {
        // The comparison has to come before SetRoaming, which replaces the old value.
        PlayAlertWhenChanged(pMgr->GetRoaming(), nRoaming);
        pMgr->SetRoaming(nRoaming);
    }
    pMain->UpdateRoaming();
}

void ProcNotif::OnPrev(WPARAM wParam)
{
    int nPrev = static_cast<int>(wParam);
    Log("CNS_PREV (%i)", MEDIUM, __LINE__, nPrev);
    // Unlike OnRoaming, this updates the manager even when there is no main window.
    if (INotifConnMgr* pMgr = ConnMgr()) {
        PlayAlertWhenChanged(pMgr->GetPrevRevision(), nPrev);
        pMgr->SetPrev(nPrev);
    }
    if (INotifMainWindow* pMain = m_pMainWnd)
        pMain->Update1xIndicator();
}

void ProcNotif::OnModemReset()
{
    Log("VYX_NOTIFY_Reset", HIGH, __LINE__);
    INotifMainWindow* pMain = m_pMainWnd;
    // A reset is acted on only while the main window says its initialisation is pending; at any
    // other time it is logged as discarded.
    if (pMain && pMain->IsDunInitPending())
        pMain->ReadModemState(0);
    else
        Log("VYX_NOTIFY_Reset discarded", HIGH, __LINE__);
}

void ProcNotif::OnFlashBurn(WPARAM wParam)
{
    Log("FlashBurn Sector %u", HIGH, __LINE__, static_cast<int>(wParam));
    CAppData* pAppData = g_pAppData;
    // The count goes on during shut-down, so the program's data is tested for NULL. wParam is
    // unsigned, so this one comparison bounds the index: 5 is the last sector counted, 6 is
    // dropped.
    if (wParam >= kFlashSectors || !pAppData)
        return;
    ++pAppData->m_prefs.m_flashBurnCount[wParam];
    // Saved at once on every burn, not left for the exit.
    pAppData->m_prefs.SaveStats();
}

void ProcNotif::OnExcessSpcFailures(WPARAM wParam)
{
    INotifMainWindow* pMain = m_pMainWnd;
    if (pMain)
        pMain->CloseModemSession();
    // The close waits with the window answering: the exit may have run and
    // taken the main window's host with it.
    if (IsShuttingDown())
        return;
    CString strDevice;
    // Without product information the device word stays empty, and the Replace below simply
    // removes the placeholder.
    if (g_pAppData->m_pProductInfo)
        strDevice = g_pAppData->m_pProductInfo->GetDeviceWord(FALSE);
    // The device word goes in as text: the string is never a format.
    CString strText;
    if (wParam == 0) {
        Log("UM_CNS_EXCESS_SPC_FAILURES: modem reset", HIGH, __LINE__);
        strText.LoadString(IDS_SPC_MODEM_RESET);
    } else if (wParam == 1) {
        Log("UM_CNS_EXCESS_SPC_FAILURES: modem frozen", HIGH, __LINE__);
        strText.LoadString(IDS_SPC_MODEM_FROZEN);
    }
    strText.Replace("%s", strDevice);
    if (pMain)
        pMain->ShowMessageBox(strText, "", MB_ICONERROR);
}

void ProcNotif::OnZjConnect(DWORD dwStatus)
{
    // Indexed by status minus 2, so the order must follow the modem's status numbers: status 2
    // gives the general failure, status 4 takes index 2, no packet service. Inserting a text in
    // the middle shifts all that follow.
    static const UINT kStatusTexts[] = {IDS_ZJ_GENERAL_FAILURE, IDS_NO_SERVICE, IDS_ZJ_NO_PACKET_SERVICE,
                                        IDS_ZJ_NO_PROFILE, IDS_ZJ_SERVICE_BARRED, IDS_ZJ_INVALID_SERVICE_TYPE,
                                        IDS_ZJ_MODEM_BUSY, IDS_ZJ_INVALID_PROFILE};
    const DWORD kFirstFailure = 2;
    // Follows the table's length: 2 + 8 - 1 = 9, so status 9 is the last with a text. A higher
    // status still resets the data pane and ends auto-connect but shows no message.
    const DWORD kLastFailure = kFirstFailure + sizeof kStatusTexts / sizeof kStatusTexts[0] - 1;
    INotifMainWindow* pMain = m_pMainWnd;
    INotifConnMgr* pMgr = ConnMgr();

    Log("ZJConnect: %u", HIGH, __LINE__, static_cast<int>(dwStatus));
    if (pMain)
        pMain->EndZjConnecting();
    // In network device mode a cancel by the user is ignored and the modem's own status stands.
    // Otherwise a cancel overrides it, even when the modem reports success.
    if (IsNetworkDeviceMode(SwitchMode())) {
        Log("NDIS/LAN: do NOT allow the user to cancel the data connection while Validatingrofile", HIGH,
            __LINE__, 0, 0, 0, kZjSource);
    } else if (m_bCancelDuringValidation == 1) {
        Log("user cancelled during ValidatingProfile state", HIGH, __LINE__, 0, 0, 0, kZjSource);
        // A cancelled success thus takes the failure path: status 0 becomes 2, the data pane is
        // reset, the general failure text is shown and the pending data call is not started.
        dwStatus = kFirstFailure;
    }
    // Tested after the cancel has been applied, so a cancelled connection resets the pane as well.
    if (dwStatus > 1 && pMain)
        pMain->UpdateDataPane(0, TRUE, FALSE);

    if (dwStatus <= 1) {
        DWORD dwState = 0;
        VYX_RCODE rc = VyxGetCallConnectionState(&dwState, ModemTimeout());
        BOOL bDialUp = TRUE;
        if (rc == VYX_RC_OK) {
            Log("VyxGetCallConnectionState %i", HIGH, __LINE__, static_cast<int>(dwState), 0, 0, kZjStateSource);
            // The two tests are independent. A state of 0x4010 sets dormant and, as 0x4010 & 0x50
            // is 0x10, counts as dial-up; 0x4000 alone sets dormant but leaves the connected flag
            // and the data calls untouched.
            if ((dwState & kDormantBit) && pMgr)
                pMgr->SetDormant(TRUE);
            bDialUp = (dwState & kDialUpBits) != 0;
        } else {
            // Taken as a connected call.
            Log("VyxGetCallConnectionState() FAILED #%i", ERR, __LINE__, static_cast<int>(rc));
        }
        if (bDialUp && pMgr) {
            pMgr->SetZjConnected(TRUE);
            INotifDataCalls* pCalls = m_pDataCalls;
            // A kept request is started only outside network device mode, and the mode is asked
            // for again here. With no kept entry, or in network device mode, the data calls are
            // only brought into step with the connection.
            if (!m_strPendingEntry.IsEmpty() && !IsNetworkDeviceMode(SwitchMode())) {
                if (pMain)
                    pMain->ClearTimedMessage(TRUE);
                // The first-pass flag is off just for the length of DataCall_Start and is set
                // again afterwards, but only if the manager still exists by then.
                pMgr->SetZjFirstPass(FALSE);
                if (pCalls)
                    pCalls->DataCall_Start(m_strPendingEntry, m_strPendingNumber, m_bPendingUser, m_bPendingForce);
                // Its questions can end the program, which deletes the
                // manager and this pump.
                if (IsShuttingDown())
                    return;
                pMgr->SetZjFirstPass(TRUE);
            } else if (pCalls) {
                pCalls->SyncZJNDISDataConnection();
            }
        }
    } else if (dwStatus <= kLastFailure && pMain) {
        CString strText;
        strText.LoadString(kStatusTexts[dwStatus - kFirstFailure]);
        pMain->ShowTimedMessage(strText, 0, kZjMessageMs);
    }
    // Posted by the pump with lParam 0: every status ends auto-connect.
    if (pMgr)
        pMgr->EnableAutoConnect(FALSE);
}

// HandleStatus calls this only after finding a manager, which is why the result of ConnMgr isn't
// tested here. A nonzero wParam is a failed disconnect as far as the flag goes: it is logged and
// changes nothing.
void ProcNotif::OnZjRadioDisconnect(WPARAM wParam, LPARAM lParam)
{
    Log("ZJRadioDisc rc=%i ver=%i", HIGH, __LINE__, static_cast<int>(wParam), static_cast<int>(lParam));
    if (wParam == 0)
        ConnMgr()->SetZjRadioDisconnected(TRUE);
}

LRESULT ProcNotif::OnCompressionStatus(WPARAM wParam, LPARAM lParam)
{
    Log("Macara type=%ld,mode=%ld,on=%ld", HIGH, __LINE__, LOWORD(wParam), HIWORD(wParam), HIWORD(lParam));
    // True when the high word of lParam is nonzero: 0x10000 means on, 0xFFFF means off. The cast
    // to DWORD matters because LPARAM is signed; without it a value with the top bit set would
    // compare as negative and read as off.
    if (INotifConnMgr* pMgr = ConnMgr())
        pMgr->SetCompressionOn(static_cast<DWORD>(lParam) >= 0x10000);
    if (INotifMainWindow* pMain = m_pMainWnd)
        pMain->UpdateCompression();
    return 0;
}
