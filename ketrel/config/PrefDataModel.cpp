// The Data page's decisions; see PrefDataModel.h.
#include "PrefDataModel.h"

#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/IConnMgrHost.h"
#include "session/MsBindings.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"

namespace {

// Decides what the Data page shows and saves its switches, reaching the running connection through
// IPrefDataLink. Init takes the flags from the application data unless they were set beforehand,
// and Fill copies the preferences and reads the bindings. Save stores what is marked and also
// applies some of it at once to the current call. CAppDataLink is the link used when the
// constructor was given none.
const char kLogSource[] = "PPPrefData";
const int kLogLow = 0;
const char kFalse[] = "FALSE";
const int kCarrierFiveRows = 5;
const int kConnectedState = 4;

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The string's one "%s" takes the connection name as text, never as a
// format.
CString WithName(UINT nId, const CString& strName)
{
    CString text = Text(nId);
    int nAt = text.Find("%s");
    // Skips the two characters of "%s"; a text without them comes back unchanged.
    if (nAt >= 0)
        text = text.Left(nAt) + strName + text.Mid(nAt + 2);
    return text;
}

// Passes the model's requests to the connection manager and the utility object. Both globals may
// be null, and the methods that use them then do nothing or answer with a default PrefDataCall.
class CAppDataLink : public IPrefDataLink {
public:
    void ResetIdleTimer() override
    {
        if (CObjConnMgr* pMgr = g_pConnMgr)
            pMgr->ResetIdleTimer();
    }
    void EnableAutoConnectSession(BOOL bEnable) override
    {
        if (CObjConnMgr* pMgr = g_pConnMgr)
            pMgr->EnableAutoConnectSession(bEnable);
    }
    void SetOptimisation(BOOL bOn) override
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        if (!pMgr)
            return;
        // The flag is stored first, so that it already holds the new choice when the host is told
        // to update.
        pMgr->m_bDataOptimize = bOn ? 1 : 0;
        pMgr->GetHost().UpdateCompression();
    }
    PrefDataCall DataCall() override
    {
        PrefDataCall call;
        CObjConnMgr* pMgr = g_pConnMgr;
        if (!pMgr || pMgr->GetConnState() != CObjConnMgr::StateInUse)
            return call;
        call.bUp = TRUE;
        call.nKind = pMgr->m_nCallKind;
        // Kind 1 is looked up in the RAS packet object and kind 0 in the packet object. When the
        // object is missing, bUp is set but the connected flag and the entry name keep their
        // defaults.
        if (call.nKind == 1 && pMgr->GetRasPacketObj()) {
            call.bConnected = pMgr->GetRasPacketObj()->m_nState == kConnectedState;
            call.strEntry = pMgr->GetRasPacketObj()->m_strEntry;
        } else if (call.nKind == 0 && pMgr->GetPacketObj()) {
            call.bConnected = pMgr->GetPacketObj()->m_nState == kConnectedState;
            call.strEntry = pMgr->GetPacketObj()->m_strName;
        }
        return call;
    }
    // The listener hears of connections from the manager, and only while
    // the carrier's optimisation flag is set, which no carrier value sets.
    void SennetNotify(BOOL) override {}
    void SetCompressionActive(BOOL bOn, BOOL bPacketCall, LPCSTR lpszEntry) override
    {
        if (CUtility* pUtility = g_pUtility)
            pUtility->SetCompressionActive(bOn ? 1 : 0, bPacketCall ? 1 : 0, lpszEntry);
    }
    int GetMsBindings(LPCSTR lpszConnection) override { return ::VyxGetMSBindings(lpszConnection); }
    int SetMsBindings(LPCSTR lpszConnection, int nMode) override { return ::VyxSetMSBindings(lpszConnection, nMode); }
};

}  // namespace

IPrefDataLink& AppPrefDataLink()
{
    // Made at the first call and kept until the program ends; callers borrow it and must not
    // delete it.
    static CAppDataLink s_link;
    return s_link;
}

PrefDataFlags PrefDataFlags::FromAppData()
{
    PrefDataFlags flags;
    if (!g_pAppData)
        return flags;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    flags.bAutoConnect = pri.m_bAutoConnectAllowed != 0;
    flags.bOptimisationClient = pri.m_bDataOptimizer != 0;
    flags.bCompression = pri.m_bCompressionClient != 0;
    flags.bCompressionInstalled = g_pAppData->m_bCompressionInstalled != 0;
    flags.nBindings = pri.m_bMsBindings;
    // The dialog carries the Mobile IP data settings.
    flags.bAdvancedData = pri.m_bMobileIp != 0 || pri.m_bDmu != 0;
    flags.bDmu = pri.m_bDmu != 0;
    // Needs both the carrier's permission and a nonzero mode.
    flags.bRemoteAccessMode = pri.m_bRemoteAccess && g_pAppData->m_Ymr.GetYmrMode() != 0;
    if (CDlgKetrel* pMain = g_pDlgKetrel)
        flags.bDebugSwitch = pMain->m_bDebugSwitch != 0;
    flags.str1xName = pri.m_str1xEntryName;
    flags.strQncName = pri.m_strQncEntryName;
    return flags;
}

CPrefDataModel::CPrefDataModel(IPrefDataLink* pLink) : m_pLink(pLink) {}

