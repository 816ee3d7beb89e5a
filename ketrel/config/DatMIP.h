// The modem's six Mobile IP profiles, cached; one store lives in the
// application data object and is built and freed with it, the M.IP page
// keeps another for its edits. Every modem call blocks the caller for up to
// its time-out; used on the user-interface thread only.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

struct MipProfile {
    WORD uProfile = 0;
    WORD uEnabled = 0;
    CString szNai;
    WORD uMnHaSpiEna = 0;
    DWORD uMnHaSpi = 0;
    WORD uMnAaaSpiEna = 0;
    DWORD uMnAaaSpi = 0;
    WORD uRevTun = 0;
    DWORD uHomeAddr = 0;
    DWORD uPriHaAddr = 0;
    DWORD uSecHaAddr = 0;
    // Secrets hold any bytes; their length is the string's.
    CString szMnHaSsd;
    CString szMnAaaSsd;
    // Typed by the user for this run; never written to the modem.
    CString szSessionPwd;
    WORD uModified = 0;
};

// Every field but the session password, the secrets byte for byte.
bool IsSameMipProfile(const MipProfile& a, const MipProfile& b);

// A library buffer of a known size as text: up to its first zero or its
// end, whichever comes first.
CString TextOfBuffer(const char* pBuffer, size_t nSize);

class CDatMIP {
public:
    enum { kProfiles = 6, kBufferSize = 100 };

    CDatMIP();
    virtual ~CDatMIP();

    void Reset();
    bool Load(bool bRepair);
    bool Save(bool bOnlyModified);
    bool Set(const MipProfile& profile);
    bool Get(MipProfile& profile) const;
    unsigned GetModifiedCount() const;
    bool HasAtMostOneExtraEnabled() const;
    bool GetActiveProfile(int* pnIndex, MipProfile* pProfile, bool bZeroAsOne);
    bool SetActiveProfile(int nIndex);
    int FindDisabledProfile() const;
    int GetNumProfiles() const { return m_nNumProfiles; }
    bool HasSharedSecret(int nIndex) const;
    bool RestoreFromBackup();
    bool GetMipErrCode(WORD* pwMessageId, WORD* pwCode, WORD* pwExtraCode);

    // The modem-call time-out t and the carrier's DMU flag; the owner sets
    // them when the session opens.
    void SetModemTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }
    void SetDmu(bool bDmu) { m_bDmu = bDmu; }

    // Where log lines go; the program's log unless a test hands its own.
    using LogSink = void (*)(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3);
    void SetLogSink(LogSink pfnSink) { m_pfnLog = pfnSink; }
    // How the pause between tries is taken; Sleep unless a test counts them.
    using PauseFunc = void (*)(DWORD dwMilliseconds);
    void SetPause(PauseFunc pfnPause) { m_pfnPause = pfnPause; }

private:
    void Log(LPCSTR lpszText, int nLevel, int nValue1 = 0, int nValue2 = 0, int nValue3 = 0) const;
    void LogProfile(const MipProfile& profile) const;
    void Pause() const;
    void ReadProfile(int nIndex, const VYX_STRUCT_MipEnabled& flags, bool bFlagsRead);
    bool WriteProfile(MipProfile& profile);

    MipProfile m_profiles[kProfiles];
    int m_nActiveProfile;
    int m_nNumProfiles;

    DWORD m_dwTimeout = 1000;
    bool m_bDmu = false;
    LogSink m_pfnLog = nullptr;
    PauseFunc m_pfnPause = nullptr;
    // What a failed read left unknown is never written back over the modem.
    bool m_bFlagsKnown = false;
    bool m_bUnread[kProfiles] = {};
};
