// The password never reaches the log; the NAI only as literal text.
#include "QeYmrHelper.h"

#include "DlgYmrAccount.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "app/YmrDll.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

// Runs the corporate account flow: the mode in the settings decides which dialog asks for a user
// name or password, and the answers end in profile 1 and in the modem's session. PromptCredentials
// is the main path: it may first apply the settings, then refreshes, reads the profile, asks
// through IYmrDialogs and writes the profile back. Settings, store and dialogs are reached through
// m_context, filled from g_pAppData or handed in by the caller.
const int kLow = 0, kMedium = 1, kError = 3;

void ProgramLog(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    CUtility::LogMessage(lpszText, "CQeYmrHelper", nLevel, 0, nValue1, nValue2, nValue3);
}

void RefreshMainWindowList()
{
    // Loaded once, so the null test and the call see the same window; without a main window the
    // refresh is skipped.
    if (CDlgKetrel* pDlg = g_pDlgKetrel.load())
        pDlg->UpdateMipList();
}

// The real dialogs, owned by the main window while it is there.
class CProgramYmrDialogs : public IYmrDialogs {
public:
    explicit CProgramYmrDialogs(const CQeYmrHelper& helper) : m_helper(helper) {}

    BOOL Logon(CString& strNai, CString& strPassword) override
    {
        CDlgYmrLogon dialog(m_helper, Owner());
        dialog.m_strUser = strNai;
        // Both arguments are written on OK alone; after a cancel the caller's texts stay as
        // passed.
        if (dialog.DoModal() != IDOK)
            return FALSE;
        strNai = dialog.m_strUser;
        strPassword = dialog.m_strPassword;
        return TRUE;
    }
    BOOL User(CString& strNai) override
    {
        CDlgYmrUser dialog(m_helper, Owner());
        // Both boxes start from the same text, which is the equality CanSetUser asks for.
        dialog.m_strUser = dialog.m_strConfirm = strNai;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        strNai = dialog.m_strUser;
        return TRUE;
    }
    BOOL NewAccount(CString& strNai, CString& strPassword) override
    {
        CDlgYmrNewAccount dialog(m_helper, Owner());
        dialog.m_strUser = dialog.m_strConfirm = strNai;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        strNai = dialog.m_strUser;
        strPassword = dialog.m_strPassword;
        return TRUE;
    }

private:
    static CWnd* Owner() { return g_pDlgKetrel.load(); }
    const CQeYmrHelper& m_helper;
};

}  // namespace

CQeYmrHelper::CQeYmrHelper()
{
    // The context then keeps its null pointers, and PromptCredentials returns 0 without asking.
    if (!g_pAppData)
        return;
    m_context.pYmr = &g_pAppData->m_Ymr;
    m_context.pStore = g_pAppData->m_datMIP;
    m_context.bRemoteAccess = g_pAppData->m_prefs.m_pri.m_bRemoteAccess;
    m_context.bSettingsLoaded = g_pAppData->m_bYmrReady;
    m_context.dwTimeout = g_pAppData->m_nApiTimeout;
    m_context.pfnRefreshMipList = RefreshMainWindowList;
    m_context.pstrUpdateServer = &g_pAppData->m_strUpdateServer;
    // The adapter just stores the reference, so nothing of the half-built helper is used yet.
    m_context.pDialogs = new CProgramYmrDialogs(*this);
    m_bOwnDialogs = true;
}

CQeYmrHelper::CQeYmrHelper(const YmrFlowContext& context) : m_context(context) {}

CQeYmrHelper::~CQeYmrHelper()
{
    // Dialogs that came in through a caller's context stay the caller's to free.
    if (m_bOwnDialogs)
        delete m_context.pDialogs;
}

void CQeYmrHelper::Log(LPCSTR lpszText, int nLevel, int nValue) const
{
    (m_context.pfnLog ? m_context.pfnLog : ProgramLog)(lpszText, nLevel, nValue, 0, 0);
}

void CQeYmrHelper::Refresh()
{
    if (m_context.pfnRefreshMipList)
        m_context.pfnRefreshMipList();
}

void CQeYmrHelper::ReadProfile(MipProfile& profile)
{
    profile.uProfile = kProfile;
    if (!m_context.pStore || !m_context.pStore->Get(profile))
        Log("m_datMIP.Get() failed", kError);
}

