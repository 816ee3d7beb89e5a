// Small maintenance operations of the main window: the program's dial-up
// entries, the PC clock from the network, the modem lock, the carrier
// logo, the voice-mail number and the modem library's debug file.
#include "DlgKetrel.h"

#include "AutoConnectHold.h"
#include "config/DlgCodePrompt.h"
#include "NetworkClock.h"
#include "ServiceCodes.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "maintenance/DlgDebugTool.h"
#include "resource.h"
#include "app/DunItem2.h"
#include "session/DunLayer.h"
#include "session/ModemCall.h"
#include "session/MsBindings.h"
#include "session/ObjConnMgr.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

// These stay macros so that __LINE__ gives the line of the call; inside a function it would give
// the function's own line for every entry.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
// The value is cast to int, so the text needs exactly one integer placeholder.
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

namespace {

const int kLogLow = 0;
const int kLogMedium = 1;
const int kLogError = 3;
const int kCarrierYmr = 2;
// Equal to kCarrierVehicle: a carrier with this id takes both the fixed credential and the
// provisioning steps in RepairConnectoids.
const int kCarrierQncCredential = 5;
// The vehicle modem's carrier: its provisioning entry is kept with the others.
const int kCarrierVehicle = 5;
const int kLockCodeLength = 4;
const DWORD kCredentialSize = 100;
const DWORD kPhoneNumberSize = 128;
const int kPhoneNumberTries = 5;
const DWORD kVoiceMailMessageMs = 5000;
const DWORD kOpenSoundGapMs = 250;
const DWORD kCloseSoundGapMs = 150;
const DWORD kNoPrivilege = 1314;  // ERROR_PRIVILEGE_NOT_HELD
// Entries of earlier installations that the repair always removes.
const char* const kOldEntries[] = {"- Tessor (1X)", "Tessor (1xRTT)", "1X (High-Speed)"};
const char kEntryOption[] = "1";

// Gives the live preferences, not a copy. g_pAppData is used without a test, so it must exist
// before a caller comes here.
PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

// A text read from the modem, wiped when it goes.
struct Secret {
    // Both reads and copies are bounded by this size. Wiping uses SecureZeroMemory because the
    // compiler may drop a plain memset on an object about to die.
    char text[kCredentialSize];
    Secret() { SecureZeroMemory(text, sizeof text); }
    ~Secret() { SecureZeroMemory(text, sizeof text); }
};

// The connection used by default when none is chosen: the 1X entry, else
// the Quick Net Connect entry, else none.
void DefaultToCarrierEntry(CString& strDefault)
{
    if (Pri().m_b1xData)
        strDefault = Pri().m_str1xEntryName;
    else if (Pri().m_bIs95Data)
        strDefault = Pri().m_strQncEntryName;
}

// Blocks the calling thread for the gaps only: two sounds at 250 ms take one gap, 250 ms, and
// three at 150 ms take two, 300 ms.
void PlayDings(int nCount, DWORD dwGapMs)
{
    for (int i = 0; i < nCount; i++) {
        // The sounds are asked for asynchronously, so without this pause the next one would start
        // at once and cut off the one before.
        if (i > 0)
            ::Sleep(dwGapMs);
        CUtility::PlaySoundFile("ding.wav", 0, SND_FILENAME | SND_ASYNC, 0, 0);
    }
}

}  // namespace

