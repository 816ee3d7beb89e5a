// The Mobile IP profile cache. The secrets and the session password never
// reach the log; the NAI reaches it only as literal text.
#include "DatMIP.h"

#include <string.h>

#include "app/LogFormat.h"
#include "app/Utility.h"

namespace {

const int kLow = 0, kMedium = 1, kHigh = 2, kError = 3;
// The limit for the repeated reads. With a pause of 100 ms after each failed try, five tries add
// up to half a second to the calls' own waiting.
const int kAttempts = 5;
const DWORD kRetryPause = 100;
// The one result for which ReadProfile tries again. The loops for the enable flags and the active
// profile repeat after any failure.
const VYX_RCODE kBusy = 100;
const WORD kEnableRecordSize = 16;

static_assert(sizeof(VYX_STRUCT_MipEnabled) == 16, "size and six 16-bit flags");

// Compares by length and bytes because a secret may contain a zero, where an ordinary string
// comparison would stop. The equal lengths also bound the memcmp.
bool SameBytes(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && memcmp((LPCSTR)a, (LPCSTR)b, a.GetLength()) == 0;
}

void ProgramLog(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    CUtility::LogMessage(lpszText, "DatMIP.cpp", nLevel, 0, nValue1, nValue2, nValue3);
}

struct ErrorMessage {
    WORD wFirst, wLast, wMessageId;
};

// Both ends of a range belong to it, and a single code has the same first and last value: 99 lies
// in 97 to 101 and gives 1316, while 77 lies in none. Keep the ranges apart, since the search does
// not stop at the first match and a later row would win.
const ErrorMessage kErrorMessages[] = {
    {64, 65, 1314},   {128, 129, 1314}, {66, 66, 1316},   {68, 68, 1316},   {97, 101, 1316},
    {130, 130, 1316}, {132, 132, 1316}, {140, 141, 1316}, {67, 67, 1310},   {69, 69, 1312},
    {70, 76, 1317},   {79, 79, 1317},   {96, 96, 1317},   {104, 106, 1317}, {134, 135, 1317},
    {137, 139, 1317}, {80, 82, 1313},   {88, 88, 1313},   {131, 131, 1311}, {133, 133, 1311},
    {136, 136, 1315}, {801, 801, 1319}, {1012, 1012, 1318}, {5000, 5000, 1308},
};

}  // namespace

// The modified mark takes part in the comparison, so two profiles with the same settings differ
// when just one is marked. The session password is not compared.
bool IsSameMipProfile(const MipProfile& a, const MipProfile& b)
{
    return SameBytes(a.szNai, b.szNai) && a.uEnabled == b.uEnabled && a.uHomeAddr == b.uHomeAddr &&
           a.uProfile == b.uProfile && a.uModified == b.uModified && a.uMnAaaSpi == b.uMnAaaSpi &&
           a.uMnAaaSpiEna == b.uMnAaaSpiEna && a.uMnHaSpi == b.uMnHaSpi && a.uMnHaSpiEna == b.uMnHaSpiEna &&
           a.uPriHaAddr == b.uPriHaAddr && a.uRevTun == b.uRevTun && a.uSecHaAddr == b.uSecHaAddr &&
           SameBytes(a.szMnAaaSsd, b.szMnAaaSsd) && SameBytes(a.szMnHaSsd, b.szMnHaSsd);
}

// Takes the text up to the first zero, or the whole buffer if there is none, so the buffer need
// not be terminated.
CString TextOfBuffer(const char* pBuffer, size_t nSize)
{
    const void* end = memchr(pBuffer, 0, nSize);
    size_t length = end ? (size_t)((const char*)end - pBuffer) : nSize;
    return CString(pBuffer, (int)length);
}

CDatMIP::CDatMIP()
{
    Reset();
}

CDatMIP::~CDatMIP() {}

void CDatMIP::Log(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3) const
{
    (m_pfnLog ? m_pfnLog : ProgramLog)(lpszText, nLevel, nValue1, nValue2, nValue3);
}

