// Auto-connect, the warnings before a call may cost more, the vehicle
// modem's switch mode and the end of every call at exit.
#include "ObjConnMgr.h"

#include "IConnMgrHost.h"
#include "IMipStore.h"
#include "ObjConnIncoming.h"
#include "ProcNotif.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
// The value is cast to int, so the format text must hold exactly one %i.
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

// Attempts, one a second, for the modem to come back after a switch of mode.
static const int kSwitchReadyAttempts = 10;
// A modem that never becomes ready costs ten of these pauses, ten seconds in all, on top of the
// time its ten readiness queries take.
static const DWORD kSwitchReadyPauseMs = 1000;
static const int kCarrier2 = 2;
static const int kCarrier5 = 5;

// Data calls ended by exit in this run: exit ends one at most once.
static int s_nExitDataCallEnds = 0;

// The idle timer restarts for both values. The setting is a flag and not a count: one TRUE call
// ends the hold, however many FALSE calls came before it.
void CObjConnMgr::EnableAutoConnect(BOOL bEnable)
{
    if (IsShuttingDown())
        return;
    ResetIdleTimer();
    m_bAutoConnectEnabled = (BYTE)(bEnable != FALSE);
}

void CObjConnMgr::EnableAutoConnectSession(BOOL bEnable)
{
    ResetIdleTimer();
    m_bAutoConnectSession = (BYTE)(bEnable != FALSE);
    // Turning the session off also clears the cached credentials, so they do not outlive the
    // session they were kept for.
    if (!bEnable)
        m_cachedPwd.Clear();
}

// The tests run from the general to the carrier's own, and the first that fails writes its reason
// to the log. TRUE means that a start was attempted, not that the call came up: the result of
// DataCall_Start is not passed on.
BOOL CObjConnMgr::TryAutoConnect()
{
    if (!g_pAppData)
        return FALSE;
    CAppData& app = *g_pAppData;
    const PriValues& pri = app.m_prefs.m_pri;
    IConnMgrHost& host = GetHost();
    BOOL bRinging = m_pIncoming && m_pIncoming->IsRinging();
    // One failing condition is enough to refuse. A delay of -1 stands for no auto-connect, and the
    // user's choice is compared as the text "TRUE", case included. m_bDataEnded is set by
    // OnCallDisconnected, so an ended call is not redialled at once; a ringing call, a call in
    // progress or waiting keypad digits also hold the start back.
    BOOL bReady = app.m_prefs.GetAutoConnectDelay() != -1 && app.m_prefs.m_user.m_strAutoConnect == "TRUE" &&
                  pri.m_bAutoConnectAllowed && host.IsStartupDone() && m_bAutoConnectEnabled &&
                  m_bAutoConnectSession && m_bInService && m_bActivated && m_nDunSetupState != 0 &&
                  m_strKeypad.IsEmpty() && !IsCallActive() && !bRinging && !m_bModemLocked && !m_bPowerSave &&
                  !m_bDataEnded && !m_bE911Mode && !IsShuttingDown() && !app.m_bExiting;
    if (!bReady) {
        LOG("AutoConn exit - not ready", 0);
        return FALSE;
    }
    // Roaming values 1 and 2 refuse the start for this carrier only; other carriers, and other
    // values, go on to the next test.
    if ((m_nRoaming == 1 || m_nRoaming == 2) && pri.m_nCarrierId == kCarrier2) {
        LOG("AutoConn exit - roaming", 0);
        return FALSE;
    }
    if (!GetPrev()) {
        LOG("AutoConn exit - no 1x", 0);
        return FALSE;
    }
    if (pri.m_nCarrierId == kCarrier2) {
        BOOL bIotaPending = host.IsIotaPending();
        // Without data provisioning the profile counts as present and the host is not asked.
        BOOL bProfile = !pri.m_bDataProvisioning || host.CheckIotaProfile();
        if (!m_bNamValid || bIotaPending || !bProfile) {
            LOG1("AutoConn check - ValidNam %i", 0, m_bNamValid);
            LOG1("AutoConn check - IOTApend %i", 0, bIotaPending);
            LOG1("AutoConn check - NIIP %i", 0, bProfile);
            LOG("AutoConn exit - invalid nam or IOTA", 0);
            return FALSE;
        }
    }
    if (pri.m_bMobileIp && pri.m_bDataProvisioning) {
        MipAccount active;
        // With no store, no active profile, or an active profile whose wEnabled is not 1, nothing
        // is dialled.
        if (!m_pMip || !m_pMip->GetActiveProfile(active) || active.wEnabled != 1) {
            LOG("AutoConn exit - no active profile", 0);
            return FALSE;
        }
    }
    LOG("AutoConnecting", 2);
    ResetIdleTimer();
    // Set before the start because ConfirmDataCharges reads it: an automatic call whose charges
    // were already confirmed is not asked about again.
    m_bAutoConnected = 1;
    DataCall_Start(pri.m_str1xEntryName, "", FALSE, FALSE);
    return TRUE;
}

BOOL CObjConnMgr::ConfirmDataCharges()
{
    if (!g_pAppData)
        return TRUE;
    CPreferences& prefs = g_pAppData->m_prefs;
    const PriValues& pri = prefs.m_pri;
    // Only the value 1 asks for this warning, while the roaming and voice warnings below appear
    // for any value but 0.
    if (prefs.m_user.m_nWarnQncUse != 1 || !pri.m_bDataWarnQnc)
        return TRUE;
    if (m_bAutoConnected && m_cachedPwd.m_bChargesConfirmed)
        return TRUE;
    CString strText;
    if (pri.m_nCarrierId == kCarrier5 && pri.m_bTextBranding)
        strText.Format(LoadTextOf(IDS_DATA_CHARGES_BRANDED_FMT), (LPCSTR)pri.m_strQncConnectoid,
                       (LPCSTR)pri.m_str1xConnectoid);
    else
        strText.Format(LoadTextOf(IDS_DATA_CHARGES_FMT), (LPCSTR)pri.m_strQncConnectoid);
    // The preference goes by address, so the box can change the user's choice for later calls.
    return AskWarning(strText, &prefs.m_user.m_nWarnQncUse);
}