// Works in a fixed order: deletions first, then the entries are made again, then the bindings and
// the default that refer to them by name. A step that fails is at most logged and the rest still
// run, so the result is TRUE whatever happened.
BOOL CDlgKetrel::RepairConnectoids()
{
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    for (LPCSTR lpszOld : kOldEntries)
        DeleteConnectoid(lpszOld);
    // On the first run the program's own entries go as well, so that the creation steps below
    // write them fresh. The flag is cleared and saved here, before those steps.
    if (global.m_bFirstRun) {
        DeleteConnectoid(Pri().m_strQncEntryName);
        DeleteConnectoid(Pri().m_str1xEntryName);
        if (Pri().m_nCarrierId == kCarrierVehicle && Pri().m_bDataProvisioning)
            m_IOTAHelper.SetIOTAConnectionSetup(0);
        // Comes after the deletions, which may themselves have changed the default, and before the
        // save below, which then covers the default and the flag together.
        if (g_pAppData->m_Ymr.GetYmrMode() != 0)
            global.m_strDefaultConn = Pri().m_str1xEntryName;
        global.m_bFirstRun = 0;
        g_pAppData->m_prefs.SaveGlobalPrefs();
    }
    if (Pri().m_bCreateQnc) {
        // The block keeps both texts alive just long enough for AddDunItem; their destructors wipe
        // them at its end.
        Secret user, password;
        // This carrier uses one text as both user name and password, and the modem is not asked.
        if (Pri().m_nCarrierId == kCarrierQncCredential) {
            CString credential = CServiceCodes::QncCredential();
            CUtility::CopyString(user.text, credential, sizeof user.text);
            CUtility::CopyString(password.text, credential, sizeof password.text);
        } else {
            VYX_RCODE rc = VyxPstGetPapUserId(user.text, sizeof user.text, ModemTimeout());
            if (rc != 0) {
                LOG1("GetPapUserId failed (%i)", kLogError, rc);
                // A failed read may have left part of a text behind. The buffer is emptied and the
                // entry is still made, without that value.
                user.text[0] = '\0';
            }
            rc = VyxPstGetPapPassword(password.text, sizeof password.text, ModemTimeout());
            if (rc != 0) {
                LOG1("GetPapPassword failed (%i)", kLogError, rc);
                password.text[0] = '\0';
            }
        }
        // Only the result -6 has the entry deleted first. With any other result it stays, and
        // AddDunItem is called either way.
        if (DunEntryUsesModem(Pri().m_strQncEntryName) == -6) {
            LOG("Removing misconfigured QNC connectoid", kLogMedium);
            DeleteConnectoid(Pri().m_strQncEntryName);
        }
        CUtility::AddDunItem(Pri().m_strQncEntryName, Pri().m_strQncDialString, user.text, password.text, "",
                             kEntryOption);
    }
    if (Pri().m_bCreate1x) {
        if (DunEntryUsesModem(Pri().m_str1xEntryName) == -6) {
            LOG("Removing misconfigured 1x connectoid", kLogMedium);
            DeleteConnectoid(Pri().m_str1xEntryName);
        }
        // Unlike the QNC entry, this one carries no user name or password.
        CUtility::AddDunItem(Pri().m_str1xEntryName, Pri().m_str1xDialString, "", "", "", kEntryOption);
    }
    if (Pri().m_bMsBindings) {
        // The preference says "disable" while the call takes "enable", hence the comparison: 0
        // gives true, anything else false. The entry is addressed by name, so this follows its
        // creation.
        int rc = VyxSetMSBindings(Pri().m_str1xEntryName, g_pAppData->m_prefs.m_user.m_nDisableMsBindings == 0);
        LOG1("VyxSetMSBindings(1X) rc: %i", kLogLow, rc);
    }
    // Fills in a missing default only; a connection already chosen is kept.
    if (global.m_strDefaultConn.IsEmpty()) {
        DefaultToCarrierEntry(global.m_strDefaultConn);
        g_pAppData->m_prefs.SaveGlobalPrefs();
    }
    // Runs on every repair. On a first run the same carrier has already had the call with 0 above,
    // so the two calls must keep this order.
    if (Pri().m_bDataProvisioning && Pri().m_nCarrierId == kCarrierVehicle)
        m_IOTAHelper.SetIOTAConnectionSetup(1);
    return TRUE;
}

