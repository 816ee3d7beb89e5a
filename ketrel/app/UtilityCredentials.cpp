// The modem's data credentials (Simple IP per NAM, Mobile IP, and the PAP
// credentials of Quick Net Connect) copied into the two carrier entries of
// the phone book, and new credentials written into the modem with the
// vehicle modem's own connection set-up kept in step.
#include "Utility.h"

#include <string.h>

#include "AppData.h"
#include "DialupEntries.h"
#include "RegHelper.h"
#include "RegNames.h"
#include "VyxCdma1x.h"

// The log's source column names the class.
static const char kLogSource[] = "Utility";

namespace {

const int kLogError = 3;
const DWORD kCredentialSize = 256;
const int kMask = CUtility::kDunPhone | CUtility::kDunUser | CUtility::kDunPassword;
// The dial credentials of two carriers' Mobile IP service: settings in the
// carrier values of the machine, with the values the carriers use.
const char kMipPasswordValue[] = "MIP Dial Password";
const char kMipPasswordDefault[] = "mip";
const char kMipCredentialValue[] = "MIP Dial Credential";
const char kMipCredentialDefault[] = "MIP";

IDialupEntries& Dialup()
{
    return IDialupEntries::Get();
}

void Log(LPCSTR lpszText, VYX_RCODE rc, int nLine)
{
    CUtility::LogMessage(lpszText, kLogSource, kLogError, nLine, static_cast<int>(rc));
}

const PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

CString CarrierSetting(LPCSTR lpszValue, LPCSTR lpszDefault)
{
    char text[64];
    CRegHelper reg(0);
    if (reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszValue, text, sizeof text))
        return text;
    return lpszDefault;
}

// A secret read from the modem, wiped when it goes.
struct Secret {
    char text[kCredentialSize];
    Secret() { memset(text, 0, sizeof text); }
    ~Secret() { SecureZeroMemory(text, sizeof text); }
};

// The calls of one set of credentials and the messages of their failures.
struct CredentialCalls {
    VYX_RCODE(WINAPI* pfnGetUser)(char*, DWORD, DWORD);
    VYX_RCODE(WINAPI* pfnGetPassword)(char*, DWORD, DWORD);
    VYX_RCODE(WINAPI* pfnSetUser)(const char*, DWORD);
    VYX_RCODE(WINAPI* pfnSetPassword)(const char*, DWORD);
    LPCSTR lpszGetUserFailed;
    LPCSTR lpszGetPasswordFailed;
    LPCSTR lpszSetUserFailed;
    LPCSTR lpszSetPasswordFailed;
};

const CredentialCalls kSip = {VyxPstGetSipUserId,          VyxPstGetSipPassword,       VyxPstSetSipUserId,
                              VyxPstSetSipPassword,        "Get SIPUserID failed (%i)", "Get SIPPasswd failed (%i)",
                              "Set SIPUserID failed (%i)", "Set SIPPasswd failed (%i)"};
const CredentialCalls kSip2 = {VyxPstGetSip2UserId,          VyxPstGetSip2Password,
                               VyxPstSetSip2UserId,          VyxPstSetSip2Password,
                               "Get SIP2UserID failed (%i)", "Get SIP2Passwd failed (%i)",
                               "Set SIP2UserID failed (%i)", "Set SIP2Passwd failed (%i)"};
const CredentialCalls kPap = {VyxPstGetPapUserId,
                              VyxPstGetPapPassword,
                              VyxPstSetPapUserId,
                              VyxPstSetPapPassword,
                              "VyxPstGetPapUserId Failed: %i",
                              "VyxPstGetPapPassword Failed: %i",
                              "VyxPstSetPapUserId Failed: %i",
                              "VyxPstSetPapPassword Failed: %i"};

// Reads both credentials; each failure is logged, and both are tried.
BOOL ReadCredentials(const CredentialCalls& calls, DWORD dwTimeout, Secret* pUser, Secret* pPassword)
{
    BOOL ok = TRUE;
    VYX_RCODE rc = calls.pfnGetUser(pUser->text, kCredentialSize, dwTimeout);
    if (rc != VYX_RC_OK) {
        Log(calls.lpszGetUserFailed, rc, __LINE__);
        ok = FALSE;
    }
    rc = calls.pfnGetPassword(pPassword->text, kCredentialSize, dwTimeout);
    if (rc != VYX_RC_OK) {
        Log(calls.lpszGetPasswordFailed, rc, __LINE__);
        ok = FALSE;
    }
    pUser->text[kCredentialSize - 1] = pPassword->text[kCredentialSize - 1] = '\0';
    return ok;
}

