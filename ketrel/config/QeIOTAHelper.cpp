// The provisioning session's steps, its tick and its binding of the
// provisioning library. The library is loaded only while the provisioning
// call is up; a result it posts after that is dropped, never answered by
// loading it again into a state machine nobody started.
#include "QeIOTAHelper.h"

#include <string.h>

#include "RegHelper.h"
#include "RegNames.h"
#include "resource.h"

namespace {

// Value names under the key that IotaKey returns. They are the stored format: renaming one makes
// ReadIotaString or GetDword miss what an earlier run wrote.
const char kTriggerUrlValue[] = "SMS Trigger URL";
const char kBootUrlValue[] = "Boot URL";
const char kWdpProxyValue[] = "WDP Proxy";
const char kProxyUserValue[] = "Proxy Username";
const char kProxyPasswordValue[] = "Proxy Password";
const char kIncompleteValue[] = "IOTA Incomplete";
// Carrier settings under \PRI: the proxy password when "Proxy Password" is
// empty (carrier 5), and what the vehicle modem's entry is built from. The
// passwords live only there, never in the program.
const char kProxyPasswordSetting[] = "IOTA Proxy Password";
const char kSipRealmSetting[] = "SIP Realm";
const char kSipPasswordSetting[] = "SIP Default Password";

// Carrier 2 runs the session on modem profile 0 and gets its own profile back afterwards. Carrier
// 5 dials the second entry name and is the one that hands proxy credentials to the library.
const int kCarrierMip = 2;
const int kCarrierVehicle = 5;
const int kConnIdle = 2;
const int kObjDialling = 3;
const int kObjConnected = 4;
// The library's texts are given in buffers of at least this many bytes.
const int kPsaTextSize = 256;

// Run events and results of the library's state machine.
enum {
    // These numbers are the contract with VYXPSA_RunFSM: events go in as its argument, results
    // come back as its return value. Events and results are separate series, so a 2 means a failed
    // read going in and "carry on" coming out.
    kEventReadOk = 1,
    kEventReadFailed = 2,
    kEventPostOk = 5,
    kEventPostMore = 6,
    kResultContinue = 2,
    kResultTerminated = 4,
};

// The block of the vehicle modem's connection set-up.
const int kCnxSetupSize = 184;

// Stands in until SetHost supplies a real host, so that no method has to test for NULL. Its
// answers keep a session from starting: PacketCallState of -1 makes IsDataCallBusy true, and
// GetNetConf returning 1 counts as a failure, so ZJPreLaunchIOTA switches nothing. IotaKey and
// LoadText do give real values, because the constructor already needs the key and the status text.
class CNoIotaHost : public IIotaHost {
public:
    void Log(LPCSTR, int, int) override {}
    void LogWith(LPCSTR, LPCSTR) override {}
    CString IotaKey() override { return CString(kRegPrefBase) + "\\" + kRegIota; }
    int CarrierId() override { return 0; }
    bool IsMobileIpSupported() override { return false; }
    CString EntryName1x() override { return CString(); }
    CString EntryName2() override { return CString(); }
    CString CarrierName() override { return CString(); }
    BOOL ReadCarrierSetting(LPCSTR, CString&) override { return FALSE; }
    DWORD IdleLimitMs() override { return 60000; }
    void SetPrefIncomplete(int) override {}
    DWORD ModemTimeout() override { return 1000; }
    CString LoadText(UINT nId) override
    {
        CString text;
        text.LoadString(nId);
        return text;
    }
    bool HasConnMgr() override { return false; }
    int ConnState() override { return 1; }
    int CallKind() override { return -1; }
    bool IsPacketCallDormant() override { return false; }
    int PacketCallState() override { return -1; }
    bool IsDialupReady() override { return false; }
    DWORD IdleTime() override { return 0; }
    IotaStartFacts StartFacts() override { return IotaStartFacts(); }
    void DataCallEnd() override {}
    BOOL DataCallStart(LPCSTR, LPCSTR) override { return FALSE; }
    void VoiceCallStart(LPCSTR, LPCSTR) override {}
    void ConnMgrReset() override {}
    void ShowTimedMessage(LPCSTR, int) override {}
    void ClearTimedMessage() override {}
    void AskYesNo(LPCSTR) override {}
    DWORD GetNetConf(IotaNetConf&, DWORD) override { return 1; }
    DWORD SetNetConf(const IotaNetConf&, DWORD) override { return 1; }
    DWORD GetPhoneNumber(CString&, DWORD) override { return 1; }
    DWORD ResetModem() override { return 1; }
    DWORD SetVestaCnxSetup(const BYTE*, DWORD) override { return 1; }
    int GetActiveProfile() override { return 0; }
    BOOL SetActiveProfile(int) override { return FALSE; }
    int NumProfiles() override { return 0; }
    bool IsProfileEnabled(int) override { return false; }
    void ReloadProfiles() override {}
    void GetSipCredentials() override {}
    void GetSip2Credentials() override {}
    void RepairConnectoids() override {}
    int AddDunItem(LPCSTR, LPCSTR, LPCSTR, LPCSTR) override { return -1; }
    BOOL RemoveDunEntry(LPCSTR) override { return FALSE; }
    HMODULE LoadPsa() override { return NULL; }
    FARPROC PsaProc(HMODULE, LPCSTR) override { return NULL; }
    void FreePsa(HMODULE) override {}
    HWND NotifyWindow() override { return NULL; }
};

// One shared instance is enough, since the class holds no state. SetHost(NULL) returns to it, so
// m_pHost always points at something.
CNoIotaHost s_noHost;

// An entry point of the loaded library, or NULL.
template <class T>
T PsaEntry(IIotaHost& host, HMODULE hModule, LPCSTR lpszName)
{
    // The compiler cannot check this cast: T must match the signature and calling convention the
    // library exports under that name. The result has to be tested for NULL before the call.
    return reinterpret_cast<T>(reinterpret_cast<void*>(host.PsaProc(hModule, lpszName)));
}

// A text into a buffer the library may write, cut to fit; NULL when empty.
char* PsaText(char (&buffer)[kPsaTextSize], const CString& strText)
{
    memset(buffer, 0, sizeof buffer);
    if (strText.IsEmpty())
        return NULL;
    // The size given to lstrcpynA includes the ending zero, so a text of 300 characters arrives as
    // its first 255.
    lstrcpynA(buffer, strText, sizeof buffer);
    return buffer;
}

// nSize is the whole field with its zero, so a field of 31 bytes holds 30 characters. There is no
// check against the block's end; the caller's offsets and sizes must fit it.
void PutText(BYTE* pBlock, int nOffset, int nSize, const CString& strText)
{
    lstrcpynA(reinterpret_cast<char*>(pBlock + nOffset), strText, nSize);
}

void PutWord(BYTE* pBlock, int nOffset, DWORD dwValue)
{
    // memcpy works at any offset, whereas writing through a DWORD pointer would demand an aligned
    // block.
    memcpy(pBlock + nOffset, &dwValue, sizeof dwValue);
}

}  // namespace

