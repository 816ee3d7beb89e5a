// The connection manager's clock: on each tick of the main timer it rings
// the incoming call, gives the Connect button back after a data call,
// counts idle time for auto-connect, watches both sides of the call in
// progress (inactivity, a request left in the registry, the IP address of
// a modem-originated call), continues link dialing and completes an exit.
#include "ObjConnMgr.h"

#include "ConnMgrMessages.h"
#include "IConnMgrHost.h"
#include "IDunLayer.h"
#include "ObjConnCall.h"
#include "ObjConnIncoming.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ObjConnVoice.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

// Ticks before the Connect button comes back after a data call.
static const int kConnectWaitTicks = 3;
// The RAS liveness query and the dial-up adoption are spread over ticks.
static const int kRasCheckTicks = 20;
static const int kCallSyncTicks = 4;
// A dial-up dial younger than this is not asked about.
static const DWORD kRasDialSettleMs = 3000;
// The timed pause of link dialing.
static const DWORD kLinkPauseMs = 2000;
static const DWORD kLinkDoneMessageMs = 2000;
// A data connection this old starts a due software-update check.
static const DWORD kUpdateCheckAfterMs = 30000;

static const DWORD kRasConnected = 0x2000;
static const DWORD kStateDialUp1x = 0x40;
static const int kObjEnded = 2;
static const int kObjDialling = 3;
static const int kObjConnected = 4;
static const int kDataPane = 1;

namespace {

// The check's counters: one set per program run.
struct TickCounters {
    int nConnectWait = 0;
    int nIdleTicks = 0;
    int nRasCheck = 0;
    int nCallSync = 0;
};
TickCounters s_counters;

BOOL DormancyOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
}

void RetryCompression()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->RetryCompressionClient();
}

}  // namespace

void CObjConnMgr::ConnPeriodicCheck()
{
    if (!m_bInitialised)
        return;
    IConnMgrHost& host = GetHost();
    if (m_pIncoming)
        m_pIncoming->OnRingTick();
    if (IsShuttingDown())
        return;
    host.IotaTick();

    if (m_bDataEnded && !host.IsIotaSessionActive()) {
        if (s_counters.nConnectWait < kConnectWaitTicks) {
            s_counters.nConnectWait++;
            host.UpdateDataPane(0, FALSE, FALSE);
            LOG("-- Waiting to enable connect button.", 0);
        } else {
            if (m_nDunSetupState == 1) {
                LOG("-- Enable Connect button.", 0);
                host.UpdateDataPane(0, TRUE, FALSE);
            }
            s_counters.nConnectWait = 0;
            m_bDataEnded = 0;
        }
    }

    if (m_nState == StateIdle) {
        s_counters.nIdleTicks++;
        int nDelay = g_pAppData ? g_pAppData->m_prefs.GetAutoConnectDelay() : -1;
        if (s_counters.nIdleTicks / 2 >= nDelay) {
            s_counters.nIdleTicks = 0;
            TryAutoConnect();
            // Its questions run loops of their own, in which the user can
            // end the program: this object and the host are gone then.
            if (IsShuttingDown())
                return;
        }
    } else if (m_nState == StateInUse) {
        switch (m_nCallKind) {
        case KindVoice: CheckVoiceCall(); break;
        case KindRasPacket: CheckDialUpCall(); break;
        case KindPacket: CheckModemCall(); break;
        case KindCall: CheckGenericCall(); break;
        default: break;
        }
    }
    if (IsShuttingDown())
        return;
    CheckAutoUpdate();

    if (g_pAppData && g_pAppData->m_bExiting) {
        CUtility::LogMessage("PostMessage(UM_QUERYENDSESSION)", "DlgKetrel", 1, __LINE__);
        host.QueryEndSession();
    }
}

void CObjConnMgr::CheckVoiceCall()
{
    if (!m_pVoice)
        return;
    if (m_pVoice->m_nState == kObjEnded) {
        SetConnState(StateIdle, KindNone, NULL);
        return;
    }
    if (m_pVoice->m_nState != kObjConnected)
        return;
    if (IsLinkDialing()) {
        m_strKeypad.Empty();
        if (IsLinkDialPaused() && GetTickCount() - m_dwPauseTick > kLinkPauseMs)
            ContinueLinkDialing();
    } else if (m_bLinkDone) {
        m_strKeypad.Empty();
        CString strText;
        strText.LoadString(IDS_LINK_DIAL_COMPLETED);
        GetHost().ShowTimedMessage(strText, 0, kLinkDoneMessageMs);
        m_bLinkDone = 0;
        m_strLinkSent.Empty();
    }
    ResetIdleTimer();
}

