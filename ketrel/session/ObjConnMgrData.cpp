// The start and end of a data call: the checks and warnings before it, and
// the three ways it goes (the vehicle modem connecting itself, the modem
// originating the call, or dial-up networking).
#include "ObjConnMgr.h"

#include "DataCallRoute.h"
#include "DunLayer.h"
#include "IConnMgrHost.h"
#include "IDunLayer.h"
#include "MsBindings.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ProcNotif.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

// Both macros pass the line they are used on. LOG1 casts its value to int, so its text needs
// exactly one integer placeholder such as %i.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

static const int kCarrier2 = 2;
// The code the log gives a call the modem would not originate.
static const int kOriginationFailed = 5;
// The vehicle modem's request block.
static const DWORD kZjConnectSize = 12;

// The shared way out for a start that was declined or failed. It clears the requested kind, so
// that DataCall_End does not take the call for a pending modem call, and returns FALSE so callers
// can return its result directly. It writes members, so after a message box callers test
// IsShuttingDown first.
BOOL CObjConnMgr::FailDataCallStart()
{
    m_nRequestedKind = KindNone;
    GetHost().UpdateDataPane(0, TRUE, FALSE);
    EnableAutoConnectSession(FALSE);
    return FALSE;
}

// Runs the checks in order, picks a way with CDataCallRoute and starts it. TRUE means the call was
// started, not that it is connected. FALSE also covers a call that was deferred or replaced by an
// IOTA session, so it does not always mean an error.
BOOL CObjConnMgr::DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber, BYTE bUser, BYTE bForce)
{
    if (!g_pAppData)
        return FALSE;
    CString strEntry(lpszEntry ? lpszEntry : "");
    CString strNumber(lpszNumber ? lpszNumber : "");
    CPreferences& prefs = g_pAppData->m_prefs;
    const PriValues& pri = prefs.m_pri;
    IConnMgrHost& host = GetHost();
    BOOL bIota = host.IsIotaSessionActive();
    LOG1("DataCall_Start(user?%i)", 1, bUser);

    // On the vehicle modem's first pass none of the checks in the else branch run; control goes
    // straight to the password prompt and then to the choice of way.
    if (CDataCallRoute::IsVehicleFirstPass(ReadSwitchMode(), m_bZjFirstPass)) {
        LOG("ZJVesta: skip directly to the pwd prompt...", 1);
    } else {
        // Both comparisons are case-sensitive, unlike the CompareNoCase tests further down. A
        // delay of -1 leaves m_bAutoConnected as it was; once set, that mark lets later steps skip
        // questions whose answer is already held in m_cachedPwd.
        if (bUser && prefs.m_user.m_strAutoConnect == "TRUE" && strEntry == pri.m_str1xEntryName) {
            ResetIdleTimer();
            EnableAutoConnectSession(TRUE);
            if (prefs.GetAutoConnectDelay() != -1)
                m_bAutoConnected = 1;
        }
        // While an IOTA data call is busy nothing is dialled here: the 1x entry is refused if
        // CheckIotaProfile fails, and any other request is handed to the host with its entry and
        // number.
        if (!host.IsIotaDataCallBusy()) {
            host.FillConnectionList(strEntry);
        } else {
            if (!host.CheckIotaProfile() && strEntry.CompareNoCase(pri.m_str1xEntryName) == 0) {
                CUtility::LogMessage("-- we are already in an IOTA sesion", "DlgKetrel", 0, __LINE__);
                return FALSE;
            }
            CUtility::LogMessage("-- SetDataCallPending", "DlgKetrel", 0, __LINE__);
            host.DeferIotaDataCall(strEntry, strNumber);
            return FALSE;
        }
        // After each box below the user may have ended the program, which
        // deletes this object: it is left alone then.
        if (!CheckServiceAvailable())
            return FALSE;
        // Only a roaming value of exactly 1 is refused here. Other non-zero values pass on to the
        // call guard below, which asks the user instead. During an IOTA session the refusal shows
        // no box.
        if (pri.m_nCarrierId == kCarrier2) {
            if (m_nRoaming == 1 && !host.IsDebugSwitchOn()) {
                if (bIota)
                    return FALSE;
                TellUser(LoadTextOf(IDS_DATA_NOT_AVAILABLE));
                return FALSE;
            }
            // Provisioning takes the place of the requested call: IOTA is launched and this call
            // ends with FALSE. The !bIota test keeps a running session from launching another.
            if (pri.m_bDataProvisioning && strEntry.CompareNoCase(pri.m_str1xEntryName) == 0 &&
                !host.CheckIotaProfile() && !bIota) {
                host.LaunchIota();
                return FALSE;
            }
        }
        // The question is skipped only if the connection is automatic and roaming was confirmed
        // before. With m_bAutoConnected at 0 the user is asked again even when m_bRoamingConfirmed
        // is 1.
        if (pri.m_bCallGuard && prefs.m_user.m_nCallGuard != 0 && m_nRoaming != 0 &&
            !(m_bAutoConnected && m_cachedPwd.m_bRoamingConfirmed)) {
            if (!ConfirmRoamingCall()) {
                if (!IsShuttingDown())
                    EnableAutoConnectSession(FALSE);
                return FALSE;
            }
            m_cachedPwd.m_bRoamingConfirmed = 1;
        }
        if (!bIota)
            host.EnableConnect(FALSE);

        // Admit only decides; each case here carries out the result. Every outcome but AdmitGo
        // ends the start before m_nRequestedKind is touched.
        switch (CDataCallRoute::Admit(m_nState, m_nCallKind, bForce, IsCallActive())) {
        case CDataCallRoute::AdmitGo:
            break;
        case CDataCallRoute::AdmitNoSession:
            host.UpdateDataPane(0, FALSE, FALSE);
            m_bDataEnded = 1;
            return FALSE;
        case CDataCallRoute::AdmitRefused:
            host.UpdateDataPane(0, TRUE, FALSE);
            return FALSE;
        case CDataCallRoute::AdmitVoiceBusy:
            return FALSE;
        case CDataCallRoute::AdmitInUse: {
            CString strText;
            CString strWord = g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetDeviceWord(FALSE) : "";
            strText.Format(LoadTextOf(IDS_DEVICE_IN_USE_FMT), (LPCSTR)strWord);
            TellUser(strText);
            return FALSE;
        }
        }
        if (!ExitE911ModeIfNeeded(strEntry)) {
            if (!IsShuttingDown())
                host.UpdateDataPane(0, TRUE, FALSE);
            return FALSE;
        }
        // Dial-up is assumed until a way is chosen. StartModemCall changes this to KindPacket, and
        // FailDataCallStart resets it to KindNone.
        m_nRequestedKind = KindRasPacket;
        if (strEntry.CompareNoCase(pri.m_str1xEntryName) == 0) {
            if (!GetPrev()) {
                LOG("1x Service Unavailable", 1);
                if (bIota)
                    return FALSE;
                // The user may go on without 1x coverage. On a refusal IsShuttingDown is tested
                // first, because FailDataCallStart must not run on an object that was deleted
                // while the box was open.
                if (!AskWarning(LoadTextOf(IDS_NO_1X_COVERAGE), NULL))
                    return IsShuttingDown() ? FALSE : FailDataCallStart();
            }
            if (prefs.m_user.m_nWarn1xRttUse != 0 && !bIota && !(m_bAutoConnected && m_cachedPwd.m_bChargesConfirmed)) {
                CString strWarning = g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetDataWarningText() : "";
                if (!AskWarning(strWarning, &prefs.m_user.m_nWarn1xRttUse))
                    return IsShuttingDown() ? FALSE : FailDataCallStart();
                m_cachedPwd.m_bChargesConfirmed = 1;
            }
        }
    }

    // The Mobile IP session password of the 1x entry.
    if (strEntry.CompareNoCase(pri.m_str1xEntryName) == 0 && pri.m_bMobileIp && !bIota) {
        if (!m_bZjFirstPass) {
            LOG("Don't prompt for pwd again because this is second time we pass through DataCall_Start())", 1);
        } else {
            // Automatic connecting is off while the prompt is open. It is turned on again after
            // the shutdown test but before the answer is looked at, so a cancelled prompt restores
            // it too.
            EnableAutoConnect(FALSE);
            BOOL bGiven = host.AskMobileIpPassword(m_bAutoConnected);
            if (IsShuttingDown())
                return FALSE;
            EnableAutoConnect(TRUE);
            if (!bGiven)
                return FailDataCallStart();
        }
    }

    // The values are matched to the members by position, so their order must follow the
    // declaration of Request.
    CDataCallRoute::Request request = {strEntry, pri.m_str1xEntryName, pri.m_strQncEntryName, pri.m_nMethod1x,
                                       pri.m_nMethodQnc, pri.m_bTamselConnection, ReadSwitchMode(),
                                       m_bZjFirstPass != 0};
    switch (CDataCallRoute::Choose(request)) {
    case CDataCallRoute::WayVehicle:
        LOG("--Attempting ZJDataCall_Start", 1);
        // This way returns at once: it sets no connection state, starts no packet object and sets
        // no connect timer, unlike StartModemCall, which wraps the same request.
        return ZJDataCall_Start(strEntry, strNumber, bUser, bForce);
    case CDataCallRoute::Way1xModem:
        LOG("Attempting 1x via FIFO", 1);
        return StartModemCall(strEntry, strNumber, strEntry, TRUE, "Call Orig(1x) failed! (%i)");
    case CDataCallRoute::WayQncModem:
        if (!bIota && !ConfirmDataCharges())
            return IsShuttingDown() ? FALSE : FailDataCallStart();
        m_cachedPwd.m_bChargesConfirmed = 1;
        LOG("Attempting QNC via FIFO", 1);
        return StartModemCall(strEntry, strNumber, strEntry, FALSE, "Call Origination failed! (%i)");
    case CDataCallRoute::WayFifo:
        return StartModemCall(strEntry, strNumber, CDataCallRoute::FifoDisplayName(strEntry), FALSE,
                              "Call Origination failed! (%i)");
    case CDataCallRoute::Way1xDialUp:
        LOG("Attempting 1x via RAS/UART", 1);
        break;
    case CDataCallRoute::WayDialUp:
        // The bindings call sits inside the log statement, so removing the log line would also
        // remove the call. LOG1 uses its value once, so the call runs once.
        LOG1("VyxSetMSBindings rc: %i", 0, VyxSetMSBindings(strEntry, prefs.m_user.m_nDisableMsBindings == 0));
        if (!bIota && !ConfirmDataCharges())
            return IsShuttingDown() ? FALSE : FailDataCallStart();
        m_cachedPwd.m_bChargesConfirmed = 1;
        break;
    }

    // StartRasDataCall pumps messages and may open a password prompt, so the program can end
    // inside it. TRUE means that the dial was accepted; the link may still be coming up.
    if (!StartRasDataCall(strEntry, strNumber))
        return IsShuttingDown() ? FALSE : FailDataCallStart();
    host.ShowTimedMessage(LoadTextOf(IDS_OPENING_CONNECTION), 2, 0);
    if (!bIota)
        host.UpdateDataPane(1, TRUE, FALSE);
    if (m_pRasPacket)
        m_pRasPacket->SetState(3);
    SetConnState(StateInUse, KindRasPacket, m_pRasPacket);
    return TRUE;
}