void CDatMIP::Pause() const
{
    // A function set here replaces the real sleep, so the retry loops then wait only as long as it
    // does.
    if (m_pfnPause)
        m_pfnPause(kRetryPause);
    else
        Sleep(kRetryPause);
}

// Sets each profile's uProfile to its place in the table. Other methods rely on the two being
// equal: WriteProfile addresses the modem by uProfile, while the unread marks and enable flags go
// by index. An active profile of -1 means not yet known and makes GetActiveProfile ask the modem.
void CDatMIP::Reset()
{
    for (int i = 0; i < kProfiles; ++i) {
        m_profiles[i] = MipProfile();
        m_profiles[i].uProfile = (WORD)i;
        m_bUnread[i] = false;
    }
    m_nActiveProfile = -1;
    m_nNumProfiles = kProfiles;
}

void CDatMIP::LogProfile(const MipProfile& p) const
{
    int i = p.uProfile;
    // The NAI becomes part of the format string itself, so it must pass through LogLiteral; a
    // percent sign in it would otherwise be taken as a placeholder.
    Log(CString("MIP profile %i: szNai - ") + LogLiteral(p.szNai), kLow, i);
    Log("MIP profile %i: uMnHaSpiEna - %i", kLow, i, p.uMnHaSpiEna);
    Log("MIP profile %i: uMnHaSpi - %i", kLow, i, (int)p.uMnHaSpi);
    Log("MIP profile %i: uMnAaaSpiEna - %i", kLow, i, p.uMnAaaSpiEna);
    Log("MIP profile %i: uMnAaaSpi - %i", kLow, i, (int)p.uMnAaaSpi);
    Log("MIP profile %i: uRevTun - %i", kLow, i, p.uRevTun);
    Log("MIP profile %i: uHomeAddr - %i", kLow, i, (int)p.uHomeAddr);
    Log("MIP profile %i: uPriHaAddr - %i", kLow, i, (int)p.uPriHaAddr);
    Log("MIP profile %i: uSecHaAddr - %i", kLow, i, (int)p.uSecHaAddr);
    Log("MIP profile %i: uEnabled - %i", kLow, i, p.uEnabled);
}

// Fills one slot with two modem calls, first the general settings and then the secrets, each
// repeated while the modem is busy. If either fails the slot is marked unread, and Save refuses to
// write it. The enable flag comes from the record that Load read beforehand and is 0 when that
// record could not be read.
void CDatMIP::ReadProfile(int i, const VYX_STRUCT_MipEnabled& flags, bool bFlagsRead)
{
    MipProfile& p = m_profiles[i];
    char nai[kBufferSize] = {};
    VYX_RCODE rc = VYX_RC_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Log("LOADING MIP profile %i", kLow, i);
        rc = VyxPstGetDsMipGenUser((WORD)i, sizeof nai, nai, &p.uMnHaSpiEna, &p.uMnHaSpi, &p.uMnAaaSpiEna,
                                   &p.uMnAaaSpi, &p.uRevTun, &p.uHomeAddr, &p.uPriHaAddr, &p.uSecHaAddr,
                                   4 * m_dwTimeout);
        if (rc != kBusy)
            break;
        Log("Get (%i) DsMipNumGenUser failed(%i)! RETRYING(%i)!!! ", kError, i, (int)rc, attempt);
        Pause();
    }
    if (rc == kBusy)
        Log("Get (%i) DsMipNumGenUser failed! (%i)", kError, i, (int)rc);
    // Noted now because rc is used again for the secrets.
    bool generalRead = rc == VYX_RC_OK;
    p.szNai = TextOfBuffer(nai, sizeof nai);
    p.uProfile = (WORD)i;

    char ha[kBufferSize] = {}, aaa[kBufferSize] = {};
    WORD haLength = 0, aaaLength = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        rc = VyxPstGetDsMipSsUserProf((WORD)i, ha, &haLength, sizeof ha, aaa, &aaaLength, sizeof aaa,
                                      2 * m_dwTimeout);
        if (rc != kBusy)
            break;
        Log("Get (%i) DsMipSsUserProf failed(%i)! RETRYING(%i)!", kError, i, (int)rc, attempt);
        Pause();
    }
    if (rc == kBusy)
        Log("Get (%i) DsMipSsUserProf failed! (%i)", kError, i, (int)rc);
    bool secretsRead = rc == VYX_RC_OK;
    // The secrets are built from the lengths the modem returned and not by looking for a zero, so
    // a zero byte inside one is kept.
    if (secretsRead) {
        // A length beyond the buffer is cut to it: nothing past it is read.
        p.szMnHaSsd = CString(ha, haLength < kBufferSize ? haLength : kBufferSize);
        p.szMnAaaSsd = CString(aaa, aaaLength < kBufferSize ? aaaLength : kBufferSize);
    }
    m_bUnread[i] = !generalRead || !secretsRead;
    p.uEnabled = bFlagsRead ? flags.enabled[i] : 0;
    LogProfile(p);
}