// Returns 0 when RAS refused, with the program's list untouched; 1 when the entry left both RAS
// and the list; 2 when RAS deleted it but the list had no such name. The name is taken by value,
// so it stays intact even if a caller passes the default connection's own string, which may be
// rewritten below.
int CDlgKetrel::DeleteConnectoid(CString strName)
{
    CUtility::LogMessage("Attempting to delete connectoid: " + strName, kLogSource, kLogLow, __LINE__);
    int rc = DunDeleteEntry(strName);
    if (rc != 0) {
        LOG1("Connectoid delete failed! - return: %i", kLogError, rc);
        return 0;
    }
    CObArray& list = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        CDunItem2* pItem = static_cast<CDunItem2*>(list[i]);
        if (pItem->m_strName.CompareNoCase(strName) != 0)
            continue;
        // The array holds bare pointers and RemoveAt frees nothing, so the object is deleted here.
        // The loop returns after this first match, so the shifted indexes do not matter.
        delete pItem;
        list.RemoveAt(i);
        LOG("Connectoid successfully deleted! - return: 1", kLogLow);
        GlobalPrefs& global = g_pAppData->m_prefs.m_global;
        if (global.m_strDefaultConn == strName) {
            DefaultToCarrierEntry(global.m_strDefaultConn);
            g_pAppData->m_prefs.SaveGlobalPrefs();
        }
        return 1;
    }
    LOG("Connectoid deleted from RAS, but NOT Ketrel list! - return: 2", kLogError);
    return 2;
}

void CDlgKetrel::SetTimeFromNetwork()
{
    if (!g_pAppData->m_prefs.m_user.m_nUpdateTime)
        return;
    SYSTEMTIME time;
    if (!CUtility::GetNetworkTime(&time)) {
        LOG("Failed to get CDMA time", kLogError);
        return;
    }
    // Guards the PC clock against a network that reports a date from before the program was built.
    if (!CNetworkClock::IsAcceptable(time, CNetworkClock::BuildDate())) {
        LOG1("Network time from %i is older than the program; clock left alone", kLogError, time.wYear);
        return;
    }
    // SetLocalTime expects local time, not UTC, so GetNetworkTime has to deliver local time.
    if (::SetLocalTime(&time)) {
        LOG("Set system time successful!", kLogMedium);
        return;
    }
    // Read at once, since any later call may overwrite the thread's last error.
    DWORD error = ::GetLastError();
    // A missing privilege would fail the same way each time, so it is logged only when
    // FirstPrivilegeRefusal allows it. The order of the test matters: other errors are logged
    // without asking it.
    if (error != kNoPrivilege || CNetworkClock::FirstPrivilegeRefusal())
        LOG1("Failed to set CDMA time (error %i)", kLogError, error);
}

bool CDlgKetrel::UnlockPhone()
{
    // Held until the function returns, so it covers the modal prompt as well as the modem calls
    // after it.
    CAutoConnectHold hold(m_pConnMgr);
    CDlgCodePrompt prompt;
    if (RunCodePrompt(prompt, IDS_LOCK_CODE_PROMPT, kLockCodeLength, TRUE) != IDOK)
        return false;
    // The same library call locks and unlocks: 0 goes in here, 1 in LockPhone, and the state that
    // comes back must match for the operation to count.
    WORD state = 0;
    if (VyxLockModem(prompt.m_strCode, &state, ModemTimeout()) != 0) {
        LOG("UnLock Phone failed!", kLogError);
        return false;
    }
    LOG1("Lock Phone (%i)", kLogMedium, state);
    if (state != 0)
        return false;
    // The modem is asked once more, and only its own answer of 0 lets the program treat it as
    // unlocked.
    if (VyxGetLockStatus(&state, ModemTimeout()) != 0 || state != 0)
        return false;
    // Set before UpdateMenus, which asks the connection manager for the lock state.
    if (m_pConnMgr)
        m_pConnMgr->m_bModemLocked = FALSE;
    UpdateMenus();
    return true;
}