BOOL WriteCredentials(const CredentialCalls& calls, DWORD dwTimeout, LPCSTR lpszUser, LPCSTR lpszPassword,
                      BOOL bWithPassword)
{
    BOOL ok = TRUE;
    VYX_RCODE rc = calls.pfnSetUser(lpszUser, dwTimeout);
    if (rc != VYX_RC_OK) {
        Log(calls.lpszSetUserFailed, rc, __LINE__);
        ok = FALSE;
    }
    if (bWithPassword) {
        rc = calls.pfnSetPassword(lpszPassword, dwTimeout);
        if (rc != VYX_RC_OK) {
            Log(calls.lpszSetPasswordFailed, rc, __LINE__);
            ok = FALSE;
        }
    }
    return ok;
}

// The vehicle modem's own set-up of a carrier connection, from what the
// phone book now holds, and only when the entry could be read.
BOOL SyncModemSetup(int nProfile, const CString& strName)
{
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    BOOL ok = TRUE;
    if (Dialup().GetEntry(strName, &fields) == kDunOk)
        ok = Dialup().WriteModemSetup(nProfile, strName, fields.szUserName, fields.szPassword, fields.szPhoneNumber);
    SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
    return ok;
}

}  // namespace

BOOL CUtility::GetSipCredentials()
{
    if (!g_pAppData)
        return FALSE;
    DWORD t = GetModemTimeout();
    WORD nam = 0;
    VYX_RCODE rc = VyxPstGetCurrentNam(&nam, 3 * t);
    if (rc != VYX_RC_OK) {
        // Without the NAM the set to copy is unknown: the entry stays.
        Log("Get NAM failed (%i)", rc, __LINE__);
        return FALSE;
    }
    Secret user, password;
    if (!ReadCredentials(nam == 0 ? kSip : kSip2, 3 * t, &user, &password))
        return FALSE;
    UpdateDunEntry(Pri().m_str1xEntryName, Pri().m_str1xDialString, user.text, password.text, "", "", kMask);
    return TRUE;
}

BOOL CUtility::GetSip2Credentials()
{
    if (!g_pAppData)
        return FALSE;
    int carrier = Pri().m_nCarrierId;
    if (carrier != 2 && carrier != 5)
        return TRUE;
    DWORD t = GetModemTimeout();
    WORD profile = 0;
    if (VyxPstGetDsMipActiveProf(&profile, 2 * t) != VYX_RC_OK)
        return FALSE;
    char nai[100] = "";
    WORD haSpiEnabled = 0, aaaSpiEnabled = 0, reverseTunnel = 0;
    DWORD haSpi = 0, aaaSpi = 0, homeAddress = 0, primaryHa = 0, secondaryHa = 0;
    if (VyxPstGetDsMipGenUser(profile, sizeof nai, nai, &haSpiEnabled, &haSpi, &aaaSpiEnabled, &aaaSpi,
                              &reverseTunnel, &homeAddress, &primaryHa, &secondaryHa, 4 * t) != VYX_RC_OK)
        return FALSE;
    nai[sizeof nai - 1] = '\0';
    CString user = nai, password = CarrierSetting(kMipPasswordValue, kMipPasswordDefault);
    if (carrier == 2)
        user = password = CarrierSetting(kMipCredentialValue, kMipCredentialDefault);
    UpdateDunEntry(Pri().m_str1xEntryName, Pri().m_str1xDialString, user, password, "", "", kMask);
    return TRUE;
}

BOOL CUtility::SetSipCredentials(LPCSTR lpszUserName, LPCSTR lpszPassword, BOOL bWithPassword)
{
    if (!g_pAppData)
        return FALSE;
    DWORD t = GetModemTimeout();
    WORD nam = 0;
    VYX_RCODE rc = VyxPstGetCurrentNam(&nam, 3 * t);
    BOOL ok = rc == VYX_RC_OK;
    // Without the NAM the set to write is unknown: none is written.
    if (ok)
        ok = WriteCredentials(nam == 0 ? kSip : kSip2, 3 * t, lpszUserName, lpszPassword, bWithPassword);
    else
        Log("Get NAM failed (%i)", rc, __LINE__);
    return SyncModemSetup(1, Pri().m_str1xEntryName) && ok;
}

BOOL CUtility::GetPapCredentials()
{
    if (!g_pAppData)
        return FALSE;
    Secret user, password;
    if (!ReadCredentials(kPap, 2 * GetModemTimeout(), &user, &password))
        return FALSE;
    UpdateDunEntry(Pri().m_strQncEntryName, Pri().m_strQncDialString, user.text, password.text, "", "", kMask);
    return TRUE;
}

BOOL CUtility::SetPapCredentials(LPCSTR lpszUserName, LPCSTR lpszPassword, BOOL bWithPassword)
{
    if (!g_pAppData)
        return FALSE;
    BOOL ok = WriteCredentials(kPap, 2 * GetModemTimeout(), lpszUserName, lpszPassword, bWithPassword);
    return SyncModemSetup(2, Pri().m_strQncEntryName) && ok;
}