void CObjConnMgr::CheckDialUpCall()
{
    CObjConnRasPacket* pRas = m_pRasPacket;
    if (!pRas)
        return;
    int nRasState = 0;
    switch (pRas->m_nState) {
    case kObjEnded:
        SetConnState(StateIdle, KindNone, NULL);
        break;
    case kObjDialling:
        if (pRas->GetDialingTime() <= kRasDialSettleMs || !m_pDun)
            break;
        switch (m_pDun->VyxDunIsAlive(&nRasState)) {
        case 0:
            // The ending flag goes up first: ending the call may run a
            // message loop, and a tick in it must not end the call again.
            if (!pRas->m_bDisconnectIssued) {
                pRas->m_bDisconnectIssued = 1;
                DataCall_End("", FALSE);
                LOG("RAS down! Disconnecting..", 2);
            }
            break;
        case 1:
            if ((DWORD)nRasState == kRasConnected) {
                m_bAuthenticating = 0;
                PostToSelf(UM_RAS_CONNECTED, 0, 0);
            }
            break;
        default:
            break;
        }
        break;
    case kObjConnected: {
        int nAlive = -1;
        if (++s_counters.nRasCheck > kRasCheckTicks) {
            s_counters.nRasCheck = 0;
            nAlive = m_pDun ? m_pDun->VyxDunIsAlive(&nRasState) : -1;
            if (nAlive == 0 && !pRas->m_bDisconnectIssued) {
                LOG("RAS down! Disconnecting MDM..", 2);
                pRas->m_bDisconnectIssued = 1;
                DataCall_End("", FALSE);
            }
        }
        if (nAlive != 0 && !pRas->m_bDisconnectIssued) {
            DWORD dwMask = m_dwHangupMask;
            // The modem dropped its call under the running dial-up link.
            const DWORD kModemDownUnderRas = HangupModemDown | HangupRasUp | HangupModemUp;
            const DWORD kBothUp = HangupRasUp | HangupModemUp;
            BOOL bModemDown = (dwMask & kModemDownUnderRas) == kModemDownUnderRas ||
                              ((dwMask & kBothUp) == kBothUp && m_dwCallState == 0);
            if (bModemDown) {
                ConfirmHangup(HangupModemDown);
                LOG("MDM down! Disconnecting RAS..", 2);
                pRas->m_bDisconnectIssued = 1;
                m_bLinkLost = 1;
                DataCall_End("", FALSE);
            }
        }
        if (!pRas->m_bDisconnectIssued && IsInactivityTimeUp(pRas->GetIdleSeconds()) &&
            !(DormancyOn() && (m_dwCallState & kStateDialUp1x))) {
            LOG("InActivity elapsed, Disconnect...", 2);
            pRas->m_bDisconnectIssued = 1;
            pRas->m_bIdleDisconnect = 1;
            DataCall_End("", FALSE);
        }
        RetryCompression();
        break;
    }
    default:
        break;
    }
}

void CObjConnMgr::CheckModemCall()
{
    CObjConnPacket* pPacket = m_pPacket;
    if (!pPacket)
        return;
    if (pPacket->m_nState == kObjEnded) {
        SetConnState(StateIdle, KindNone, NULL);
        return;
    }
    if (pPacket->m_nState != kObjConnected)
        return;
    if (g_pAppData && g_pAppData->m_prefs.TakeDisconnectRequest()) {
        LOG("NAM Disconn Req", 2);
        DataCall_End("", TRUE);
    }
    if (!DormancyOn() && !pPacket->m_bAutoDisconnectIssued && IsInactivityTimeUp(pPacket->GetIdleSeconds())) {
        LOG("Auto-disconnecting call..", 2);
        pPacket->m_bAutoDisconnectIssued = 1;
        VYX_RCODE rc = VyxSetCallDisconnectCmd();
        if (rc != VYX_RC_OK)
            CUtility::LogMessage("Call Disconnect failed! (%i)", kLogSource, 3, __LINE__, (int)rc);
    }
    if (pPacket->m_bIpObtained) {
        RetryCompression();
        return;
    }
    // 1 also when no address is to be had here: waiting would not bring one.
    if (CUtility::GetNdisIp(pPacket->m_strIp) == 1) {
        pPacket->m_bIpObtained = 1;
        pPacket->NotifyConnected();
        pPacket->SetStatusText("");
        GetHost().UpdateDataPane(2, TRUE, FALSE);
    } else {
        LOG("Waiting for IP...", 1);
    }
}

void CObjConnMgr::CheckGenericCall()
{
    if (!m_pCall)
        return;
    if (m_pCall->m_nState == kObjEnded) {
        SetConnState(StateIdle, KindNone, NULL);
        return;
    }
    if (m_pCall->m_nState != kObjConnected)
        return;
    if (++s_counters.nCallSync >= kCallSyncTicks) {
        s_counters.nCallSync = 0;
        AdoptDialUpSession(!GetHost().IsIotaSessionActive());
    }
}

DWORD CObjConnMgr::DataConnectedTime() const
{
    if (m_nState != StateInUse)
        return 0;
    if (m_nCallKind == KindRasPacket && m_pRasPacket && m_pRasPacket->m_nState == kObjConnected &&
        !m_pRasPacket->m_bDisconnectIssued)
        return m_pRasPacket->GetConnectedTime();
    if (m_nCallKind == KindPacket && m_pPacket && m_pPacket->m_nState == kObjConnected)
        return m_pPacket->GetConnectedTime();
    return 0;
}

void CObjConnMgr::CheckAutoUpdate()
{
    DWORD dwConnected = DataConnectedTime();
    // Once per data connection: the flag goes down with the connection.
    if (dwConnected == 0) {
        m_bUpdateCheckStarted = false;
        return;
    }
    if (m_bUpdateCheckStarted || dwConnected <= kUpdateCheckAfterMs || !g_pAppData || m_bRasBusy)
        return;
    const CPreferences& prefs = g_pAppData->m_prefs;
    if (!prefs.m_global.m_nUpdateCheckReqd || !prefs.m_pri.m_bWebUpdate || prefs.m_user.m_nAutoUpdateCheck != 1)
        return;
    IConnMgrHost& host = GetHost();
    if (host.IsUpdateDownloadOpen())
        return;
    m_bUpdateCheckStarted = true;
    LOG("AutoWebUpdate triggered", 1);
    host.StartUpdateCheck();
}
