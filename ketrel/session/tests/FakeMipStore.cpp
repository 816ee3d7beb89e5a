// The tests' Mobile IP profile table.
#include "FakeMipStore.h"

// Keeps six Mobile IP profiles in memory, each numbered by its index, and serves reads, writes and
// activation from that table. Flags set by a test make reading or activating the active profile
// fail, and the numbers of written profiles are kept in order.
CFakeMipStore::CFakeMipStore() : profiles(6)
{
    for (size_t i = 0; i < profiles.size(); i++)
        profiles[i].nProfile = (int)i;
}

BOOL CFakeMipStore::GetMipErrCode(WORD& wMessageId, WORD& wErrCode, WORD& wExtended)
{
    // An unknown error reports message id 0, but the other two codes are filled in either way.
    wMessageId = known ? messageId : 0;
    wErrCode = errCode;
    wExtended = extended;
    return known;
}

BOOL CFakeMipStore::GetActiveProfile(MipAccount& account)
{
    if (activeUnreadable)
        return FALSE;
    account = profiles[active];
    return TRUE;
}

BOOL CFakeMipStore::SetActiveProfile(int nProfile)
{
    if (refuseActive || nProfile < 0 || nProfile >= (int)profiles.size())
        return FALSE;
    active = nProfile;
    return TRUE;
}

BOOL CFakeMipStore::GetProfile(int nProfile, MipAccount& account)
{
    if (nProfile < 0 || nProfile >= (int)profiles.size())
        return FALSE;
    account = profiles[nProfile];
    return TRUE;
}

BOOL CFakeMipStore::StoreProfile(const MipAccount& account)
{
    profiles[account.nProfile] = account;
    stored.push_back(account.nProfile);
    return TRUE;
}

BOOL CFakeMipStore::HasAtMostOneExtraEnabled()
{
    int enabled = 0;
    // Profile 0 is left out of the count: 0 and 2 enabled give TRUE, 2 and 3 enabled give FALSE.
    for (size_t i = 1; i < profiles.size(); i++)
        enabled += profiles[i].wEnabled == 1;
    return enabled < 2 || profiles.size() < 2;
}

void CFakeMipStore::Enable(int nProfile, const char* nai, const char* password)
{
    profiles[nProfile].wEnabled = 1;
    profiles[nProfile].strNai = nai;
    profiles[nProfile].strPassword = password;
}