// Sends the request to the modem, then puts the packet object in state 3, which OnTimer and
// DataCall_End read as still dialling. With bSetState FALSE the manager's state stays unchanged,
// and DataCall_End recognises the call by m_nRequestedKind and that packet state instead.
// lpszFailureLog needs one integer placeholder.
BOOL CObjConnMgr::StartModemCall(const CString& strEntry, const CString& strNumber, LPCSTR lpszShownName,
                                 BOOL bSetState, LPCSTR lpszFailureLog)
{
    m_nRequestedKind = KindPacket;
    if (!ZJDataCall_Start(strEntry, strNumber, TRUE, FALSE)) {
        GetHost().ShowTimedMessage(LoadTextOf(IDS_CALL_FAILED), 0, 5000);
        LOG1(lpszFailureLog, 3, kOriginationFailed);
        return FailDataCallStart();
    }
    if (m_pPacket) {
        m_pPacket->Start(lpszShownName);
        m_pPacket->SetState(3);
    }
    if (bSetState)
        SetConnState(StateInUse, KindPacket, m_pPacket);
    WatchModemCall();
    return TRUE;
}

// Turns the entry into a profile number and asks the modem to connect. The QNC entry gives 2 and
// the 1x entry 1; for others the number is parsed from the phone book entry, and the result is 0
// if that fails. A 1x call therefore sends {12, 1, 0}.
int CObjConnMgr::ZJDataCall_Start(CString strEntry, CString strNumber, BOOL bUser, BOOL bForce)
{
    LOG("Entering ZJDataCall_Start()", 2);
    const PriValues* pPri = g_pAppData ? &g_pAppData->m_prefs.m_pri : NULL;
    int nProfile = 0;
    if (pPri && strEntry == pPri->m_strQncEntryName) {
        nProfile = 2;
    } else if (pPri && strEntry == pPri->m_str1xEntryName) {
        nProfile = 1;
    } else {
        RASENTRY* pEntry = NULL;
        DWORD dwSize = 0;
        BOOL bCoded = DunReadModemEntry(strEntry, &pEntry, &dwSize) == kDunOk && pEntry &&
                      CUtility::ParseDialCode(pEntry->szLocalPhoneNumber, &nProfile);
        // The entry is freed after the parse, which reads the phone number inside it, and before
        // the return, so that a failed parse does not leak it.
        DunFreeEntry(pEntry);
        if (!bCoded)
            return 0;
    }

    VYX_ZJ_CONNECT request = {kZjConnectSize, (DWORD)nProfile, 0};
    VYX_RCODE rc = VyxZjConnect(request, CUtility::GetModemTimeout());
    IConnMgrHost& host = GetHost();
    if (rc != VYX_RC_OK) {
        LOG1("VyxZjConnect failed %i", 2, rc);
        host.ShowTimedMessage(LoadTextOf(IDS_ZJ_CONNECT_FAILED), 0, 2000);
        return 0;
    }
    EnableAutoConnect(FALSE);
    int nMode = ReadSwitchMode();
    if (nMode == 3 || nMode == 4) {
        host.UpdateDataPane(0, FALSE, FALSE);
        host.SetZjConnecting();
        host.UpdateMenus();
    } else {
        host.UpdateDataPane(1, TRUE, FALSE);
    }
    host.ShowTimedMessage(LoadTextOf(IDS_ZJ_VALIDATING), 2, 5000);
    // The request is kept in the notification object along with its flags. Clearing the cancel
    // mark matters because DataCall_End sets it on every call, and an old cancel would otherwise
    // still stand against this one.
    if (ProcNotif* pPump = g_pProcNotif) {
        pPump->m_strPendingEntry = strEntry;
        pPump->m_strPendingNumber = strNumber;
        pPump->m_bPendingUser = (BYTE)(bUser != FALSE);
        pPump->m_bPendingForce = (BYTE)(bForce != FALSE);
        pPump->m_bCancelDuringValidation = 0;
    }
    return 1;
}

