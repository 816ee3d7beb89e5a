// The General page's decisions; see PrefConnModel.h.
#include "PrefConnModel.h"

#include "VyxCdma1x.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Decides the General page's rows and carries its values between the stored preferences, the modem
// and the selections. Init must come first: it builds the lists against which Fill checks its
// selections. Fill then takes values from the preferences and, unless these are defaults, reads
// TTY mode and NAM from the modem. Save writes back what is marked as changed, partly to the
// preferences and partly to the modem, and tells the caller through the context when a reset is
// needed.
const int kLogError = 3;
const char kLogSource[] = "PPPrefConn";

// Callers pass __LINE__ themselves, so the log points at the failed call and not at this helper.
void LogError(LPCSTR lpszText, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, kLogSource, kLogError, nLine, nValue);
}

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The modem's value for automatic NAM selection. It stands at list index 0, so Fill and Save must
// translate between value and index.
const WORD kAutomaticNam = 4;

}  // namespace

void CPrefConnModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_bSingleNam = flags.bSingleNam;
    m_bShowNam = !flags.bSingleNam;
    m_systemItems.clear();
    if (flags.nCarrierId == 5) {
        // Walks the string ids, so those from IDS_PREF_SYS_AUTO_A to IDS_PREF_SYS_AUTOMATIC must
        // stay consecutive and in list order.
        for (UINT id = IDS_PREF_SYS_AUTO_A; id <= IDS_PREF_SYS_AUTOMATIC; ++id)
            m_systemItems.push_back(Text(id));
    } else {
        m_systemItems.push_back(Text(IDS_PREF_SYS_HOME_ONLY));
        m_systemItems.push_back(Text(IDS_PREF_SYS_HOME_PREFERRED));
    }
    m_bShowOutlook = flags.bPhoneBook;

    m_namItems.clear();
    WORD wCount = 0, wSecond = 0;
    VYX_RCODE rc = VyxGetNamInfo(&wCount, &wSecond, 3 * dwTimeout);
    if (rc != 0) {
        LogError("Get NamInfo failed!", __LINE__);
    } else {
        m_namItems.push_back(Text(IDS_PREF_NAM_AUTO));
        // A NAM that cannot be read still gets an item, which keeps the places fixed: NAM 0 is at
        // index 1 and shown as 1, NAM 1 at index 2 and shown as 2.
        for (WORD nam = 0; nam < wCount; ++nam) {
            char date[128] = "";
            CString what;
            rc = VyxGetProvisioningDate(nam, date, sizeof date, 3 * dwTimeout);
            if (rc != 0) {
                LogError("Get ProvDate failed!(%i)", __LINE__, (int)rc);
                what = Text(IDS_PREF_NAM_NA);
            } else if (date[0] == '\0') {
                what = Text(IDS_PREF_NAM_NOT_USED);
            } else {
                char mdn[100] = "";
                rc = VyxGetMobileDirNum(nam, mdn, sizeof mdn, 3 * dwTimeout);
                if (rc != 0) {
                    LogError("Get Min failed(%i)!", __LINE__, (int)rc);
                    what = Text(IDS_PREF_NAM_NA);
                } else {
                    what = mdn;
                }
            }
            CString item;
            item.Format(Text(IDS_PREF_NAM_ITEM), nam + 1, (LPCSTR)what);
            m_namItems.push_back(item);
        }
    }

    // The answer list stays hidden; which modes it holds still follows the
    // modem's services.
    m_answerStates.clear();
    // Voice without circuit data leaves the list empty. Without fax, states 1 and 2 drop out
    // below: {0, 1, 2, 3, 4} becomes {0, 3, 4}, and {1, 2, 4} becomes {4}.
    if (flags.bVoice && flags.bCircuitData)
        m_answerStates = {0, 1, 2, 3, 4};
    else if (!flags.bVoice && flags.bCircuitData)
        m_answerStates = {1, 2, 4};
    if (!flags.bFax) {
        std::vector<int> kept;
        for (int state : m_answerStates)
            if (state != 1 && state != 2)
                kept.push_back(state);
        m_answerStates = kept;
    }
    m_bShowAnswer = FALSE;

    DWORD dwState = 0;
    rc = VyxGetAnswerState(&dwState, 3 * dwTimeout);
    if (rc == 0)
        SelectAnswer((int)dwState);
    else
        LogError("Get AnsStateFailed (%i)", __LINE__, (int)rc);

    WORD wNam = 0;
    if (VyxPstGetCurrentNam(&wNam, 3 * dwTimeout) == 0) {
        WORD wPref = 0;
        // TRUE maps the modem's value to a list index; Save passes FALSE for the way back. When a
        // read fails, m_nSystem keeps its earlier value.
        if (VyxPstGetSystemPref(wNam, &wPref, 3 * dwTimeout) == 0)
            m_nSystem = CUtility::MapSystemSelect(TRUE, wPref);
        else
            LogError("Get SystemPref Failed", __LINE__);
    }
    m_bShowCallLog = flags.bCallLog;
    m_bShowTty = flags.bVoice;
}

void CPrefConnModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout)
{
    m_nCallLog = prefs.m_nCallLog >= 0 && prefs.m_nCallLog <= 3 ? prefs.m_nCallLog : -1;
    m_bUpdateTime = prefs.m_nUpdateTime != 0;
    m_bLaunch = prefs.m_nLaunch != 0;
    m_bOutlook = prefs.m_nAutoSyncOutlook != 0;
    // Defaults supply the modem's settings too, and the return below skips the modem reads.
    // Otherwise the answer and system selections stay as Init read them.
    if (bFromDefaults) {
        // Only the low byte counts: 0x101 selects 1, while 2 selects nothing.
        int nTty = prefs.m_nTtyMode & 0xFF;
        m_nTty = nTty <= 1 ? nTty : -1;
        SelectAnswer(prefs.m_nAnsCall);
        m_nSystem = prefs.m_nSystemSelect >= 0 && prefs.m_nSystemSelect < (int)m_systemItems.size()
                        ? prefs.m_nSystemSelect
                        : -1;
        m_nNam = prefs.m_nAutoNam >= 0 && prefs.m_nAutoNam < (int)m_namItems.size() ? prefs.m_nAutoNam : -1;
        return;
    }
    WORD wTty = 0;
    VYX_RCODE rc = VyxGetTtyOption(&wTty, dwTimeout);
    if (rc == 0)
        m_nTty = wTty <= 1 ? wTty : -1;
    else
        LogError("Get TtyOption failed (%i)!", __LINE__, (int)rc);
    WORD wSelect = 0;
    rc = VyxGetSelectNam(&wSelect, dwTimeout);
    if (rc != 0) {
        LogError("GetSelectNam failed (%i)!", __LINE__, (int)rc);
    } else {
        // Value 0 goes to index 1, 1 to index 2 and 4 to index 0; other values give -1. The cast
        // to int lets -1 pass the next test. With a single NAM the list has two items, so index 2
        // is refused and the old selection stays.
        int nIndex = wSelect == 0 ? 1 : wSelect == 1 ? 2 : wSelect == kAutomaticNam ? 0 : -1;
        if (nIndex < (int)m_namItems.size())
            m_nNam = nIndex;
    }
}

// m_nAnswer holds the state itself, not its place in the list. A state the list lacks, such as 1
// without fax, leaves -1, which Save does not write.
void CPrefConnModel::SelectAnswer(int nState)
{
    m_nAnswer = -1;
    for (int state : m_answerStates)
        if (state == nState)
            m_nAnswer = nState;
}

// Handles the marked settings one by one. A failed modem call is logged and makes the result
// FALSE, but the settings after it are still tried.
BOOL CPrefConnModel::Save(UserPrefs& prefs, PrefApplyContext& context)
{
    BOOL bFail = FALSE;
    DWORD t = context.dwTimeout;
    if (IsMarked(kLaunch))
        prefs.m_nLaunch = m_bLaunch ? 1 : 0;
    if (IsMarked(kOutlook)) {
        prefs.m_nAutoSyncOutlook = m_bOutlook ? 1 : 0;
        // Asks for a sync when the switch goes from off at opening to on, not when it was on
        // already.
        if (!m_bOutlookAtOpen && m_bOutlook && context.pMain)
            context.pMain->PostOutlookSync();
    }
    if (IsMarked(kAnswer) && m_nAnswer >= 0 && m_nAnswer <= 4) {
        VYX_RCODE rc = VyxSetAnswerState((DWORD)m_nAnswer);
        if (rc != 0) {
            bFail = TRUE;
            LogError("Set AnsState Failed(%i)", __LINE__, (int)rc);
        }
    }
    // A single-NAM modem hides the row: its selection is never written.
    if (IsMarked(kNam) && !m_bSingleNam && m_nNam >= 0 && m_nNam <= 2) {
        // The reverse of Fill's mapping: index 0 gives 4, index 1 gives 0 and index 2 gives 1.
        WORD wValue = m_nNam == 0 ? kAutomaticNam : (WORD)(m_nNam - 1);
        VYX_RCODE rc = VyxSetSelectNam(wValue, 3 * t);
        if (rc != 0) {
            bFail = TRUE;
            // Choosing a particular NAM asks for a reset; the automatic setting does not.
            LogError("Select NAM Failed(%i)", __LINE__, (int)rc);
        } else if (wValue != kAutomaticNam) {
            context.bResetNeeded = TRUE;
        }
    }
    if (IsMarked(kSystem)) {
        int nValue = m_nSystem < 0 ? -1 : CUtility::MapSystemSelect(FALSE, m_nSystem);
        // No selection, or one without a modem value, writes nothing and does not count as a
        // failure.
        if (nValue != -1) {
            WORD wNam = 0;
            VYX_RCODE rc = VyxPstGetCurrentNam(&wNam, 3 * t);
            if (rc != 0) {
                bFail = TRUE;
                LogError("Get CurrentNam failed(%i)!", __LINE__, (int)rc);
            } else if ((rc = VyxPstSetSystemPref(wNam, (WORD)nValue, 3 * t)) != 0) {
                bFail = TRUE;
                LogError("Set SystemPref Failed", __LINE__);
            } else {
                context.bResetNeeded = TRUE;
            }
        }
    }
    if (IsMarked(kCallLog) && m_nCallLog >= 0)
        prefs.m_nCallLog = m_nCallLog;
    if (IsMarked(kUpdateTime)) {
        prefs.m_nUpdateTime = m_bUpdateTime ? 1 : 0;
        // Called for ticking and unticking alike, once the new choice is in prefs.
        if (context.pMain)
            context.pMain->SetTimeFromNetwork();
    }
    if (IsMarked(kTty) && m_nTty >= 0) {
        VYX_RCODE rc = VyxSetTtyOption((WORD)m_nTty, 3 * t);
        if (rc != 0) {
            bFail = TRUE;
            LogError("Set TtyOption Failed (%u)", __LINE__, (int)rc);
        }
    }
    // The marks are cleared even after a failure, so the return value is what tells the caller.
    m_dwChanged = 0;
    return !bFail;
}