void CQeYmrHelper::WriteProfile(const MipProfile& profile)
{
    if (!m_context.pStore)
        return;
    m_context.pStore->Set(profile);
    if (!m_context.pStore->Save(true))
        Log("m_datMIP.Save() failed", kError);
    // After the save, because the refresh re-reads the modem; it also runs when the save failed,
    // so the list shows what the modem really holds.
    Refresh();
}

// The password lives in the modem's session and in this run's cache only;
// the stored secret is emptied so that the next save clears the modem's.
void CQeYmrHelper::GiveSessionPassword(MipProfile& profile, const CString& strPassword)
{
    VYX_RCODE rc = VyxSetMIPSessionPassword(kProfile, strPassword, m_context.dwTimeout);
    if (rc != VYX_RC_OK)
        Log("VyxSetMIPSessionPassword() failed: %i", kMedium, (int)rc);
    // Changes the caller's copy; PromptCredentials hands it to the store with WriteProfile after
    // its switch.
    profile.szSessionPwd = strPassword;
    profile.szMnAaaSsd.Empty();
}

CString CQeYmrHelper::Realm() const
{
    return m_context.pYmr ? CString(m_context.pYmr->GetCorpRealm()) : CString();
}

int CQeYmrHelper::UserLimit() const
{
    // An edit limit of 0 would mean none at all.
    int limit = kMaxNai - 1 - Realm().GetLength();
    // A realm of 20 characters leaves 64 - 1 - 20 = 43 for the user; one of 63 or more gives 1.
    return limit < 1 ? 1 : limit;
}

CString CQeYmrHelper::SupportText() const
{
    if (!m_context.pYmr)
        return CString();
    CString format, text;
    format.LoadString(IDS_YMR_SUPPORT);
    CString who = m_context.pYmr->GetCorpSupportString();
    CString number = m_context.pYmr->GetCorpSupportNum();
    // The two settings are placed as text, never read as a format.
    int first = format.Find("%s");
    int second = first < 0 ? -1 : format.Find("%s", first + 2);
    // A text without two places for the settings is shown as it is.
    if (second < 0)
        return format;
    // With "Call %s at %s." first is 5 and second 11, so the pieces kept are "Call ", the 4
    // characters " at " and the final ".".
    text = format.Left(first) + who + format.Mid(first + 2, second - first - 2) + number + format.Mid(second + 2);
    return text;
}

CString CQeYmrHelper::BuildNai(LPCSTR lpszUser) const
{
    CString realm = Realm();
    CString user = lpszUser ? lpszUser : "";
    int at = user.Find('@');
    // Lets a complete NAI be passed in again without gaining a second realm.
    if (at >= 0)
        user = user.Left(at);
    if (user.GetLength() + 1 + realm.GetLength() > kMaxNai) {
        // The user part gives way, never the realm: 60 characters beside a realm of 10 would make
        // 71, so 53 are kept and the NAI is exactly 64 long.
        int keep = kMaxNai - 1 - realm.GetLength();
        user = user.Left(keep < 0 ? 0 : keep);
        Log("NAI exceeds %i - truncating NAI", kLow, kMaxNai);
    }
    CString nai = user + "@" + realm;
    // Cuts something only when the realm alone exceeds 63 characters and the user part is already
    // empty.
    return nai.Left(kMaxNai);
}

BOOL CQeYmrHelper::IsUserPartValid(LPCSTR lpszUser) const
{
    if (!m_context.pYmr)
        return FALSE;
    CString user = lpszUser ? lpszUser : "";
    int at = user.Find('@');
    if (at >= 0)
        user = user.Left(at);
    // The user part goes in alone with 0, whereas PromptCredentials checks the whole stored NAI
    // with 1.
    return m_context.pYmr->CheckIsValidNAI(user, 0) != 0;
}

BOOL CQeYmrHelper::CanLogon(LPCSTR lpszUser) const
{
    return IsUserPartValid(lpszUser);
}

BOOL CQeYmrHelper::CanSetUser(LPCSTR lpszUser, LPCSTR lpszConfirm) const
{
    // The comparison is case-sensitive and covers the whole texts, including what follows an "@";
    // strcmp needs both pointers non-null.
    return IsUserPartValid(lpszUser) && strcmp(lpszUser, lpszConfirm) == 0;
}

BOOL CQeYmrHelper::CanCreateAccount(LPCSTR lpszUser, LPCSTR lpszConfirm, LPCSTR lpszPassword,
                                    LPCSTR lpszPasswordConfirm) const
{
    return IsUserPartValid(lpszUser) && *lpszUser && strcmp(lpszUser, lpszConfirm) == 0 &&
           strcmp(lpszPassword, lpszPasswordConfirm) == 0;
}

