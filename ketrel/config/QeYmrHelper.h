// The corporate remote-access flow: Mobile IP profile 1 of the modem tied
// to a corporate account by the remote-access mode. Callers make one on
// the stack for one call; what lasts lives in the profile and in the
// modem's session password. The three account dialogs and the remote-access
// settings reach the flow through YmrFlowContext, so tests can answer them.
#pragma once

#include <afxwin.h>

#include "DatMIP.h"

class CYmrDll;

// The three account dialogs as the flow runs them; TRUE on OK. The texts
// going in are the presets, those coming out the dialog's answer, the user
// name already completed to an NAI.
class IYmrDialogs {
public:
    virtual ~IYmrDialogs() {}
    // User name and password (386); a preset user name is shown read-only.
    virtual BOOL Logon(CString& strNai, CString& strPassword) = 0;
    // The user name associated with the card for good (387).
    virtual BOOL User(CString& strNai) = 0;
    // User name and password, each confirmed (388).
    virtual BOOL NewAccount(CString& strNai, CString& strPassword) = 0;
};

struct YmrFlowContext {
    CYmrDll* pYmr = nullptr;
    CDatMIP* pStore = nullptr;
    // The carrier's remote-access flag, and whether the settings file loaded.
    BOOL bRemoteAccess = FALSE;
    BOOL bSettingsLoaded = FALSE;
    IYmrDialogs* pDialogs = nullptr;
    DWORD dwTimeout = 1000;
    // Re-reads the profiles from the modem and shows them; may be null.
    void (*pfnRefreshMipList)() = nullptr;
    // Where the settings' software-update server goes; may be null.
    CString* pstrUpdateServer = nullptr;
    // The program's log unless a test hands its own.
    CDatMIP::LogSink pfnLog = nullptr;
};

class CQeYmrHelper {
public:
    // The program's settings, profile cache and dialogs.
    CQeYmrHelper();
    explicit CQeYmrHelper(const YmrFlowContext& context);
    virtual ~CQeYmrHelper();

    // 1 when the flow completed; 0 when the user cancelled, nothing was to
    // be done, or the program began to shut down under a dialog.
    int PromptCredentials(int nApply, int nForcePrompt);
    void ClearCredentials();
    void ApplyRemoteAccessSettings();
    // The user part before any "@", "@" and the corporate realm, at most
    // 64 characters.
    CString BuildNai(LPCSTR lpszUser) const;

    // What the dialogs need: the realm, the longest user name that still
    // fits beside it, the help text, and whether OK may be pressed.
    CString Realm() const;
    int UserLimit() const;
    CString SupportText() const;
    BOOL IsUserPartValid(LPCSTR lpszUser) const;
    BOOL CanLogon(LPCSTR lpszUser) const;
    BOOL CanSetUser(LPCSTR lpszUser, LPCSTR lpszConfirm) const;
    BOOL CanCreateAccount(LPCSTR lpszUser, LPCSTR lpszConfirm, LPCSTR lpszPassword, LPCSTR lpszPasswordConfirm) const;
    BOOL HasRemoteAccess() const { return m_context.bRemoteAccess; }

    enum { kMaxNai = 64, kProfile = 1 };

private:
    CQeYmrHelper(const CQeYmrHelper&) = delete;
    CQeYmrHelper& operator=(const CQeYmrHelper&) = delete;

    void Log(LPCSTR lpszText, int nLevel, int nValue = 0) const;
    void Refresh();
    void ReadProfile(MipProfile& profile);
    void WriteProfile(const MipProfile& profile);
    void GiveSessionPassword(MipProfile& profile, const CString& strPassword);

    YmrFlowContext m_context;
    bool m_bOwnDialogs = false;
};