// Refills the cache: the number of profiles, the enable flags, the profiles and the active one.
// The flags come before the profiles because ReadProfile copies them in. Failures are logged and
// remembered in the unread marks and m_bFlagsKnown; the return value is true in either case. With
// bRepair the modem may also be written to.
bool CDatMIP::Load(bool bRepair)
{
    Log("+CDatMIP::Load(%i)", kLow, bRepair);
    Reset();

    WORD count = 0;
    VYX_RCODE rc = VyxPstGetDsMipNumProf(&count, 2 * m_dwTimeout);
    if (rc != VYX_RC_OK) {
        Log("Get DsMipNumProf failed! (%i)", kError, (int)rc);
    } else {
        Log("VyxPstGetDsMipNumProf() num profiles: %i", kLow, count);
        // Held between 2 and kProfiles: an answer of 0 or 1 becomes 2, so profile 1 is always
        // counted, and a larger answer cannot lead the loops past the table.
        m_nNumProfiles = count < 2 ? 2 : count > kProfiles ? kProfiles : count;
    }

    VYX_STRUCT_MipEnabled flags = {};
    m_bFlagsKnown = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Prepared anew for each try, so nothing a failed call left in the record is carried over.
        memset(&flags, 0, sizeof flags);
        flags.size = kEnableRecordSize;
        rc = VyxPstGetDsMipEnableProf(&flags, 2 * m_dwTimeout);
        if (rc == VYX_RC_OK) {
            m_bFlagsKnown = true;
            break;
        }
        Log("Get DsMipEnableProf failed (%i)!  RETRYING(%i)! ", kError, (int)rc, attempt);
        Pause();
    }

    // Reads the whole table and not just the reported number, because Save also walks every slot
    // and gathers the flags of all of them.
    for (int i = 0; i < kProfiles; ++i)
        ReadProfile(i, flags, m_bFlagsKnown);

    // Called to fill m_nActiveProfile, which the repair below examines. Reporting zero as one does
    // not change the stored number, so a 0 is still seen there.
    GetActiveProfile(NULL, NULL, true);

    if (bRepair) {
        MipProfile& first = m_profiles[1];
        // A profile 1 without an NAI is left disabled, as there is nothing set up to enable.
        if (first.uEnabled != 1 && !first.szNai.IsEmpty()) {
            // Without the flags every profile shows as disabled, so the condition above proves
            // nothing about the modem.
            if (!m_bFlagsKnown) {
                Log("Enable flags unknown - profile 1 left as it is", kError);
            } else {
                Log("Enable profile 1 for use", kLow);
                first.uEnabled = 1;
                first.uModified = 1;
                Save(true);
            }
        }
        if (m_nActiveProfile == -1 || m_nActiveProfile == 0) {
            Log("Active profile is invalid - default to profile 1", kLow);
            SetActiveProfile(1);
        }
    }
    Log("-CDatMIP::Load()", kLow);
    return true;
}