BOOL CObjConnMgr::ConfirmRoamingCall()
{
    if (!g_pAppData)
        return TRUE;
    CPreferences& prefs = g_pAppData->m_prefs;
    // Roaming value 0 needs no warning; any other value does, once the carrier's and the user's
    // settings both ask for it.
    if (!prefs.m_pri.m_bCallGuard || prefs.m_user.m_nCallGuard == 0 || m_nRoaming == 0)
        return TRUE;
    CUtility::PlayDing();
    return AskWarning(LoadTextOf(IDS_ROAMING_RATE), &prefs.m_user.m_nCallGuard);
}

BOOL CObjConnMgr::ConfirmVoiceCall()
{
    if (!g_pAppData)
        return TRUE;
    CPreferences& prefs = g_pAppData->m_prefs;
    if (!prefs.m_pri.m_bVoiceWarning || prefs.m_user.m_nWarnVoiceUse == 0)
        return TRUE;
    return AskWarning(LoadTextOf(IDS_VOICE_CHARGES), &prefs.m_user.m_nWarnVoiceUse);
}

// The boxes run loops of their own, in which the user can end the program:
// after one, this object is touched only when the exit has not run.
BOOL CObjConnMgr::AskWarning(LPCSTR lpszText, int* pnShowPref)
{
    // TryAutoConnect tests this flag, so no automatic call can begin from the loop the box runs.
    EnableAutoConnect(FALSE);
    BOOL bGoOn = GetHost().ConfirmWarning(IDS_WARNING, IDS_ATTENTION, lpszText, pnShowPref);
    if (IsShuttingDown())
        return FALSE;
    EnableAutoConnect(TRUE);
    return bGoOn;
}

void CObjConnMgr::TellUser(LPCSTR lpszText)
{
    EnableAutoConnect(FALSE);
    GetHost().ShowMessageBox(lpszText);
    if (IsShuttingDown())
        return;
    EnableAutoConnect(TRUE);
}

int CObjConnMgr::ReadSwitchMode()
{
    DWORD dwMode = 2;
    // The default is set again on failure, so whatever the query left in the variable is not used.
    if (VyxGetSwitchMode(&dwMode) != VYX_RC_OK)
        dwMode = 2;
    return (int)dwMode;
}

// The modem is asked before each pause, so one that is ready at once costs no wait. TRUE is also
// returned when the program is shutting down, so the caller must test for that before it takes
// TRUE to mean ready.
BOOL CObjConnMgr::WaitModemReady()
{
    for (int i = 0; i < kSwitchReadyAttempts; i++) {
        if (VyxIsModemReady(CUtility::GetModemTimeout()) == VYX_RC_OK)
            return TRUE;
        LOG("Waiting for modem to be ready ...", 3);
        // The window keeps answering while the modem switches.
        CUtility::WaitPumpingMessages(kSwitchReadyPauseMs);
        if (IsShuttingDown())
            return TRUE;
    }
    LOG("Modem not ready after switching mode", 3);
    return FALSE;
}

BOOL CObjConnMgr::SetSwitchMode(int nMode)
{
    VYX_RCODE rc = VyxSwitchMode((DWORD)nMode);
    CUtility::LogMessage("SwitchMode(%i), rc = %i", kLogSource, 1, __LINE__, nMode, (int)rc);
    if (rc != VYX_RC_OK) {
        CUtility::LogMessage("SwitchMode(%i) FAILED! %i", kLogSource, 3, __LINE__, nMode, (int)rc);
        return FALSE;
    }
    // Recorded only after the switch succeeded; a refused switch leaves the old mode in place.
    m_nSwitchMode = nMode;
    // Mode 0 finishes here, without waiting for the modem to come back.
    if (nMode == 0) {
        GetHost().SetSwitchFlag(TRUE);
        GetHost().UpdateMenus();
        return TRUE;
    }
    BOOL bReady = WaitModemReady();
    // The host, and this object, may have gone with the exit meanwhile.
    if (IsShuttingDown())
        return TRUE;
    IConnMgrHost& host = GetHost();
    host.SetSwitchFlag(FALSE);
    // The pump's notifications are switched on even if the modem did not become ready in time;
    // only the return value tells the caller about that.
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->EnableZjNotifications(TRUE);
    host.UpdateMenus();
    return bReady;
}

void CObjConnMgr::RestoreSwitchMode()
{
    SetSwitchMode(m_nSavedSwitchMode);
}

// The exit flag is set first, even with no call up, because TryAutoConnect refuses to start once
// it is set. A call of KindCall is left as it is.
void CObjConnMgr::EndAllAndExit()
{
    LOG("IN: EndAllAndExit()", 1);
    if (g_pAppData)
        g_pAppData->m_bExiting = 1;
    if (m_nState != StateInUse)
        return;
    switch (m_nCallKind) {
    case KindPacket:
    case KindRasPacket:
        // A voice call over a dormant data call is ended first, while the data call beneath it is
        // still in progress.
        if (m_bDormant && m_bVoiceOverDormant)
            VoiceCall_End();
        LOG1("iDataCallEnd %i", 1, s_nExitDataCallEnds);
        if (s_nExitDataCallEnds == 0) {
            DataCall_End("", FALSE);
            s_nExitDataCallEnds++;
        }
        break;
    case KindVoice:
        VoiceCall_End();
        break;
    default:
        break;
    }
}