// The host pointer, the registry helper and the unread mark must be set before the body runs,
// because ResetVariables(true) goes through all three to find out whether an earlier run left a
// provisioning unfinished.
CQeIOTAHelper::CQeIOTAHelper()
    : m_hPSA(NULL),
      m_nSavedProfile(-1),
      m_bSessionActive(false),
      m_bSessionSucceeded(false),
      m_bIOTASMSTrigger(false),
      m_bLaunchAfterCallEnd(false),
      m_bNetCfgSwitched(false),
      m_bIOTAPending(false),
      m_bLaunchNow(false),
      m_bResetPending(false),
      m_pReg(new CRegHelper(1)),
      m_bDataCallPending(false),
      m_bReadyForCall(false),
      m_bTerminating(false),
      m_bVoiceCallPending(false),
      m_bNetCfgRestorePending(false),
      m_bNetCfgSaved(false),
      m_nRestoreCount(0),
      m_nWaitCount(0),
      m_nIncomplete(kIncompleteUnread),
      m_pHost(&s_noHost)
{
    memset(&m_savedNetCfg, 0, sizeof m_savedNetCfg);
    SetDefaultStatusText();
    ResetVariables(true);
}

CQeIOTAHelper::~CQeIOTAHelper()
{
    // Only the registry helper is owned here. A library still loaded is the business of PSAClose,
    // and a switched network configuration that of RestoreNetConfAtExit.
    delete m_pReg;
}

void CQeIOTAHelper::SetHost(IIotaHost* pHost)
{
    m_pHost = pHost ? pHost : &s_noHost;
    // Another host may keep the mark under another key.
    m_nIncomplete = kIncompleteUnread;
}

// Puts the session flags back to idle and makes the helper ready for calls again, which lets the
// tick place a call deferred during the session. The waiting calls, m_bIOTAPending,
// m_bNetCfgSwitched and the restore flag are left as they are. With true it also rebuilds the
// trigger flag and the server address from the stored mark.
void CQeIOTAHelper::ResetVariables(bool bFromConstructor)
{
    m_bSessionActive = false;
    m_bTerminating = false;
    m_bSessionSucceeded = false;
    m_bLaunchNow = false;
    m_bResetPending = false;
    // A caller that still needs the configuration put back must set m_bNetCfgRestorePending before
    // coming here, as SetIOTASessionEnded and ConnectIOTA do. The saved copy itself stays in
    // m_savedNetCfg.
    m_bNetCfgSaved = false;
    m_bReadyForCall = true;
    SetDefaultStatusText();
    if (!bFromConstructor)
        return;
    if (IsIOTAPending()) {
        Host().Log("m_bIOTASMSTrigger = true.");
        m_bIOTASMSTrigger = true;
        m_strServerURL = GetSMSTriggerURL();
    } else {
        m_strServerURL.Empty();
        m_bIOTASMSTrigger = false;
        SetIOTAIncomplete(false);
    }
}

// Forgets whatever was waiting and blocks further calls until ResetVariables or SetWaitForCallInit
// sets m_bReadyForCall. m_bNetCfgSaved is not touched, so the session's end still knows that there
// is a configuration to write back.
void CQeIOTAHelper::IOTAResetState()
{
    Host().Log("-- IOTAResetState()");
    m_bReadyForCall = false;
    m_bLaunchAfterCallEnd = false;
    m_bIOTAPending = false;
    m_bNetCfgSwitched = false;
    m_bDataCallPending = false;
    m_bVoiceCallPending = false;
}

