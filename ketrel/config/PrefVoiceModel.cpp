// The Voice page's decisions; see PrefVoiceModel.h.
#include "PrefVoiceModel.h"

#include "VyxCdma1x.h"
#include "app/Utility.h"

namespace {

const int kLogMedium = 1;
const int kLogError = 3;
const char kLogSource[] = "PPPrefVoice";

void Log(LPCSTR lpszText, int nLevel, int nLine, int n1 = 0, int n2 = 0, int n3 = 0)
{
    CUtility::LogMessage(lpszText, kLogSource, nLevel, nLine, n1, n2, n3);
}

// Turns a value outside 0..nLast into -1, the row that stands for no choice and that Save does not
// write. With a last row of 6, a tone level of 6 stays 6 and 7 becomes -1.
int InRange(int nValue, int nLast)
{
    return nValue >= 0 && nValue <= nLast ? nValue : -1;
}

}  // namespace

// The row number is itself the setting that Save stores as the tone length, so reordering the rows
// changes what stored preferences mean. The last row must stay at kContinuous.
const CPrefVoiceModel::DtmfLength CPrefVoiceModel::kDtmfLengths[4] = {
    {1, {150, 95, 65}},
    {1, {300, 200, 100}},
    {1, {600, 350, 200}},
    {0, {0, 0, 0}},
};

const WORD CPrefVoiceModel::kRetrySeconds[5] = {0, 10, 20, 30, 60};

int CPrefVoiceModel::DtmfRowOf(WORD d1, WORD d2, WORD d3)
{
    // Stops short of the continuous row, so a burst reading of 0/0/0 finds no row instead of
    // passing for continuous. All three durations must match: 300/200/100 gives row 1, 300/200/65
    // gives -1.
    for (int i = 0; i < kContinuous; ++i) {
        const WORD* d = kDtmfLengths[i].wDurations;
        if (d[0] == d1 && d[1] == d2 && d[2] == d3)
            return i;
    }
    return -1;
}

int CPrefVoiceModel::RetryIndexOf(WORD wEnabled, WORD wSeconds)
{
    // Off wins over whatever seconds come with it. When on, the search starts at 1, so 30 seconds
    // gives 3, while 45, or 0 seconds with retry on, gives -1.
    if (!wEnabled)
        return 0;
    for (int i = 1; i < 5; ++i)
        if (kRetrySeconds[i] == wSeconds)
            return i;
    return -1;
}

// Each setting is read on its own: a read that fails is logged, leaves its member as it was and
// does not stop the reads after it.
void CPrefVoiceModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_bVoice = flags.bVoice;
    if (!m_bVoice)
        return;
    WORD wValue = 0;
    if (VyxGetDTMFMuteStatus(&wValue, dwTimeout) == 0)
        m_bMute = wValue != 0;
    else
        Log("Get DTMFMute Failed!", kLogError, __LINE__);

    VYX_RCODE rc = VyxGetDtmfMode(&wValue, dwTimeout);
    if (rc != 0) {
        Log("Get DtmfMode failed! (%i)", kLogError, __LINE__, (int)rc);
    } else if (wValue == 0) {
        m_nDtmfLength = kContinuous;
    } else {
        WORD d1 = 0, d2 = 0, d3 = 0;
        if (VyxGetDTMFDuration(&d1, &d2, &d3, dwTimeout) == 0) {
            Log("Get DTMFDuration = (%i/%i/%i)", kLogMedium, __LINE__, d1, d2, d3);
            m_nDtmfLength = DtmfRowOf(d1, d2, d3);
        } else {
            Log("Get DTMFDuration Failed!", kLogError, __LINE__);
        }
    }
    if (VyxGetToneLevel(&wValue, dwTimeout) == 0)
        m_nToneLevel = InRange(wValue, 6);
    else
        Log("Get ToneLevel Failed!", kLogError, __LINE__);
}

void CPrefVoiceModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout)
{
    m_nAutoAnswer = InRange(prefs.m_nAutoAnswer, 3);
    m_bAnyKey = prefs.m_nAnyKeyAnswer != 0;
    m_bHyphenation = prefs.m_nAutoHyphenation != 0;
    m_bPrefix1 = prefs.m_nPrefix1 != 0;
    m_bServiceAlert = prefs.m_nServiceAlert != 0;
    // Defaults come wholly from prefs, and the early return keeps the modem reads below from
    // overwriting them.
    if (bFromDefaults) {
        // The length the modem reported is what the page shows at open.
        m_nDtmfLength = InRange(prefs.m_nToneLength, 3);
        m_nAutoRetry = InRange(prefs.m_nAutoRetry, 4);
        m_bMute = prefs.m_nMute != 0;
        m_bMinuteAlert = prefs.m_nMinuteAlert != 0;
        m_nToneLevel = InRange(prefs.m_nDtmfLevel, 6);
        return;
    }
    WORD wValue = 0, wSeconds = 0;
    VYX_RCODE rc = VyxPstGetMinuteCallBeep(&wValue, dwTimeout);
    if (rc == 0)
        m_bMinuteAlert = wValue != 0;
    else
        Log("VyxPstGetMinuteCallBeep failed(%i)!", kLogError, __LINE__, (int)rc);
    rc = VyxPstGetServiceAreaAlert(&wValue, dwTimeout);
    if (rc == 0)
        m_bServiceAlert = wValue != 0;
    else
        Log("Get ServiceAlert failed(%i)!", kLogError, __LINE__, (int)rc);
    rc = VyxPstGetAutoRedial(&wValue, &wSeconds, dwTimeout);
    if (rc == 0) {
        int nIndex = RetryIndexOf(wValue, wSeconds);
        if (nIndex >= 0)
            m_nAutoRetry = nIndex;
    } else {
        Log("Get AutoRedial failed(%i)!", kLogError, __LINE__, (int)rc);
    }
}

// Writes only the settings whose bit is marked. A modem write that fails makes the result FALSE,
// but the settings after it are still tried.
BOOL CPrefVoiceModel::Save(UserPrefs& prefs, PrefApplyContext& context)
{
    if (!context.flags.bVoice) {
        m_dwChanged = 0;
        return TRUE;
    }
    BOOL bFail = FALSE;
    DWORD t = context.dwTimeout;
    // Takes the caller's line as an argument because __LINE__ in this body would name the lambda
    // for every failure. The returned success lets a step depend on the one before.
    auto check = [&](VYX_RCODE rc, LPCSTR lpszText, int nLine) {
        if (rc != 0) {
            bFail = TRUE;
            Log(lpszText, kLogError, nLine, (int)rc);
        }
        return rc == 0;
    };
    if (IsMarked(kAnyKey))
        prefs.m_nAnyKeyAnswer = m_bAnyKey ? 1 : 0;
    if (IsMarked(kAutoAnswer) && m_nAutoAnswer >= 0)
        prefs.m_nAutoAnswer = m_nAutoAnswer;
    // Index 0 sends off with 0 seconds, index 3 sends on with 30. The test for -1 also guards the
    // table lookup.
    if (IsMarked(kAutoRetry) && m_nAutoRetry >= 0)
        check(VyxPstSetAutoRedial(m_nAutoRetry != 0, kRetrySeconds[m_nAutoRetry], 3 * t),
              "Set AutoRedial Failed(%i)", __LINE__);
    if (IsMarked(kHyphenation))
        prefs.m_nAutoHyphenation = m_bHyphenation ? 1 : 0;
    if (IsMarked(kPrefix1))
        prefs.m_nPrefix1 = m_bPrefix1 ? 1 : 0;
    if (IsMarked(kMinuteAlert))
        check(VyxPstSetMinuteCallBeep(m_bMinuteAlert ? 1 : 0, 3 * t), "Set MinuteAlert Failed(%i)", __LINE__);
    if (IsMarked(kServiceAlert)) {
        prefs.m_nServiceAlert = m_bServiceAlert ? 1 : 0;
        check(VyxPstSetServiceAreaAlert(m_bServiceAlert ? 1 : 0, 3 * t), "Set ServiceAlert Failed(%i)", __LINE__);
    }
    if (IsMarked(kMute))
        check(VyxSetDTMFMuteStatus(m_bMute ? 1 : 0, 3 * t), "Set DTMFMute Failed(%i)", __LINE__);
    if (IsMarked(kDtmfLength)) {
        if (m_nDtmfLength >= 0)
            prefs.m_nToneLength = m_nDtmfLength;
        if (m_nDtmfLength >= 0) {
            // pMain may be null, and it is told of the mode only once the modem has taken it. Row
            // 1 sends mode 1 and then 300/200/100; row 3 sends mode 0 and no durations.
            const DtmfLength& row = kDtmfLengths[m_nDtmfLength];
            if (check(VyxSetDtmfMode(row.wMode, t), "Set DtmfMode failed! (%i)", __LINE__) && context.pMain)
                context.pMain->SetContinuousDtmf(row.wMode == 0);
            if (row.wMode == 1)
                check(VyxSetDTMFDuration(row.wDurations[0], row.wDurations[1], row.wDurations[2], 3 * t),
                      "Set DTMFDuration Failed(%i)", __LINE__);
        }
    }
    if (IsMarked(kToneLevel) && m_nToneLevel >= 0)
        check(VyxSetToneLevel((WORD)m_nToneLevel, t), "Set ToneLevel Failed(%i)", __LINE__);
    m_dwChanged = 0;
    return !bFail;
}
