// The password is never logged; the NAI only as literal text.
#include "MipPasswordStep.h"

#include "app/LogFormat.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/CachedPassword.h"

namespace {

const int kMedium = 1;
const BOOL kMobileIpSlot = TRUE;

void ProgramLog(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    CUtility::LogMessage(lpszText, "CObjConnMgr", nLevel, 0, nValue1, nValue2, nValue3);
}

}  // namespace

BOOL RunMipPasswordStep(const MipPasswordStepState& state, CDatMIP& store, CCachedPassword& cache,
                        IMipPasswordPrompts& prompts, CDatMIP::LogSink pfnLog)
{
    CDatMIP::LogSink log = pfnLog ? pfnLog : ProgramLog;
    // No password is asked for when profile 1 has its secret, or when bDmu is set without remote
    // access.
    if (store.HasSharedSecret(1) || !(state.bRemoteAccess || !state.bDmu))
        return TRUE;
    BOOL bYmrSession = state.bRemoteAccess && state.nYmrMode == 1;
    BOOL bNeeded = TRUE;

    int index = -1;
    MipProfile profile;
    // The cache is tried for auto-connected calls only; others go on to a prompt.
    if (state.bAutoConnected && store.GetActiveProfile(&index, &profile, true)) {
        CString nai = profile.szNai, password;
        // An empty cached password is no password: giving it would clear
        // the modem's and dial without asking.
        if (cache.Lookup(nai, password, kMobileIpSlot, bYmrSession) && !password.IsEmpty()) {
            log("--Autoconnect: Cached pwd available", kMedium, 0, 0, 0);
            // The sink takes its text as a format, so a percent sign in the NAI must not reach it
            // raw.
            log(LogLiteral(nai), kMedium, 0, 0, 0);
            VYX_RCODE rc = VyxSetMIPSessionPassword((WORD)index, password, state.dwTimeout);
            // If the modem refuses the cached password, bNeeded stays TRUE and the user is asked.
            if (rc == VYX_RC_OK) {
                bNeeded = FALSE;
                if (bYmrSession) {
                    profile.szNai = nai;
                    profile.szSessionPwd = password;
                    store.Set(profile);
                    store.Save(true);
                    prompts.RefreshMipList();
                }
            } else {
                log("SetMIPSessionPw() failed: %i", kMedium, (int)rc, 0, 0);
            }
        }
    }
    if (!bNeeded)
        return TRUE;

    // Any non-zero mode takes the account flow, though only mode 1 counts as a session above.
    if (state.bRemoteAccess && state.nYmrMode != 0) {
        int result = prompts.PromptCredentials();
        // Shutdown can begin while the prompt is open; it ends the step like a cancel, before the
        // cache is changed.
        if (IsShuttingDown() || result == 0)
            return FALSE;
    } else {
        BOOL bGiven = prompts.AskPassword();
        if (IsShuttingDown() || !bGiven)
            return FALSE;
    }
    // The profile is read again because the prompt may have changed it. If that fails, only the
    // caching is skipped and the call goes on.
    if (store.GetActiveProfile(&index, &profile, true)) {
        // GiveMipPassword puts the password in one of these two fields; the remembered one comes
        // first.
        const CString& secret = !profile.szMnAaaSsd.IsEmpty() ? profile.szMnAaaSsd : profile.szSessionPwd;
        cache.Set(profile.szNai, secret, kMobileIpSlot);
    }
    return TRUE;
}