void CQeYmrHelper::ApplyRemoteAccessSettings()
{
    if (!m_context.bSettingsLoaded || !m_context.pYmr)
        return;
    CYmrDll& ymr = *m_context.pYmr;
    if (ymr.GetYmrMode() != 0) {
        // Brings the cache up to date first, since the whole profile is written back and just
        // three of its fields are replaced below.
        Refresh();
        MipProfile profile;
        ReadProfile(profile);
        profile.uPriHaAddr = CUtility::SplitIpAddress(ymr.GetPrimaryHomeAgent());
        profile.uSecHaAddr = CUtility::SplitIpAddress(ymr.GetSecondaryHomeAgent());
        profile.szMnHaSsd = ymr.GetHomeAgentSSD();
        // Saves without WriteProfile's refresh; ClearCredentials refreshes in modes 1 and 2, and
        // PromptCredentials does so after this call.
        if (m_context.pStore) {
            m_context.pStore->Set(profile);
            if (!m_context.pStore->Save(true))
                Log("m_datMIP.Save() failed", kError);
        }
    }
    if (m_context.pstrUpdateServer)
        *m_context.pstrUpdateServer = ymr.GetSWUpdateServer();
    // Reads the profile anew from the store, so the home agents set above survive its write.
    ClearCredentials();
}

void CQeYmrHelper::ClearCredentials()
{
    int mode = m_context.pYmr ? m_context.pYmr->GetYmrMode() : 0;
    MipProfile profile;
    ReadProfile(profile);
    // Mode 1 serves several users and keeps neither name nor password, mode 2 keeps the NAI, and
    // mode 3 keeps both, so it returns without a write.
    switch (mode) {
    case 1:
        profile.szNai.Empty();
        profile.szMnAaaSsd.Empty();
        profile.szSessionPwd.Empty();
        break;
    case 2:
        profile.szMnAaaSsd.Empty();
        profile.szSessionPwd.Empty();
        break;
    default:
        return;
    }
    WriteProfile(profile);
}

int CQeYmrHelper::PromptCredentials(int nApply, int nForcePrompt)
{
    if (nApply == 1)
        ApplyRemoteAccessSettings();
    if (!m_context.pYmr || !m_context.pDialogs)
        return 0;
    int mode = m_context.pYmr->GetYmrMode();
    Refresh();
    MipProfile profile;
    ReadProfile(profile);
    BOOL bValid = m_context.pYmr->CheckIsValidNAI(profile.szNai, 1) != 0;
    IYmrDialogs& dialogs = *m_context.pDialogs;

    switch (mode) {
    case 1: {
        // The name and password were just cleared, and this mode asks for them at each connection
        // instead.
        if (nApply == 1)
            return 0;
        // The name starts empty because a preset one would be read-only in the dialog.
        CString nai, password;
        BOOL bOk = dialogs.Logon(nai, password);
        // The exit frees the profile cache this flow writes.
        if (!bOk || IsShuttingDown())
            return 0;
        profile.szNai = nai;
        GiveSessionPassword(profile, password);
        break;
    }
    case 2: {
        if (!bValid || nForcePrompt == 1) {
            CString nai = profile.szNai;
            BOOL bOk = dialogs.User(nai);
            if (!bOk || IsShuttingDown())
                return 0;
            profile.szNai = nai;
            // Written before the password is asked for, so a cancel in the next dialog does not
            // lose the new name.
            WriteProfile(profile);
        }
        // Applying the settings asks for no password of a connection.
        if (nApply == 1)
            break;
        // The stored name is preset and cannot be edited there; the answer's name is dropped and
        // its password used.
        CString nai = profile.szNai, password;
        BOOL bOk = dialogs.Logon(nai, password);
        if (!bOk || IsShuttingDown())
            return 0;
        GiveSessionPassword(profile, password);
        break;
    }
    case 3: {
        // With a valid NAI and no forced prompt nothing is asked: the profile is written back as
        // read and the result is 1.
        if (!bValid || nForcePrompt == 1) {
            CString nai = profile.szNai, password;
            BOOL bOk = dialogs.NewAccount(nai, password);
            if (!bOk || IsShuttingDown())
                return 0;
            profile.szNai = nai;
            // Unlike the session password of modes 1 and 2, this one goes into the stored secret
            // and is saved with the profile.
            profile.szMnAaaSsd = password;
        }
        break;
    }
    default:
        return 0;
    }
    WriteProfile(profile);
    return 1;
}
