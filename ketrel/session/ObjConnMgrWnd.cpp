// The connection manager's window: the hidden child of the main window
// that receives the tick, the modem's call reports that are the manager's
// own, the hang-up worker's end and the dial-up progress of a data call.
// Winsock's header must come before the Windows header.
#include <winsock2.h>

#include "ObjConnMgr.h"

#include "CallNotifMessages.h"
#include "CallNotifPoster.h"
#include "ConnMgrMessages.h"
#include "DunLayer.h"
#include "IConnMgrHost.h"
#include "IDunLayer.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ObjConnVoice.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))
#define LOG2(text, level, value1, value2) \
    CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value1), (int)(value2))

// Call-state bits of a dial-up data call on the 1x and the QNC profile.
static const DWORD kCallStateRas1x = 0x40;
static const DWORD kCallStateRasQnc = 0x10;
// Where the data-optimisation listener waits for its one byte.
static const USHORT kDataOptimizerPort = 8008;

namespace {

struct PppPhaseRow {
    int nPhase;
    LPCSTR lpszLog;
};

const PppPhaseRow kPppPhases[] = {
    {4, "NDIS PPP: LCP Started"},
    {5, "NDIS PPP: Authenticating"},
    {7, "NDIS PPP: IPCP Started"},
    {8, "NDIS PPP: Ready & Running"},
};

const int kPppAuthenticating = 5;
const int kPppRunning = 8;
const int kPppEnded = 9;

}  // namespace

BOOL CObjConnMgr::CreateWnd(CWnd* pParent)
{
    if (!pParent || !CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), pParent, kWindowId))
        return FALSE;
    // The hang-up worker reports to this window.
    DunSetManagerWindow(GetSafeHwnd());
    return TRUE;
}

LRESULT CObjConnMgr::OnTick(WPARAM, LPARAM)
{
    if (!IsShuttingDown())
        ConnPeriodicCheck();
    return 1;
}

LRESULT CObjConnMgr::OnDunDisconnectDone(WPARAM wParam, LPARAM)
{
    if (IsShuttingDown())
        return 1;
    LOG("VYXDUN Disconnected confirmation received", 2);
    // The worker gave up on a link that would not go; the call is over for
    // the user all the same, and the log says so.
    if ((int)wParam == kDunErrTimeout)
        LOG("VYXDUN hang-up timed out", 3);
    // Nothing was there to hang up and no dial is up: nothing is busy.
    if ((int)wParam == kDunErrNotInit && !(m_dwHangupMask & HangupRasUp))
        m_bRasBusy = 0;
    ConfirmHangup(HangupRasDown);
    return 1;
}

LRESULT CObjConnMgr::OnForceRasDisconnect(WPARAM wParam, LPARAM)
{
    DWORD dwCallState = m_dwCallState;
    if (wParam != 0 || m_nState != StateInUse || m_nCallKind != KindRasPacket ||
        (dwCallState & (kCallStateRas1x | kCallStateRasQnc)))
        return 1;
    LOG("Force RAS disconnect!", 2);
    if (m_pDun)
        m_pDun->StartRasDisconnect();
    return 1;
}

LRESULT CObjConnMgr::OnByteCounter(WPARAM wParam, LPARAM lParam)
{
    if (IsShuttingDown())
        return 1;
    LOG2("Byte Counter Rx: %d Tx: %d", 2, wParam, lParam);
    ResetIdleTimer();
    if (m_nState != StateInUse)
        return 1;
    if (m_nCallKind == KindPacket && m_pPacket)
        m_pPacket->SetByteCounts((DWORD)wParam, (DWORD)lParam);
    else if (m_nCallKind == KindRasPacket && m_pRasPacket)
        m_pRasPacket->SetByteCounts((DWORD)wParam, (DWORD)lParam);
    return 1;
}

LRESULT CObjConnMgr::OnCallError(WPARAM wParam, LPARAM lParam)
{
    if (!IsShuttingDown())
        CUtility::LogMessage("Call Error (%i/%i/%i)!", kLogSource, 2, __LINE__, LOWORD(wParam), HIWORD(wParam),
                             (int)lParam);
    return 1;
}