// Neither argument is used. A failed disconnect is logged but still returns 1, and the callers go
// on with their own clean-up.
int CObjConnMgr::ZJDataCall_End(CString, int)
{
    VYX_RCODE rc = VyxZjDisconnect(CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK)
        LOG1("VyxZjDisconnect failed %i", 2, rc);
    return 1;
}

// Ends a modem call through the modem and anything else through a dial-up hang-up. The cancel mark
// is set before either. Only an end by the user clears the cached answers, so they survive other
// ends. strText is shown only on the dial-up path.
void CObjConnMgr::DataCall_End(CString strText, BOOL bUser)
{
    LOG1("DataCall_End (user?%i)", 1, bUser);
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->m_bCancelDuringValidation = 1;
    if (bUser)
        m_cachedPwd.Clear();
    IConnMgrHost& host = GetHost();
    BOOL bIota = host.IsIotaSessionActive();
    CString str1x = g_pAppData ? g_pAppData->m_prefs.m_pri.m_str1xEntryName : CString();

    // A call started with bSetState TRUE is in use from the start, so it counts here even while it
    // is still dialling; bModemPending covers those whose state was not set.
    BOOL bModemCall = m_nState == StateInUse && m_nCallKind == KindPacket;
    // A modem-originated call asked for but not reported connecting yet is
    // the modem's to end: there is no dial-up link to hang up.
    BOOL bModemPending = !bModemCall && m_nRequestedKind == KindPacket && m_pPacket && m_pPacket->m_nState == 3;
    if (bModemCall || bModemPending) {
        if (m_pPacket) {
            if (bUser && m_pPacket->m_strName == str1x) {
                ResetIdleTimer();
                EnableAutoConnectSession(FALSE);
            }
            // A user's end is never overwritten: if the mark is already 1, a later call with bUser
            // FALSE leaves it at 1.
            if (!m_pPacket->m_bEndedByUser)
                m_pPacket->m_bEndedByUser = (BYTE)(bUser != FALSE);
        }
        ZJDataCall_End(strText, 0);
        host.ShowTimedMessage(LoadTextOf(bIota ? IDS_IOTA_TERMINATING : IDS_DISCONNECTING), 2, 5000);
        if (bModemPending)
            EndUnconnectedModemCall();
        return;
    }

    if (m_pRasPacket) {
        if (bUser && m_pRasPacket->m_strEntry == str1x) {
            ResetIdleTimer();
            EnableAutoConnectSession(FALSE);
        }
        if (!m_pRasPacket->m_bEndedByUser)
            m_pRasPacket->m_bEndedByUser = (BYTE)(bUser != FALSE);
    }
    if (!bIota) {
        host.EnableConnect(FALSE);
        if (!strText.IsEmpty())
            host.ShowLargeMessage(strText, 1, 5000);
        else
            host.ShowTimedMessage(LoadTextOf(IDS_DISCONNECTING), 2, 5000);
    }
    if (m_pRasPacket)
        m_pRasPacket->m_bDisconnecting = 1;
    m_bRasBusy = 1;
    if (m_pDun)
        m_pDun->StartRasDisconnect();
}

