// The connection manager's view of the Mobile IP profiles, over the
// program's one profile cache (CAppData::m_datMIP). An account's password
// is the profile's MN-AAA shared secret, the one a save writes to the
// modem; the profile keeps no remember flag, so the flag reads as set
// exactly when that secret is not empty.
#pragma once

#include "DatMIP.h"
#include "session/IMipStore.h"

class CDatMIPStore : public IMipStore {
public:
    // NULL: the application's cache, looked up at each call, so that this
    // object never outlives what it reads.
    explicit CDatMIPStore(CDatMIP* pStore = NULL) : m_pStore(pStore) {}

    BOOL GetMipErrCode(WORD& wMessageId, WORD& wErrCode, WORD& wExtended) override;
    BOOL GetActiveProfile(MipAccount& account) override;
    BOOL SetActiveProfile(int nProfile) override;
    BOOL GetProfile(int nProfile, MipAccount& account) override;
    BOOL StoreProfile(const MipAccount& account) override;
    int GetNumProfiles() override;
    BOOL HasAtMostOneExtraEnabled() override;
    BOOL EditAccount(int nProfile, CWnd* pParent) override;

private:
    CDatMIP* Store() const;

    CDatMIP* m_pStore;
};