IPrefDataLink& CPrefDataModel::Link()
{
    return m_pLink ? *m_pLink : AppPrefDataLink();
}

void CPrefDataModel::Init(const PrefFlags&, DWORD)
{
    // Flags set beforehand win over the application data.
    if (!m_bFlagsSet)
        m_flags = PrefDataFlags::FromAppData();
}

// Carrier 5 sees the row only with the debug switch or when the filled text was exactly "TRUE".
// That text comes from Fill, so the answer is settled only after Fill has run.
BOOL CPrefDataModel::ShowsAlwaysOn(int nCarrierId) const
{
    if (!m_flags.bAutoConnect)
        return FALSE;
    if (nCarrierId != kCarrierFiveRows)
        return TRUE;
    return m_flags.bDebugSwitch || m_strAutoConnectFilled == "TRUE";
}

CString CPrefDataModel::AlwaysOnCaption(int nCarrierId) const
{
    return WithName(nCarrierId == kCarrierFiveRows ? IDS_PREF_DATA_AUTOCONNECT_SM : IDS_PREF_DATA_AUTOCONNECT,
                    m_flags.str1xName);
}

CString CPrefDataModel::MacaraCaption() const
{
    return m_flags.bRemoteAccessMode ? Text(IDS_PREF_DATA_BANDWIDTH) : CString();
}

CString CPrefDataModel::BindingsCaption() const
{
    return WithName(IDS_PREF_DATA_BINDINGS, m_flags.str1xName);
}

void CPrefDataModel::Fill(const UserPrefs& prefs, BOOL, DWORD)
{
    // The text is kept as loaded, so ticking the box later does not change whether the row is
    // shown.
    m_strAutoConnectFilled = prefs.m_strAutoConnect;
    // Whatever is not "FALSE" ticks the box, even a text that ShowsAlwaysOn would not accept as
    // "TRUE".
    m_bAlwaysOn = prefs.m_strAutoConnect != kFalse;
    // A value outside 0 to 6 selects nothing, and Save then leaves the stored one alone.
    m_nInactivity = prefs.m_nCscDiscon >= 0 && prefs.m_nCscDiscon <= 6 ? prefs.m_nCscDiscon : -1;
    m_bSennet = prefs.m_nSennet != 0;
    m_bMacara = prefs.m_nMacara != 0;
    m_bDefaultConns = prefs.m_nShowDefaultConns != 0;
    // The box has the opposite sense to the binding mode: mode 0 ticks it, and a ticked box is
    // saved as mode 0. A hidden row skips the query.
    if (ShowsBindings())
        m_bNoBindings = Link().GetMsBindings(m_flags.str1xName) == 0;
    m_nAutoConnectTimer = prefs.m_nAutoConnectTimer;
}

BOOL CPrefDataModel::Save(UserPrefs& prefs, PrefApplyContext&)
{
    IPrefDataLink& link = Link();
    if (IsMarked(kAlwaysOn)) {
        link.ResetIdleTimer();
        prefs.m_strAutoConnect = m_bAlwaysOn ? "TRUE" : kFalse;
        // Passes TRUE for either choice; what differs is the text stored just before.
        link.EnableAutoConnectSession(TRUE);
    }
    if (IsMarked(kInactivity) && m_nInactivity >= 0)
        prefs.m_nCscDiscon = m_nInactivity;
    if (IsMarked(kSennet)) {
        prefs.m_nSennet = m_bSennet ? 1 : 0;
        link.SetOptimisation(prefs.m_nSennet != 0);
        PrefDataCall call = link.DataCall();
        // The optimisation itself is set with or without a call. The notice goes out just for a
        // connected call of kind 0 or 1 whose entry bears one of the two carrier names, ignoring
        // case.
        if (call.bUp && call.bConnected && (call.nKind == 0 || call.nKind == 1) &&
            (call.strEntry.CompareNoCase(m_flags.str1xName) == 0 || call.strEntry.CompareNoCase(m_flags.strQncName) == 0))
            link.SennetNotify(prefs.m_nSennet != 0);
    }
    if (IsMarked(kMacara)) {
        prefs.m_nMacara = m_bMacara ? 1 : 0;
        PrefDataCall call = link.DataCall();
        // Being up is enough here; bConnected is not asked. Kind 1 passes its entry name, while
        // kind 0 is flagged as a packet call and passes no name.
        if (call.bUp && call.nKind == 1)
            link.SetCompressionActive(m_bMacara, FALSE, call.strEntry);
        else if (call.bUp && call.nKind == 0)
            link.SetCompressionActive(m_bMacara, TRUE, "");
    }
    if (IsMarked(kDefaultConns))
        prefs.m_nShowDefaultConns = m_bDefaultConns ? 1 : 0;
    if (IsMarked(kBindings)) {
        int rc = link.SetMsBindings(m_flags.str1xName, m_bNoBindings ? 0 : 1);
        // The preference follows the system: it changes when the call returned 0 and otherwise
        // keeps its old value. The code is logged either way, and Save still returns TRUE.
        if (rc == 0)
            prefs.m_nDisableMsBindings = m_bNoBindings ? 1 : 0;
        CUtility::LogMessage("VyxSetMSBindings(1x) rc: %i", kLogSource, kLogLow, __LINE__, rc);
    }
    m_dwChanged = 0;
    return TRUE;
}
