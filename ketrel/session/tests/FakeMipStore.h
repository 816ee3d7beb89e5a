// The modem's Mobile IP profiles as the session's tests set them: six
// profiles in a table, the active one, the last error, and what was
// written or made active.
#pragma once

#include <vector>

#include "session/IMipStore.h"

class CFakeMipStore : public IMipStore {
public:
    CFakeMipStore();

    BOOL GetMipErrCode(WORD& wMessageId, WORD& wErrCode, WORD& wExtended) override;
    BOOL GetActiveProfile(MipAccount& account) override;
    BOOL SetActiveProfile(int nProfile) override;
    BOOL GetProfile(int nProfile, MipAccount& account) override;
    BOOL StoreProfile(const MipAccount& account) override;
    int GetNumProfiles() override { return (int)profiles.size(); }
    BOOL HasAtMostOneExtraEnabled() override;

    // Enables profile n with this user name and password.
    void Enable(int nProfile, const char* nai, const char* password);

    std::vector<MipAccount> profiles;
    int active = 1;
    // The active profile cannot be read.
    bool activeUnreadable = false;
    // SetActiveProfile fails.
    bool refuseActive = false;
    // What GetMipErrCode answers; known false: the error is not a known one.
    bool known = false;
    WORD messageId = 0, errCode = 0, extended = 0;
    std::vector<int> stored;
};