// Works in three stages, and a stage that is not finished returns before the next: first a due
// restore of the network configuration, then a waiting call or launch, and last a provisioning
// that is pending and waits for the device to be idle. A launch that has just switched the
// configuration goes ahead of a restore.
void CQeIOTAHelper::IotaTick()
{
    IIotaHost& host = Host();
    int nWaitLimit = kWaitTicks;
    if (m_bNetCfgSwitched) {
        nWaitLimit = kSwitchWaitTicks;
        host.ShowTimedMessage(host.LoadText(IDS_IOTA_PREPARING_SHORT), 2);
    } else if (m_bNetCfgRestorePending) {
        // Counts 0 to 14 return here, so the configuration is written on the 16th tick, about 7.5
        // seconds after the first. Until then waiting calls are held back too, because the return
        // comes before their stage.
        if (m_nRestoreCount < kRestoreTicks) {
            host.Log("-- ZJ NetCfg restore pending... %i", m_nRestoreCount);
            ++m_nRestoreCount;
            return;
        }
        m_bNetCfgRestorePending = false;
        m_nRestoreCount = 0;
        host.Log("Restoring ZjNetCfg");
        DWORD rc = host.SetNetConf(m_savedNetCfg, NetConfTimeout());
        if (rc != 0) {
            host.Log("SetZjNetCfg failed %i", (int)rc);
            return;
        }
    }

    if (IsCallPending()) {
        // While a session runs after IOTAResetState this is where a deferred call stops, tick
        // after tick, until the session's end makes the helper ready.
        if (!m_bReadyForCall) {
            host.Log("-- call pending, but not ready to init call");
            return;
        }
        // With the limit of 3, three ticks only count and the fourth goes on; after a switch it is
        // 15 ticks and the sixteenth. The counter stays at its limit when a later step returns
        // early, so the next tick tries again at once.
        if (m_nWaitCount < nWaitLimit) {
            ++m_nWaitCount;
            host.Log("-- Waiting to init data call: %i", m_nWaitCount);
            return;
        }
        // A connection that is not idle yet starts the wait afresh, so the call comes a full wait
        // after the tick that last saw it busy.
        if (host.ConnState() != kConnIdle) {
            m_nWaitCount = 0;
            return;
        }
        bool bDialupReady = host.IsDialupReady();
        if (m_bNetCfgSwitched) {
            // Without dial-up networking the call cannot be placed yet; the
            // switch stays, so that a later tick places it and the session's
            // end puts the configuration back.
            if (!bDialupReady)
                return;
            host.Log("Unbarring ZJ services");
            // The configuration was written with word 5 set to 1 to drop the call; the same words
            // with 0 there have to be in place before the session dials. If the write fails, the
            // switched flag stays and the next tick repeats it.
            if (!WriteNetConf(2, 1, 0))
                return;
            host.Log("-- Launch IOTA data call.");
            m_bNetCfgSwitched = false;
            // ConnectIOTA has to come before IOTAResetState: CanStartSession wants
            // m_bReadyForCall, which the reset clears. Once the flags are cleared, the chain below
            // finds nothing waiting and ends in its last branch.
            ConnectIOTA();
            IOTAResetState();
        }
        if (m_bLaunchAfterCallEnd) {
            if (bDialupReady) {
                host.Log("-- Launch IOTA data call.");
                m_bLaunchAfterCallEnd = false;
                ConnectIOTA();
                IOTAResetState();
                // LaunchIOTA hung up the user's dormant call to make room, so it is queued again
                // here to be dialled after the session. The flag must be set after IOTAResetState,
                // which would clear it, and it waits because that reset also took away
                // m_bReadyForCall.
                m_bDataCallPending = true;
                m_strDataEntry = host.EntryName1x();
            }
        } else if (m_bVoiceCallPending) {
            host.Log("-- Launch voice call.");
            host.ClearTimedMessage();
            IOTAResetState();
            host.VoiceCallStart(m_strVoiceParam1, m_strVoiceParam2);
        } else if (m_bDataCallPending) {
            if (bDialupReady) {
                host.Log("-- Launch data call.");
                IOTAResetState();
                host.ClearTimedMessage();
                if (host.IsMobileIpSupported())
                    host.GetSip2Credentials();
                // IOTAResetState has blocked further calls. When the call does not start, the
                // block is lifted here so that a later one can be placed.
                if (!host.DataCallStart(m_strDataEntry, m_strDataParam))
                    m_bReadyForCall = true;
            }
        } else {
            IOTAResetState();
        }
        m_nWaitCount = 0;
        host.Log("-- bWaitOneIter: %i", 0);
        return;
    }

    if (!IsIOTAPending())
        return;
    DWORD dwIdle = host.IdleTime();
    DWORD dwLimit = host.IdleLimitMs();
    // A launch request skips the idle limit but not the check for a running session. Without a
    // request the idle time must exceed the limit: at a limit of 60000 ms, exactly 60000 is not
    // enough.
    if ((dwIdle > dwLimit || m_bLaunchNow) && !m_bSessionActive) {
        if (!m_bLaunchNow)
            host.Log("idle: %i, oi: %i", (int)dwIdle, (int)dwLimit);
        m_bLaunchNow = false;
        m_bIOTAPending = false;
        int nKind = host.CallKind();
        // A dormant call still holds the connection. LaunchIOTA ends it and leaves the dialling to
        // a later tick, and the empty address keeps the trigger address already stored.
        if ((nKind == 0 || nKind == 1) && host.IsPacketCallDormant()) {
            host.Log("-- calling LaunchIOTA()");
            LaunchIOTA(CString(), true, m_bIOTASMSTrigger);
        } else {
            host.Log("-- calling ConnectIOTA()");
            ConnectIOTA();
        }
    }
}