LRESULT CObjConnMgr::OnCallDormant(WPARAM wParam, LPARAM lParam)
{
    if (IsShuttingDown())
        return 1;
    m_bDormant = 1;
    LOG2("CNS_CALL_DORMANT (%i, Err:%i)", 2, wParam, lParam);
    return 1;
}

LRESULT CObjConnMgr::OnPppState(WPARAM wParam, LPARAM lParam)
{
    CString strPhaseText = CCallNotifPoster::TakeText((UINT_PTR)lParam);
    int nPhase = (int)wParam;
    if (m_pPacket)
        m_pPacket->m_nPppPhase = nPhase;
    if (nPhase == kPppEnded) {
        // The driver's text comes from outside: it is logged as text.
        LOG("NDIS PPP: Ended - " + strPhaseText, 2);
        return 1;
    }
    const PppPhaseRow* pRow = NULL;
    for (const PppPhaseRow& row : kPppPhases) {
        if (row.nPhase == nPhase)
            pRow = &row;
    }
    if (!pRow) {
        CString strLog;
        strLog.Format("NDIS PPP: Unknown(0x%X)", nPhase);
        LOG(strLog, 2);
        return 1;
    }
    LOG(pRow->lpszLog, 2);
    if (!m_pPacket)
        return 1;
    if (nPhase == kPppAuthenticating) {
        m_pPacket->m_bPppPhaseFlag = 1;
        m_pPacket->SetStatusText(LoadTextOf(IDS_RAS_AUTHENTICATING));
    } else if (nPhase == kPppRunning) {
        // The modem's link runs: a call the modem originated for us is
        // connected from here on (its address, idle time and call-log
        // entry count from this moment).
        if (m_pPacket->m_nState == 3)
            m_pPacket->SetState(4);
        m_pPacket->m_bPppPhaseFlag = 0;
        m_pPacket->SetStatusText(m_pPacket->m_bIpObtained ? CString() : LoadTextOf(IDS_CONNECTING_INTERNET));
        if (GetHost().IsIotaSessionActive())
            GetHost().SetIotaSessionConnected();
    }
    return 1;
}

LRESULT CObjConnMgr::OnOtasp(WPARAM wParam, LPARAM lParam)
{
    CString strText = FormatOtaspStatus(wParam, lParam);
    if (m_pVoice && m_pVoice->m_bNotLogged && !strText.IsEmpty()) {
        m_pVoice->PushStatusLine(strText);
        if (HWND hDisplay = GetHost().GetStatusDisplayWnd())
            ::PostMessage(hDisplay, UM_STATECHANGED, 0, 0);
        m_strKeypad.Empty();
    }
    LOG2("OTASP(%i, %i)-", 2, wParam, lParam);
    return 1;
}

