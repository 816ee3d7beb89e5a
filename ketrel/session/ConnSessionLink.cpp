// The foundation's view of the session: the connection manager's call and
// provisioning state, and the notification pump, which carries the
// compression client's status to the user-interface thread
// (UM_COMPRESSION_STATUS).
#include "ConnSessionLink.h"

#include "IConnMgrHost.h"
#include "NotifMessages.h"
#include "ObjConnIncoming.h"
#include "ObjConnMgr.h"
#include "ObjConnRasPacket.h"
#include "ProcNotif.h"

namespace {

// Answers the foundation's questions from the connection manager's current state and passes
// compression status on to the pump's window. The object holds no state of its own: its methods
// read the global pointers again at each call, so one shared instance serves whether or not a
// manager exists.
class CConnSessionLink : public ISessionLink {
public:
    BOOL IsIotaSessionActive() override { return CObjConnMgr::HostOf(g_pConnMgr).IsIotaSessionActive(); }

    BOOL IsCompressionOn() override
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        return pMgr && pMgr->m_bCompressionOn;
    }

    void CompressionStopped() override
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        // The flag is cleared before the host is told to update, so an update that asks
        // IsCompressionOn gets FALSE. The host is told even when there is no manager.
        if (pMgr)
            pMgr->m_bCompressionOn = 0;
        CObjConnMgr::HostOf(pMgr).UpdateCompression();
    }

    BOOL GetDataCall(BOOL* pbModem, CString* pstrEntry) override
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        if (!pMgr)
            return FALSE;
        // A packet call sets only *pbModem and leaves *pstrEntry as the caller had it. When the
        // result is FALSE, neither output is written.
        if (pMgr->m_nCallKind == CObjConnMgr::KindPacket) {
            *pbModem = TRUE;
            return TRUE;
        }
        // The kind alone is not enough: without the call object there is no entry name to report,
        // and the answer is FALSE.
        if (pMgr->m_nCallKind == CObjConnMgr::KindRasPacket && pMgr->m_pRasPacket) {
            RasPacketCallInfo info;
            pMgr->m_pRasPacket->GetCallInfo(info);
            *pbModem = FALSE;
            *pstrEntry = info.strEntry;
            return TRUE;
        }
        return FALSE;
    }

    void PostCompressionStatus(WPARAM wParam, LPARAM lParam) override
    {
        // A status that arrives while the pump or its window is absent is dropped, not queued.
        ProcNotif* pPump = g_pProcNotif;
        if (pPump && pPump->GetSafeHwnd())
            ::PostMessage(pPump->GetSafeHwnd(), UM_COMPRESSION_STATUS, wParam, lParam);
    }

    BOOL IsCallRinging() override
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        return pMgr && pMgr->GetIncomingObj() && pMgr->GetIncomingObj()->IsRinging();
    }
};

}  // namespace

// The object is built at the first call and the same one is returned from then on, so the
// reference stays valid until the program's exit.
ISessionLink& ConnSessionLink()
{
    static CConnSessionLink s_link;
    return s_link;
}