// Starts nothing by itself: it records the request and lets IotaTick act on it. The incomplete
// mark makes IsIOTAPending true, and being stored it carries the request over a restart of the
// program. A dormant data call is ended and the launch queued behind it; an active one is left
// alone. The result is 1 in each case.
int CQeIOTAHelper::LaunchIOTA(const CString& strUrl, bool bLaunchNow, bool bSmsTrigger)
{
    IIotaHost& host = Host();
    host.Log("LaunchIOTA");
    m_bLaunchNow = bLaunchNow;
    // Runs first because it may set m_bNetCfgSwitched, which sends the tick through its call stage
    // with the longer wait.
    ZJPreLaunchIOTA();
    if (!strUrl.IsEmpty()) {
        m_strServerURL = strUrl;
        SetSMSTriggerURL(strUrl);
    }
    SetIOTAIncomplete(true);
    if (bSmsTrigger) {
        host.Log("m_bIOTASMSTrigger = true.");
        m_bIOTASMSTrigger = true;
    }
    int nKind = host.CallKind();
    if (nKind == 0 || nKind == 1) {
        if (host.IsPacketCallDormant()) {
            host.Log("Data call dormant - IOTA pending");
            host.DataCallEnd();
            m_bLaunchAfterCallEnd = true;
        } else {
            m_bIOTAPending = true;
        }
    }
    return 1;
}

// Prepares the modem for the session by switching a configuration whose word 4 is 0. A failed read
// or write leaves both flags as they were, and the launch goes on without a switch.
void CQeIOTAHelper::ZJPreLaunchIOTA()
{
    IIotaHost& host = Host();
    host.Log("ZJPreLaunchIOTA");
    IotaNetConf conf;
    memset(&conf, 0, sizeof conf);
    // Word 0 carries the structure's size and is filled in before the host is asked, as
    // WriteNetConf does before it writes.
    conf.words[0] = sizeof conf;
    DWORD rc = host.GetNetConf(conf, NetConfTimeout());
    if (rc != 0) {
        host.Log("GetZjNetCfg failed %i", (int)rc);
        return;
    }
    host.Log("Current ZJ OpMode: %i", (int)conf.words[4]);
    // A configuration that WriteNetConf has already switched has 1 here, so a second launch
    // returns and does not overwrite the saved original with the switched one.
    if (conf.words[4] != 0)
        return;
    host.Log("Switch ZjNetCfg to drop call");
    // Must come before WriteNetConf, which builds what it writes from this copy.
    m_savedNetCfg = conf;
    if (!WriteNetConf(2, 1, 1))
        return;
    m_bNetCfgSwitched = true;
    m_bNetCfgSaved = true;
}

// Dials the provisioning call, or explains why not. Success means only that dialling began: the
// library is started later, by SetIOTASessionConnected.
bool CQeIOTAHelper::ConnectIOTA()
{
    IIotaHost& host = Host();
    if (!CanStartSession()) {
        host.Log("ConnectIOTA: IOTA session FAILED");
        // A session asked for by SMS fails quietly and keeps its mark and trigger, so
        // IsIOTAPending stays true and a later tick can try again. One started otherwise is
        // reported and forgotten.
        if (!m_bIOTASMSTrigger) {
            host.ShowTimedMessage(TextWithCarrier(IDS_IOTA_FAILED_FMT), 2);
            // The reset below forgets the saved configuration; the tick
            // writes it back instead of leaving the modem switched.
            if (m_bNetCfgSaved)
                m_bNetCfgRestorePending = true;
            host.Log("-- calling ResetVariables()");
            ResetVariables(false);
        }
        return false;
    }
    host.Log("ConnectIOTA");
    host.ClearTimedMessage();
    m_bSessionActive = true;
    if (!m_bIOTASMSTrigger) {
        host.Log("m_bIOTASMSTrigger false");
        // The cleared mark also steers InitPSA: unless a launch is pending, it then takes the boot
        // address instead of the SMS trigger's.
        SetIOTAIncomplete(false);
    } else {
        host.Log("m_bIOTASMSTrigger true");
    }
    SetDefaultStatusText();

    CString strEntry = host.EntryName1x();
    int nCarrier = host.CarrierId();
    if (nCarrier == kCarrierMip) {
        // The profile has to be read before profile 0 is made active; RestoreActiveProfile gives
        // it back when the session ends.
        m_nSavedProfile = host.GetActiveProfile();
        if (!host.SetActiveProfile(0))
            host.Log("-- failed SetActiveProfile(0)");
        host.Log("Connect using MIP profile 0");
    } else if (nCarrier == kCarrierVehicle) {
        strEntry = host.EntryName2();
    }
    if (host.IsMobileIpSupported())
        host.GetSip2Credentials();
    return host.DataCallStart(strEntry, "") != FALSE;
}