// Needs no prompt, as the code comes from CServiceCodes. It is refused while a call is active, and
// the flag and menus change only after the modem reports state 1.
bool CDlgKetrel::LockPhone()
{
    if (m_pConnMgr && m_pConnMgr->IsCallActive())
        return false;
    WORD state = 1;
    if (VyxLockModem(CServiceCodes::LockRequestCode(), &state, ModemTimeout()) != 0) {
        LOG("Lock Phone failed!", kLogError);
        return false;
    }
    LOG1("Lock Phone (%i)", kLogMedium, state);
    if (state != 1)
        return false;
    if (m_pConnMgr)
        m_pConnMgr->m_bModemLocked = TRUE;
    UpdateMenus();
    return true;
}

void CDlgKetrel::ReadCarrierId()
{
    LONG id = 0;
    VYX_RCODE rc = VyxGetCarrierID(&id, ModemTimeout());
    CProductInfo* pInfo = g_pAppData->m_pProductInfo;
    if (rc == 0) {
        LOG1("CarrierID %u", kLogMedium, id);
        if (pInfo)
            pInfo->UpdateCarrierLogo((int)id);
    } else {
        // -1 stands for a carrier that could not be read; the logo area is repainted in this case
        // too.
        if (pInfo)
            pInfo->UpdateCarrierLogo(-1);
        LOG1("GetCarrierID failed %u", kLogError, rc);
    }
    if (CWnd* pLogo = GetDlgItem(IDC_PH_CARRIER_LOGO)) {
        CRect rcLogo;
        // GetWindowRect gives screen coordinates but InvalidateRect wants the dialog's own: with
        // the client area starting at (100, 50), a corner at (120, 80) becomes (20, 30).
        pLogo->GetWindowRect(&rcLogo);
        ScreenToClient(&rcLogo);
        InvalidateRect(&rcLogo, TRUE);
    }
}

// Only finds the number and dials nothing. The user's own setting comes first, then the carrier's,
// then for one carrier the modem's own number. When all are empty the user sees a message and the
// caller gets an empty string.
CString CDlgKetrel::DialVoiceMail()
{
    CString number = g_pAppData->m_prefs.m_user.m_strVoiceMail;
    if (number.IsEmpty())
        number = Pri().m_strVoiceMailDialString;
    if (number.IsEmpty() && Pri().m_nCarrierId == kCarrierYmr) {
        // Tries follow each other without a pause, and an empty number counts as a failed try. In
        // the worst case the caller waits through five modem calls.
        for (int i = 0; i < kPhoneNumberTries && number.IsEmpty(); i++) {
            char own[kPhoneNumberSize] = "";
            VYX_RCODE rc = VyxGetPhoneNumber(own, sizeof own, ModemTimeout());
            if (rc == 0)
                number = own;
            else
                CUtility::LogMessage("Get PhoneNumber failed: %i", "CDlgSpeedDial", kLogError, __LINE__, (int)rc);
        }
    }
    if (number.IsEmpty())
        ShowTimedMessage(LoadText(IDS_VOICE_MAIL_NO_NUMBER), 0, kVoiceMailMessageMs);
    return number;
}

// Opens the file only with a ready session and none open; every other case takes the closing path.
// Two sounds mean opening and three closing.
void CDlgKetrel::ToggleDebugFile()
{
    if (m_pConnMgr && m_pConnMgr->IsSessionReady() && !m_bDebugFileOpen) {
        CString name;
        CDlgDebugTool::MakeDebugFileName(&name);
        VYX_RCODE rc = VyxApiOpenDebugFile(name);
        if (rc != 0)
            LOG1("OpenDbgFile failed %i", kLogError, rc);
        // The file counts as open only when it opened; the two sounds
        // still tell the user the key was taken.
        m_bDebugFileOpen = rc == 0;
        PlayDings(2, kOpenSoundGapMs);
        return;
    }
    VYX_RCODE rc = VyxApiCloseDebugFile();
    if (rc != 0)
        LOG1("CloseDbgFile failed %i", kLogError, rc);
    m_bDebugFileOpen = false;
    PlayDings(3, kCloseSoundGapMs);
}