// Writes the general settings, then the secrets, and stops at the first failure with the modified
// mark still set, so a later save tries again. The profile is then read back for the log; that
// reading does not change the cache or the result.
bool CDatMIP::WriteProfile(MipProfile& p)
{
    int i = p.uProfile;
    Log("SAVING MIP profile %i", kLow, i);
    LogProfile(p);
    VYX_RCODE rc = VyxPstSetDsMipGenUser(p.uProfile, (DWORD)p.szNai.GetLength(), p.szNai, p.uMnHaSpiEna,
                                         p.uMnHaSpi, p.uMnAaaSpiEna, p.uMnAaaSpi, p.uRevTun, p.uHomeAddr,
                                         p.uPriHaAddr, p.uSecHaAddr, 4 * m_dwTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set DsMipGenUser failed! (%i)", kError, (int)rc);
        return false;
    }
    rc = VyxPstSetDsMipSsUserProf(p.uProfile, (DWORD)p.szMnHaSsd.GetLength(), p.szMnHaSsd,
                                  (DWORD)p.szMnAaaSsd.GetLength(), p.szMnAaaSsd, 2 * m_dwTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set DsMipSsUserProf failed! (%i)", kError, (int)rc);
        return false;
    }
    p.uModified = 0;

    Log("RETRIEVING SAVED MIP profile %i", kLow, i);
    MipProfile back;
    // The two read calls return neither the number nor the enable flag, so both are copied to make
    // the log lines complete.
    back.uProfile = p.uProfile;
    back.uEnabled = p.uEnabled;
    char nai[kBufferSize] = {};
    rc = VyxPstGetDsMipGenUser(p.uProfile, sizeof nai, nai, &back.uMnHaSpiEna, &back.uMnHaSpi,
                               &back.uMnAaaSpiEna, &back.uMnAaaSpi, &back.uRevTun, &back.uHomeAddr,
                               &back.uPriHaAddr, &back.uSecHaAddr, 4 * m_dwTimeout);
    if (rc != VYX_RC_OK)
        Log("Get DsMipNumGenUser failed! (%i)", kError, (int)rc);
    back.szNai = TextOfBuffer(nai, sizeof nai);
    char ha[kBufferSize], aaa[kBufferSize];
    WORD haLength = 0, aaaLength = 0;
    rc = VyxPstGetDsMipSsUserProf(p.uProfile, ha, &haLength, sizeof ha, aaa, &aaaLength, sizeof aaa,
                                  2 * m_dwTimeout);
    if (rc != VYX_RC_OK)
        Log("Get DsMipSsUserProf failed! (%i)", kError, (int)rc);
    LogProfile(back);
    return true;
}

// Writes the profiles in order and then the enable flags as one record. The first failure ends the
// save: later profiles and the flags are not sent, while those written before it stay written.
// With bOnlyModified false every slot is due, so a single unread one stops the save.
bool CDatMIP::Save(bool bOnlyModified)
{
    Log("+CDatMIP::Save(%i)", kLow, bOnlyModified);
    VYX_STRUCT_MipEnabled flags = {};
    flags.size = kEnableRecordSize;
    bool written = false;
    for (int i = 0; i < kProfiles; ++i) {
        MipProfile& p = m_profiles[i];
        // Collected for skipped profiles too, because the record carries the flags of the whole
        // table.
        flags.enabled[i] = p.uEnabled;
        if (bOnlyModified && p.uModified != 1) {
            Log("SAVE NOT NEEDED for MIP profile %i - no changes made", kLow, i);
        } else if (m_bUnread[i]) {
            // Writing it would put the blanks of a failed read over the modem's values.
            Log("MIP profile %i was not read - not saved", kError, i);
            return false;
        } else {
            if (!WriteProfile(p))
                return false;
            written = true;
        }
        if (!p.szMnAaaSsd.IsEmpty())
            p.szSessionPwd.Empty();
    }
    // The flags go out only when a profile was written. A change of uEnabled alone therefore needs
    // uModified set, as the repair in Load does.
    if (written) {
        // After a failed read of the flags, the cache holds 0 for each profile not set since.
        // Sending that would disable profiles the modem has enabled.
        if (!m_bFlagsKnown) {
            Log("Enable flags were not read - not saved", kError);
        } else {
            VYX_RCODE rc = VyxPstSetDsMipEnableProf(flags, 2 * m_dwTimeout);
            if (rc != VYX_RC_OK) {
                Log("SetDsMipEnableProf failed! (%i)", kError, (int)rc);
                return false;
            }
            Log("SetDsMipEnableProf SUCCESS! (%i)", kLow, 0);
        }
    }
    Log("-CDatMIP::Save()", kLow);
    return true;
}