// A dormant data call is accepted at once, without looking at the readiness flag or the start
// facts. Otherwise the helper must be ready and not ending a session, and every fact below must
// hold.
bool CQeIOTAHelper::CanStartSession()
{
    IIotaHost& host = Host();
    int nKind = host.CallKind();
    if ((nKind == 0 || nKind == 1) && host.IsPacketCallDormant())
        return true;
    if (IsDataCallBusy() || m_bTerminating || !m_bReadyForCall)
        return false;
    IotaStartFacts facts = host.StartFacts();
    return !facts.bCallActive && !facts.bModemLocked && facts.bInService && !facts.bE911Mode &&
           facts.nRoaming != 1 && facts.bNamValid && host.ConnState() == kConnIdle && facts.nPrev >= 6 &&
           !facts.bShuttingDown;
}

// To be called once the provisioning call is up. A library that cannot be loaded, or whose
// VYXPSA_Init is missing, ends the session; a handle that is already held is used again.
void CQeIOTAHelper::SetIOTASessionConnected()
{
    IIotaHost& host = Host();
    host.Log("SetIOTASessionConnected");
    if (!m_hPSA)
        m_hPSA = host.LoadPsa();
    if (!m_hPSA) {
        host.Log("LoadLibrary(vyxpsa.dll) Failed");
        TerminateIOTA();
        return;
    }
    host.Log("LoadLibrary(vyxpsa.dll) Success");
    PsaInitProc pfnInit = PsaEntry<PsaInitProc>(host, m_hPSA, "VYXPSA_Init");
    if (InitPSA(pfnInit, CString()) == 1)
        TerminateIOTA();
}

int CQeIOTAHelper::InitPSA(PsaInitProc pfnInit, const CString& strUrl)
{
    IIotaHost& host = Host();
    // Without the entry point the library is of no use, so it is freed here. The 1 makes
    // SetIOTASessionConnected end the session, and PSAClose then finds the handle already NULL.
    if (!pfnInit) {
        if (m_hPSA)
            host.FreePsa(m_hPSA);
        m_hPSA = NULL;
        return 1;
    }
    m_strServerURL = strUrl.IsEmpty() ? GetSMSTriggerURL() : strUrl;
    host.LogWith("ServerURL: ", m_strServerURL);
    CString strProxy = GetWDPProxy();
    host.LogWith("WDPProxy: ", strProxy);

    CString strUser, strPassword;
    bool bVehicle = host.CarrierId() == kCarrierVehicle;
    if (bVehicle) {
        strUser = GetProxyUsername();
        if (strUser.IsEmpty()) {
            // A stored user name wins; the phone number is asked for only when there is none. If
            // that fails too, the library gets NULL for the name.
            DWORD rc = host.GetPhoneNumber(strUser, host.ModemTimeout());
            if (rc != 0) {
                host.Log("VyxGetPhoneNumber Failed: %i", (int)rc);
                strUser.Empty();
            }
        }
        host.LogWith("Proxy Username: ", strUser);
        strPassword = GetProxyPassword();
        if (strPassword.IsEmpty() && !host.ReadCarrierSetting(kProxyPasswordSetting, strPassword))
            host.Log("IOTA Proxy Password setting missing: no proxy password");
    }

    // The pending state decides the address: while a launch is pending, the one chosen above
    // stays, otherwise the stored boot address replaces it, even one passed in by the caller.
    if (IsIOTAPending()) {
        host.Log("-- NIP Case (SMS Trigger)");
    } else {
        host.Log("-- CIP Case");
        m_strServerURL = GetBootURL();
        host.LogWith("BootURL: ", m_strServerURL);
    }

    char server[kPsaTextSize], proxy[kPsaTextSize], user[kPsaTextSize], password[kPsaTextSize];
    char* pszServer = PsaText(server, m_strServerURL);
    char* pszProxy = PsaText(proxy, strProxy);
    char* pszUser = NULL;
    char* pszPassword = NULL;
    if (bVehicle) {
        pszUser = PsaText(user, strUser);
        pszPassword = PsaText(password, strPassword);
    } else {
        memset(user, 0, sizeof user);
        memset(password, 0, sizeof password);
    }
    host.Log("-- calling VYXPSA_Init()");
    int nResult = pfnInit(host.NotifyWindow(), pszServer, pszProxy, pszUser, pszPassword, 0);
    // The password was copied into this buffer for the call, so it is wiped as soon as the library
    // returns. SecureZeroMemory is used because a compiler may drop a memset on a buffer that is
    // not read again.
    SecureZeroMemory(password, sizeof password);
    strPassword.Empty();
    host.Log(nResult == 0 ? "-- call to VYXPSA_Init() OK" : "-- call to VYXPSA_Init() failed");
    return nResult;
}

// Begins the end of a session: closes the library and asks for the call to be dropped.
// m_bSessionActive stays set on purpose of SetIOTASessionEnded, which needs it to report the
// result. False means that no session was running.
bool CQeIOTAHelper::TerminateIOTA()
{
    if (!m_bSessionActive)
        return false;
    Host().Log("TerminateIOTA");
    m_bTerminating = true;
    PSAClose();
    Host().DataCallEnd();
    return true;
}

