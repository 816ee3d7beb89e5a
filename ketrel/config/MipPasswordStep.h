// Before a Mobile IP data call on the 1X entry: whether the modem still
// needs a password for the active profile, an auto-connect's cached one
// given again, else the remote-access account flow or the password prompt.
// The connection manager's host runs it; the prompts come through
// IMipPasswordPrompts so that tests can answer them.
#pragma once

#include <afxwin.h>

#include "DatMIP.h"

class CCachedPassword;

class IMipPasswordPrompts {
public:
    virtual ~IMipPasswordPrompts() {}
    // The password prompt; TRUE on OK.
    virtual BOOL AskPassword() = 0;
    // The remote-access flow for a call: 1 completed, 0 cancelled.
    virtual int PromptCredentials() = 0;
    virtual void RefreshMipList() = 0;
};

struct MipPasswordStepState {
    BOOL bRemoteAccess = FALSE;
    int nYmrMode = 0;
    BOOL bDmu = FALSE;
    BOOL bAutoConnected = FALSE;
    DWORD dwTimeout = 1000;
};

// FALSE when the user cancelled: the call is not dialled.
BOOL RunMipPasswordStep(const MipPasswordStepState& state, CDatMIP& store, CCachedPassword& cache,
                        IMipPasswordPrompts& prompts, CDatMIP::LogSink pfnLog = nullptr);
