#include "DatMIPStore.h"

#include "DlgAcctConfig.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"

namespace {

void ToAccount(const MipProfile& profile, MipAccount& account)
{
    account.nProfile = profile.uProfile;
    account.wEnabled = profile.uEnabled;
    account.strNai = profile.szNai;
    account.strPassword = profile.szMnAaaSsd;
    account.wRememberPassword = profile.szMnAaaSsd.IsEmpty() ? 0 : 1;
}

}  // namespace

CDatMIP* CDatMIPStore::Store() const
{
    if (m_pStore)
        return m_pStore;
    return g_pAppData ? g_pAppData->m_datMIP : NULL;
}

BOOL CDatMIPStore::GetMipErrCode(WORD& wMessageId, WORD& wErrCode, WORD& wExtended)
{
    wMessageId = wErrCode = wExtended = 0;
    CDatMIP* pStore = Store();
    return pStore && pStore->GetMipErrCode(&wMessageId, &wErrCode, &wExtended);
}

// Active profile 0 is taken as profile 1, as every caller of the program
// wants it; the record is the one a later StoreProfile writes back.
BOOL CDatMIPStore::GetActiveProfile(MipAccount& account)
{
    CDatMIP* pStore = Store();
    MipProfile profile;
    if (!pStore || !pStore->GetActiveProfile(NULL, &profile, true))
        return FALSE;
    ToAccount(profile, account);
    return TRUE;
}

BOOL CDatMIPStore::SetActiveProfile(int nProfile)
{
    CDatMIP* pStore = Store();
    return pStore && pStore->SetActiveProfile(nProfile);
}

BOOL CDatMIPStore::GetProfile(int nProfile, MipAccount& account)
{
    CDatMIP* pStore = Store();
    if (!pStore || nProfile < 0 || nProfile >= CDatMIP::kProfiles)
        return FALSE;
    MipProfile profile;
    profile.uProfile = (WORD)nProfile;
    if (!pStore->Get(profile))
        return FALSE;
    ToAccount(profile, account);
    return TRUE;
}

// Only the fields an account carries change; the rest of the profile is
// written back as the cache holds it.
BOOL CDatMIPStore::StoreProfile(const MipAccount& account)
{
    CDatMIP* pStore = Store();
    if (!pStore || account.nProfile < 0 || account.nProfile >= CDatMIP::kProfiles)
        return FALSE;
    MipProfile profile;
    profile.uProfile = (WORD)account.nProfile;
    if (!pStore->Get(profile))
        return FALSE;
    profile.uEnabled = account.wEnabled;
    profile.szNai = account.strNai;
    profile.szMnAaaSsd = account.strPassword;
    return pStore->Set(profile) && pStore->Save(true);
}

int CDatMIPStore::GetNumProfiles()
{
    CDatMIP* pStore = Store();
    return pStore ? pStore->GetNumProfiles() : 0;
}

BOOL CDatMIPStore::HasAtMostOneExtraEnabled()
{
    CDatMIP* pStore = Store();
    return !pStore || pStore->HasAtMostOneExtraEnabled();
}

BOOL CDatMIPStore::EditAccount(int nProfile, CWnd* pParent)
{
    if (!Store() || nProfile < 0 || nProfile >= CDatMIP::kProfiles)
        return FALSE;
    CDlgAcctConfig dialog(pParent);
    dialog.ResetAccount();
    dialog.m_account.uProfile = (WORD)nProfile;
    if (!Store()->Get(dialog.m_account))
        return FALSE;
    // The exit may have come while the dialog was up: the cache is gone then.
    if (dialog.DoModal() != IDOK || IsShuttingDown())
        return FALSE;
    CDatMIP* pStore = Store();
    return pStore && pStore->Set(dialog.m_account) && pStore->Save(true);
}