// Finishes the session after its call has gone: gives back the profile, closes the library,
// reports the result and schedules the configuration's restore. The closing steps also run when no
// session was active.
void CQeIOTAHelper::SetIOTASessionEnded()
{
    IIotaHost& host = Host();
    int nCarrier = host.CarrierId();
    if (m_bSessionActive) {
        host.Log("SetIOTASessionEnded");
        if (nCarrier == kCarrierMip)
            RestoreActiveProfile();
        PSAClose();
        if (!IsCallPending()) {
            CString strText;
            if (!m_bSessionSucceeded) {
                host.Log("IOTA session FAILED");
                strText = TextWithCarrier(IDS_IOTA_FAILED_FMT);
            } else {
                host.Log("IOTA session successful");
                strText = host.LoadText(IDS_IOTA_COMPLETE);
                SetIOTAIncomplete(false);
                m_bIOTASMSTrigger = false;
                if (nCarrier != kCarrierMip) {
                    host.RepairConnectoids();
                    host.GetSipCredentials();
                    if (host.IsMobileIpSupported())
                        host.GetSip2Credentials();
                }
                if (m_bResetPending) {
                    host.Log("Reset Modem Status.");
                    if (host.ResetModem() == 0) {
                        host.ConnMgrReset();
                        host.Log("Api ResetCard");
                    } else {
                        host.Log("Api ResetCard Failed!");
                    }
                }
            }
            SetStatusText(strText);
            host.ShowTimedMessage(strText, 2);
        }
    }
    // A failed session loses its mark as well, so the idle stage does not start it over and over.
    SetIOTAIncomplete(false);
    // ConnectIOTA reads this flag when it dials, so it is kept while another launch still waits.
    if (!m_bIOTAPending && !m_bLaunchAfterCallEnd && !m_bNetCfgSwitched)
        m_bIOTASMSTrigger = false;
    if (nCarrier == kCarrierMip)
        host.ReloadProfiles();
    // Must stand before ResetVariables, which clears m_bNetCfgSaved. The tick does the writing
    // after its wait.
    if (m_bNetCfgSaved)
        m_bNetCfgRestorePending = true;
    host.Log("-- calling ResetVariables()");
    ResetVariables(false);
}

// An unknown state, given as a negative number, counts as busy. Dialling and connected count only
// during a session, so with state 4 and no session the answer is false.
bool CQeIOTAHelper::IsDataCallBusy()
{
    int nState = Host().PacketCallState();
    if (nState < 0)
        return true;
    return (nState == kObjDialling || nState == kObjConnected) && m_bSessionActive;
}

int CQeIOTAHelper::DeferDataCall(const CString& strEntry, const CString& strParam)
{
    // The flag and its texts are in place before the session is ended, because SetIOTASessionEnded
    // asks IsCallPending. Without a session TerminateIOTA does nothing and the tick simply places
    // the call.
    m_bDataCallPending = true;
    m_strDataEntry = strEntry;
    m_strDataParam = strParam;
    TerminateIOTA();
    return 1;
}

int CQeIOTAHelper::DeferVoiceCall(const CString& strNumber, const CString& strName)
{
    // Set before the session is ended for the same reason as a deferred data call. The tick looks
    // at a waiting voice call before a data call.
    m_bVoiceCallPending = true;
    m_strVoiceParam1 = strNumber;
    m_strVoiceParam2 = strName;
    TerminateIOTA();
    return 1;
}

bool CQeIOTAHelper::IsCallPending() const
{
    return m_bDataCallPending || m_bVoiceCallPending || m_bLaunchAfterCallEnd || m_bNetCfgSwitched;
}

bool CQeIOTAHelper::IsIOTAPending()
{
    return IsIOTAIncomplete() || m_bIOTAPending;
}

bool CQeIOTAHelper::CheckIOTAProfile()
{
    IIotaHost& host = Host();
    if (host.CarrierId() != kCarrierMip)
        return true;
    int nProfiles = host.NumProfiles();
    // Profile 0 is passed over, being the one ConnectIOTA uses for provisioning. With one profile
    // or none the loop does not run and the answer is false.
    for (int i = 1; i < nProfiles; ++i) {
        if (host.IsProfileEnabled(i))
            return true;
    }
    return false;
}

void CQeIOTAHelper::RestoreActiveProfile()
{
    // Needs a ConnectIOTA for carrier 2 beforehand; until then the saved profile is -1.
    Host().SetActiveProfile(m_nSavedProfile);
}

CString CQeIOTAHelper::GetStatusText() const
{
    if (m_bTerminating)
        return Host().LoadText(IDS_IOTA_TERMINATING);
    return m_strStatusText;
}

void CQeIOTAHelper::SetDefaultStatusText()
{
    m_strStatusText = Host().LoadText(IDS_IOTA_PREPARING);
}

void CQeIOTAHelper::SetSessionState(bool bActive, bool bTerminating)
{
    m_bSessionActive = bActive;
    m_bTerminating = bTerminating;
}