// Changes the cache only; the modem gets the profile at the next Save. The slot is chosen by the
// profile's own number, and the copy is marked modified whatever mark it came with. A slot that
// could not be read stays marked unread, so Save still refuses it.
bool CDatMIP::Set(const MipProfile& profile)
{
    if (profile.uProfile >= kProfiles)
        return false;
    m_profiles[profile.uProfile] = profile;
    m_profiles[profile.uProfile].uModified = 1;
    return true;
}

// The caller puts the wanted number in profile.uProfile before the call. A number outside the
// table returns false and leaves the profile as it was.
bool CDatMIP::Get(MipProfile& profile) const
{
    if (profile.uProfile >= kProfiles)
        return false;
    profile = m_profiles[profile.uProfile];
    return true;
}

unsigned CDatMIP::GetModifiedCount() const
{
    unsigned count = 0;
    for (const MipProfile& p : m_profiles)
        count += p.uModified;
    return count;
}

// Profile 0 does not count. Flags of 1, 1, 0 give one enabled profile and true; 0, 1, 1 give two
// and false.
bool CDatMIP::HasAtMostOneExtraEnabled() const
{
    if (m_nNumProfiles < 2)
        return true;
    int enabled = 0;
    for (int i = 1; i < m_nNumProfiles; ++i)
        enabled += m_profiles[i].uEnabled == 1;
    return enabled < 2;
}

// Asks the modem only while the stored number is -1, so after one success the answer comes from
// the cache until Reset. Both pointers may be null. On failure the index is set to -1 and
// *pProfile is not touched.
bool CDatMIP::GetActiveProfile(int* pnIndex, MipProfile* pProfile, bool bZeroAsOne)
{
    for (int attempt = 0; m_nActiveProfile == -1 && attempt < kAttempts; ++attempt) {
        WORD active = 0;
        VYX_RCODE rc = VyxPstGetDsMipActiveProf(&active, 2 * m_dwTimeout);
        if (rc == VYX_RC_OK) {
            m_nActiveProfile = active;
            break;
        }
        Log("Get DsMipActiveProf failed! (%i)", kError, (int)rc);
        Pause();
    }
    if (m_nActiveProfile == -1) {
        if (pnIndex)
            *pnIndex = -1;
        return false;
    }
    int reported = m_nActiveProfile == 0 && bZeroAsOne ? 1 : m_nActiveProfile;
    if (pnIndex)
        *pnIndex = reported;
    if (pProfile) {
        // An answer beyond the table names no profile: the first one stands in.
        *pProfile = m_profiles[reported < kProfiles ? reported : 1];
    }
    return true;
}

// The cached number changes only after the modem accepted it, so a failed call leaves the earlier
// active profile in place.
bool CDatMIP::SetActiveProfile(int nIndex)
{
    if (nIndex < 0 || nIndex >= kProfiles)
        return false;
    VYX_RCODE rc = VyxPstSetDsMipActiveProf((WORD)nIndex, 2 * m_dwTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set DsMipActiveProf failed! (%i)", kError, (int)rc);
        return false;
    }
    m_nActiveProfile = nIndex;
    return true;
}

// Searches from profile 1, as profile 0 is not offered, and stays within the reported number of
// profiles. A result of -1 means none is disabled.
int CDatMIP::FindDisabledProfile() const
{
    if (m_nNumProfiles < 2)
        return -1;
    for (int i = 1; i < m_nNumProfiles; ++i)
        if (m_profiles[i].uEnabled == 0)
            return i;
    return -1;
}