void CObjConnMgr::ShowDataCallFailure(LPCSTR lpszText)
{
    GetHost().ShowTimedMessage(lpszText, 0, 5000);
    GetHost().UpdateDataPane(0, FALSE, FALSE);
    m_bDataEnded = 1;
}

// Starting the timer again under the same id replaces the running one, so a new call gets the full
// wait. Without a window no timer is set.
void CObjConnMgr::WatchModemCall()
{
    if (GetSafeHwnd())
        SetTimer(kModemConnectTimer, m_dwModemConnectWaitMs, NULL);
}

void CObjConnMgr::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kModemConnectTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, so it is stopped before anything else to make
    // this a single check.
    KillTimer(kModemConnectTimer);
    // Still dialling: the modem never reported the call connected.
    if (IsShuttingDown() || !m_pPacket || m_pPacket->m_nState != 3)
        return;
    LOG("Modem call did not connect in time", 3);
    ZJDataCall_End("", 0);
    EndUnconnectedModemCall();
    ShowDataCallFailure(LoadTextOf(IDS_CALL_FAILED));
    EnableAutoConnectSession(FALSE);
}

// Shared by a cancel and by the timeout. It stops the timer so that a cancelled call is not
// reported later as failed, and goes back to idle only if the current state belongs to a modem
// call, leaving another connection's state alone.
void CObjConnMgr::EndUnconnectedModemCall()
{
    KillTimer(kModemConnectTimer);
    if (m_pPacket)
        m_pPacket->End("", TRUE);
    if (m_nState == StateInUse && m_nCallKind == KindPacket)
        SetConnState(StateIdle, KindNone, NULL);
    m_nRequestedKind = KindNone;
    GetHost().UpdateDataPane(0, FALSE, FALSE);
    m_bDataEnded = 1;
}