// The helper is the mark's only writer: it is read once and kept, and
// written through when it changes, so that the next start finds it. The
// tick asks for it twice a second.
void CQeIOTAHelper::SetIOTAIncomplete(bool bIncomplete)
{
    Host().SetPrefIncomplete(bIncomplete ? 1 : 0);
    int nIncomplete = bIncomplete ? 1 : 0;
    if (m_nIncomplete == nIncomplete)
        return;
    // If the write fails, the cached value goes back to unread, so the next question is answered
    // from the registry and not from a value that was never stored.
    if (m_pReg->SetDword(Host().IotaKey(), kIncompleteValue, (DWORD)nIncomplete))
        m_nIncomplete = nIncomplete;
    else
        m_nIncomplete = kIncompleteUnread;
}

bool CQeIOTAHelper::IsIOTAIncomplete()
{
    if (m_nIncomplete == kIncompleteUnread) {
        DWORD dwValue = 0;
        // The && binds before the ?, so a missing value and a stored 0 both give 0. That 0 is
        // cached too, and the registry is not asked again.
        m_nIncomplete = m_pReg->GetDword(Host().IotaKey(), kIncompleteValue, &dwValue) && dwValue != 0 ? 1 : 0;
    }
    return m_nIncomplete != 0;
}

CString CQeIOTAHelper::ReadIotaString(LPCSTR lpszName)
{
    char text[256] = "";
    if (!m_pReg->GetString(Host().IotaKey(), lpszName, text, sizeof text))
        return CString();
    CString strValue(text);
    // The proxy password comes through this buffer as well, so it is wiped once the text has been
    // copied.
    SecureZeroMemory(text, sizeof text);
    return strValue;
}

CString CQeIOTAHelper::GetSMSTriggerURL()
{
    CString strUrl = ReadIotaString(kTriggerUrlValue);
    Host().LogWith("GetSMSTriggerURL: ", strUrl);
    return strUrl;
}

void CQeIOTAHelper::SetSMSTriggerURL(const CString& strUrl)
{
    Host().LogWith("SetSMSTriggerURL: ", strUrl);
    m_pReg->SetString(Host().IotaKey(), kTriggerUrlValue, strUrl);
}

CString CQeIOTAHelper::GetBootURL()
{
    return ReadIotaString(kBootUrlValue);
}

CString CQeIOTAHelper::GetWDPProxy()
{
    return ReadIotaString(kWdpProxyValue);
}

CString CQeIOTAHelper::GetProxyUsername()
{
    return ReadIotaString(kProxyUserValue);
}

CString CQeIOTAHelper::GetProxyPassword()
{
    return ReadIotaString(kProxyPasswordValue);
}

bool CQeIOTAHelper::SetIOTAConnectionSetup(int nMode)
{
    IIotaHost& host = Host();
    CString strEntry = host.EntryName2();
    if (nMode != 1)
        return host.RemoveDunEntry(strEntry) != FALSE;

    DWORD dwTimeout = NetConfTimeout();
    CString strNumber;
    if (host.GetPhoneNumber(strNumber, dwTimeout) != 0) {
        host.Log("Get PhoneNumber failed!");
        // The entry is still made without a number, with this literal text in front of the @.
        strNumber = "<min>";
    }
    CString strRealm, strPassword;
    host.ReadCarrierSetting(kSipRealmSetting, strRealm);
    if (!host.ReadCarrierSetting(kSipPasswordSetting, strPassword) || strPassword.IsEmpty())
        host.Log("SIP Default Password setting missing: the entry gets no password");
    CString strNai = strNumber + "@" + strRealm;

    BYTE block[kCnxSetupSize];
    memset(block, 0, sizeof block);
    PutWord(block, 0, kCnxSetupSize);
    PutWord(block, 8, 2);
    block[12] = 1;
    block[13] = 0;
    // The text fields lie end to end: 14 + 31 = 45, 45 + 73 = 118, 118 + 32 = 150 and 150 + 34 =
    // 184, the block's size. Changing one size moves every field after it.
    PutText(block, 14, 31, strEntry);
    PutText(block, 45, 73, strNai);
    PutText(block, 118, 32, strPassword);
    PutText(block, 150, 34, "#720");
    DWORD rc = host.SetVestaCnxSetup(block, dwTimeout);
    SecureZeroMemory(block, sizeof block);
    if (rc != 0)
        host.Log("VyxSetZjVestaCnxSetup Failed: %i", (int)rc);
    int nAdded = host.AddDunItem(strEntry, "**##2", strNai, strPassword);
    strPassword.Empty();
    // The result speaks for the dial-up entry alone; a failed modem set-up is only logged.
    return nAdded >= 0;
}

bool CQeIOTAHelper::LoadLibraryIfNone()
{
    if (!m_hPSA)
        m_hPSA = Host().LoadPsa();
    return m_hPSA != NULL;
}

FARPROC CQeIOTAHelper::LibraryProc(LPCSTR lpszName)
{
    return m_hPSA ? Host().PsaProc(m_hPSA, lpszName) : NULL;
}

// Calls the library's own close before unloading its code. Clearing the handle makes a second call
// harmless, which matters because both TerminateIOTA and SetIOTASessionEnded come here, and makes
// RunFsm drop late results.
void CQeIOTAHelper::PSAClose()
{
    IIotaHost& host = Host();
    host.Log("PSAClose()");
    if (!m_hPSA) {
        host.Log("VYXPSA dll already closed and freed");
        return;
    }
    if (PsaCloseProc pfnClose = PsaEntry<PsaCloseProc>(host, m_hPSA, "VYXPSA_Close"))
        pfnClose();
    host.FreePsa(m_hPSA);
    m_hPSA = NULL;
}