// An index outside the table, such as -1, asks about the active profile. If that is unknown or
// lies outside the table too, the answer is false.
bool CDatMIP::HasSharedSecret(int nIndex) const
{
    if (nIndex < 0 || nIndex >= kProfiles) {
        if (m_nActiveProfile < 0 || m_nActiveProfile >= kProfiles)
            return false;
        nIndex = m_nActiveProfile;
    }
    return !m_profiles[nIndex].szMnAaaSsd.IsEmpty();
}

// Copies the modem's backup of each reported profile into the cache, then writes them all through
// Save. A failed read returns before anything is written, but the slots handled so far already
// hold backup values. The enable flags are not part of the backup calls and stay as cached.
bool CDatMIP::RestoreFromBackup()
{
    for (int i = 0; i < m_nNumProfiles; ++i) {
        MipProfile& p = m_profiles[i];
        char nai[kBufferSize] = {};
        VYX_RCODE rc = VyxPstGetDsMipGenUserBak((WORD)i, sizeof nai, nai, &p.uMnHaSpiEna, &p.uMnHaSpi,
                                                &p.uMnAaaSpiEna, &p.uMnAaaSpi, &p.uRevTun, &p.uHomeAddr,
                                                &p.uPriHaAddr, &p.uSecHaAddr, 4 * m_dwTimeout);
        if (rc != VYX_RC_OK) {
            Log("Get DsMipNumGenUserBak failed! (%i)", kError, (int)rc);
            return false;
        }
        p.szNai = TextOfBuffer(nai, sizeof nai);
        char ha[kBufferSize] = {}, aaa[kBufferSize] = {};
        rc = VyxPstGetDsMipSsUserBak((WORD)i, sizeof ha, ha, sizeof aaa, aaa, 2 * m_dwTimeout);
        if (rc != VYX_RC_OK) {
            Log("Get DsMipSsUserProfBak failed! (%i)", kError, (int)rc);
            return false;
        }
        // These calls return no lengths, so each secret ends at the first zero or at the end of
        // its buffer.
        p.szMnHaSsd = TextOfBuffer(ha, sizeof ha);
        p.szMnAaaSsd = TextOfBuffer(aaa, sizeof aaa);
        p.uModified = 1;
        // The backup has replaced the fields a failed read left blank, so Save may write this slot
        // again.
        m_bUnread[i] = false;
    }
    return Save(true);
}

// Returns true only when there is an error with a message to show. A failed call, no error, a call
// without Mobile IP and an unknown code all return false. The outputs are zeroed first, but
// *pwCode can hold a code even on false: 77 matches no range and stays there.
bool CDatMIP::GetMipErrCode(WORD* pwMessageId, WORD* pwCode, WORD* pwExtraCode)
{
    *pwMessageId = *pwCode = *pwExtraCode = 0;
    VYX_RCODE rc = m_bDmu ? VyxGetMipErrCodeEx(pwCode, pwExtraCode, m_dwTimeout)
                          : VyxGetMipErrCode(pwCode, m_dwTimeout);
    if (rc != VYX_RC_OK) {
        Log("Get MipErrCode failed! (%i)", kError, (int)rc);
        return false;
    }
    WORD code = *pwCode;
    // Code 89 is judged by the extra code: 0 means success and anything else gives message 1306.
    // It is handled here because the table has no row for it.
    if (code == 89) {
        if (*pwExtraCode == 0) {
            Log("DMU OK", kMedium);
            return false;
        }
        *pwMessageId = 1306;
    } else if (code == 65535) {
        Log("Not a MIP call", kMedium);
        return false;
    } else {
        for (const ErrorMessage& m : kErrorMessages)
            if (code >= m.wFirst && code <= m.wLast)
                *pwMessageId = m.wMessageId;
        if (*pwMessageId == 0) {
            Log("Unknown MIP ErrCode (%i)", kError, code);
            return false;
        }
    }
    Log("MIP ErrCode (%i, %i)", kHigh, code, *pwExtraCode);
    return true;
}
