// The modem's Mobile IP profiles as the connection manager and its dialogs
// use them: the last Mobile IP error, the active profile, and the accounts
// the user picks from. The program hands in the profile store; tests pass
// their own. Every call runs on the user-interface thread.
#pragma once

#include <afx.h>

class CWnd;

// What the connection manager and its dialogs touch of one profile.
struct MipAccount {
    int nProfile = 0;
    // 1 enabled.
    WORD wEnabled = 0;
    CString strNai;
    CString strPassword;
    WORD wRememberPassword = 0;
};

class IMipStore {
public:
    virtual ~IMipStore() {}

    // The modem's last Mobile IP error: its message string id (0 none), the
    // error code and the extended code. FALSE when the read failed, the
    // last call was no Mobile IP call or the code is not a known one.
    virtual BOOL GetMipErrCode(WORD& wMessageId, WORD& wErrCode, WORD& wExtended) = 0;
    virtual BOOL GetActiveProfile(MipAccount& account) = 0;
    // TRUE when the modem made profile nProfile the active one.
    virtual BOOL SetActiveProfile(int nProfile) = 0;
    virtual BOOL GetProfile(int nProfile, MipAccount& account) = 0;
    // Writes the profile into the table and the table into the modem.
    virtual BOOL StoreProfile(const MipAccount& account) = 0;
    virtual int GetNumProfiles() = 0;
    virtual BOOL HasAtMostOneExtraEnabled() = 0;
    // Lets the user edit profile nProfile's account; TRUE once the edited
    // account was written. A store that cannot edit answers FALSE.
    virtual BOOL EditAccount(int /*nProfile*/, CWnd* /*pParent*/) { return FALSE; }
};