void CQeIOTAHelper::OnVyxPSAReadFileCompleted(WPARAM, LPARAM lParam)
{
    Host().Log("OnVyxPSAReadFileCompleted");
    RunFsm(lParam != 0 ? kEventReadOk : kEventReadFailed);
}

void CQeIOTAHelper::OnVyxPSAPostFileCompleted(WPARAM, LPARAM lParam)
{
    Host().Log("OnVyxPSAPostFileCompleted");
    // 1 means that more is to be posted and 2 that the post is done. Any other value becomes event
    // 0, which RunFsm treats as a failure without asking the library.
    RunFsm(lParam == 1 ? kEventPostMore : lParam == 2 ? kEventPostOk : 0);
}

void CQeIOTAHelper::RunFsm(int nEvent)
{
    IIotaHost& host = Host();
    if (!m_hPSA) {
        host.Log("VYXPSA result after the library was closed: dropped");
        return;
    }
    PsaRunFsmProc pfnRun = PsaEntry<PsaRunFsmProc>(host, m_hPSA, "VYXPSA_RunFSM");
    int nResult = 0;
    if (nEvent != 0 && pfnRun) {
        host.Log("VYXPSA_RunFSM");
        nResult = pfnRun(nEvent);
        if (nResult == kResultContinue)
            return;
        if (nResult == kResultTerminated) {
            host.Log("SESSION_TERMINATED");
            // Set before TerminateIOTA so that it is there when SetIOTASessionEnded picks the text
            // to show. The library may be unloaded at this point because pfnRun has already
            // returned.
            m_bSessionSucceeded = true;
            TerminateIOTA();
            return;
        }
    }
    host.Log("SESSION_FAILED");
    TerminateIOTA();
}

// The text lies in the library's memory: taken only while it is loaded,
// exactly the length it gives, and copied before anything else runs.
CString CQeIOTAHelper::LibraryText(WPARAM wParam, LPARAM lParam)
{
    if (!m_hPSA || !wParam || lParam <= 0)
        return CString();
    return CString(reinterpret_cast<LPCSTR>(wParam), (int)lParam);
}

void CQeIOTAHelper::OnVyxPSADisplay(WPARAM wParam, LPARAM lParam)
{
    Host().Log("OnVyxPSADisplay");
    if (!m_hPSA) {
        Host().Log("VYXPSA text after the library was closed: dropped");
        return;
    }
    SetStatusText(LibraryText(wParam, lParam));
}

void CQeIOTAHelper::OnVyxPSADisplayConfirm(WPARAM wParam, LPARAM lParam)
{
    Host().Log("OnVyxPSADisplayConfirm");
    if (!m_hPSA) {
        Host().Log("VYXPSA text after the library was closed: dropped");
        return;
    }
    CString strText = LibraryText(wParam, lParam);
    Host().AskYesNo(strText);
}

void CQeIOTAHelper::OnVyxPSAReset()
{
    Host().Log("OnVyxPSAReset - Reset pending.");
    // The request is only noted; SetIOTASessionEnded resets the modem after a successful session.
    m_bResetPending = true;
}

void CQeIOTAHelper::RestoreNetConfAtExit()
{
    // Two flags are needed: m_bNetCfgSaved covers a launch or session still under way, the other a
    // session that has ended but whose restore is still waiting for its ticks.
    if (!m_bNetCfgSaved && !m_bNetCfgRestorePending)
        return;
    Host().Log("Restoring ZjNetCfg");
    DWORD rc = Host().SetNetConf(m_savedNetCfg, NetConfTimeout());
    if (rc != 0)
        Host().Log("SetZjNetCfg failed %i", (int)rc);
    m_bNetCfgSaved = false;
    m_bNetCfgRestorePending = false;
    m_bNetCfgSwitched = false;
}

CString CQeIOTAHelper::TextWithCarrier(UINT nId)
{
    CString strText;
    // The loaded text is the format and must hold one place for a string. The cast is needed
    // because Format takes variable arguments and would not convert the CString itself.
    strText.Format(Host().LoadText(nId), (LPCSTR)Host().CarrierName());
    return strText;
}

DWORD CQeIOTAHelper::NetConfTimeout()
{
    return 2 * Host().ModemTimeout();
}

// Writes the saved configuration with three words replaced and leaves the saved copy unchanged for
// the restore. The launch passes 2, 1, 1 and the tick 2, 1, 0, so only word 5 differs between the
// two.
bool CQeIOTAHelper::WriteNetConf(DWORD dwWord2, DWORD dwWord4, DWORD dwWord5)
{
    IotaNetConf conf = m_savedNetCfg;
    conf.words[0] = sizeof conf;
    conf.words[2] = dwWord2;
    conf.words[4] = dwWord4;
    conf.words[5] = dwWord5;
    DWORD rc = Host().SetNetConf(conf, NetConfTimeout());
    if (rc != 0) {
        Host().Log("SetZjNetCfg failed %i", (int)rc);
        return false;
    }
    return true;
}