LRESULT CObjConnMgr::OnIotaStatus(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CObjConnMgr::OnRasDialingState(WPARAM wParam, LPARAM lParam)
{
    OnRasDialEvent(wParam, lParam);
    return 1;
}

LRESULT CObjConnMgr::OnRasError(WPARAM, LPARAM lParam)
{
    if (IsShuttingDown())
        return 1;
    m_bIgnoreRasEvents = 1;
    CString strText = LoadTextOf(RasErrorToStringId((DWORD)lParam));
    if (strText.IsEmpty())
        strText = LoadTextOf(IDS_RAS_ERROR_GENERIC);
    LOG("RAS: " + strText, 3);
    if (m_pRasPacket && (m_pRasPacket->m_nState == 3 || m_pRasPacket->m_nState == 4))
        DataCall_End(strText, FALSE);
    // Reports RAS still sends for the dial just ended stay ignored until
    // the next dial starts (StartRasDataCall clears the flag).
    return 1;
}

LRESULT CObjConnMgr::OnRasDialling(WPARAM, LPARAM)
{
    if (IsShuttingDown())
        return 1;
    if (m_nCallKind != KindRasPacket || m_nState != StateInUse || !m_pRasPacket) {
        LOG("RASCS_DIALLING discarded", 2);
        return 1;
    }
    LOG("RASCS_DIALLING", 2);
    if (!GetHost().IsIotaSessionActive())
        GetHost().UpdateDataPane(1, TRUE, FALSE);
    m_pRasPacket->SetState(3);
    SetConnState(StateInUse, KindRasPacket, m_pRasPacket);
    return 1;
}

LRESULT CObjConnMgr::OnRasConnected(WPARAM, LPARAM)
{
    if (IsShuttingDown())
        return 1;
    LOG("RASCS_CONNECTED", 2);
    SetSwitchMode(2);
    // The switch waits for the modem with the window answering; a call
    // that ended meanwhile is not connected afterwards, and an exit
    // meanwhile has deleted this object.
    if (IsShuttingDown())
        return 1;
    if (!m_pRasPacket || m_pRasPacket->m_nState != 3) {
        LOG("RASCS_CONNECTED for a call no longer dialling", 2);
        return 1;
    }
    ResetIdleTimer();
    IConnMgrHost& host = GetHost();
    const PriValues* pPri = g_pAppData ? &g_pAppData->m_prefs.m_pri : NULL;
    if (m_pRasPacket && pPri) {
        DWORD dwCallState = m_dwCallState;
        // The modem put the call up on QNC in place of 1x.
        if (m_pRasPacket->m_strEntry.CompareNoCase(pPri->m_str1xEntryName) == 0 &&
            (dwCallState & kCallStateRasQnc) && !(dwCallState & kCallStateRas1x)) {
            m_pRasPacket->Start(pPri->m_strQncEntryName, "", 1);
            m_pRasPacket->SetState(3);
            // The signal panel is reached through the status display's refresh.
            if (HWND hDisplay = host.GetStatusDisplayWnd())
                ::PostMessage(hDisplay, UM_STATECHANGED, 0, 0);
            CString strText;
            strText.Format(LoadTextOf(IDS_QNC_FALLBACK_FMT), (LPCSTR)pPri->m_str1xConnectoid,
                           (LPCSTR)pPri->m_strQncConnectoid);
            host.ShowTimedMessage(strText, 0, 5000);
        }
    }
    if (m_pRasPacket)
        m_pRasPacket->SetState(4);
    NotifyDataOptimizer();
    if (!host.IsIotaSessionActive()) {
        host.UpdateDataPane(2, TRUE, FALSE);
    } else {
        host.SetIotaSessionConnected();
        if (pPri && pPri->m_nCarrierId == 2)
            host.RestoreIotaActiveProfile();
    }
    m_nRequestedKind = KindNone;
    return 1;
}

LRESULT CObjConnMgr::OnRasDisconnected(WPARAM, LPARAM)
{
    if (IsShuttingDown())
        return 1;
    LOG("RASCS_DISCONNECTED", 2);
    GetHost().ResetHeartbeat();
    RestoreSwitchMode();
    if (IsShuttingDown())
        return 1;
    ResetIdleTimer();
    if (m_pDun)
        m_pDun->StartRasDisconnect();
    return 1;
}

LRESULT CObjConnMgr::OnRasStatus(WPARAM wParam, LPARAM lParam)
{
    if (IsShuttingDown())
        return 1;
    if (wParam != 0) {
        CString strText = LoadTextOf((UINT)wParam);
        if (m_pRasPacket)
            m_pRasPacket->SetStatusText(strText);
        LOG(strText, 2);
    }
    if (lParam == 1) {
        m_bAuthenticating = 1;
        if (!GetHost().IsIotaSessionActive())
            GetHost().EnableConnect(FALSE);
    } else {
        m_bAuthenticating = 0;
    }
    return 1;
}

void CObjConnMgr::NotifyDataOptimizer()
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bDataOptimizer)
        return;
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 0), &wsa) != 0)
        return;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s != INVALID_SOCKET) {
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(kDataOptimizerPort);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const char byte = 1;
        if (sendto(s, &byte, 1, 0, (const sockaddr*)&to, sizeof to) != 1)
            LOG1("Data optimizer notice failed (%i)", 3, WSAGetLastError());
        closesocket(s);
    }
    WSACleanup();
}
