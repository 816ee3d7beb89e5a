// The voice-assisted activation page without its window: the checks before
// the radio goes off the packet network, the switch to on-demand that keeps
// a data call from coming back, the one-second wait for the modem to confirm
// the disconnect, and the OTASP call at its end.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

// What the page reaches besides the modem: the log, the connection
// manager with its radio-disconnected flag, and the program's one
// network-configuration backup.
class IProvVoiceHost {
public:
    virtual ~IProvVoiceHost() {}
    virtual void Log(LPCSTR lpszText, int nLevel, int nValue1 = 0) = 0;
    virtual int GetConnState() = 0;
    virtual void ClearRadioDisconnected() = 0;
    virtual BOOL IsRadioDisconnected() = 0;
    // TRUE when the voice call was started; OTASP numbers are let through.
    virtual BOOL DialOtasp(LPCSTR lpszNumber) = 0;
    // Reads the modem's configuration into the backup and hands a copy.
    virtual BOOL SaveBackup(VYX_ZJ_NETCONF* pSaved) = 0;
    virtual void RestoreBackup() = 0;
    virtual void InvalidateBackup() = 0;
};

class CProvVoiceCall {
public:
    enum StartResult {
        Waiting,      // the timer runs
        InUse,        // a connection is up: nothing was done
        Failed,       // the disconnect or the read failed: only Cancel is left
        WriteFailed,  // the on-demand write failed: the page stays idle
    };
    enum TickResult { StillWaiting, TimedOut, Dialled };
    // Ticks that only wait; the next one times out.
    enum { kWaitTicks = 15, kTickMs = 1000 };
    enum { kOperatingAlwaysOn = 0, kOperatingOnDemand = 1 };

    CProvVoiceCall(IProvVoiceHost& host, DWORD dwTimeout) : m_host(host), m_dwTimeout(dwTimeout) {}
    CProvVoiceCall(const CProvVoiceCall&) = delete;
    CProvVoiceCall& operator=(const CProvVoiceCall&) = delete;

    // With the headset bit: TRUE when the modem says no headset is in. A
    // failed read counts as one present.
    BOOL IsHeadsetMissing(WORD wActivationMask);
    StartResult Start();
    TickResult Tick(LPCSTR lpszNumber);
    // Cancel, or the window going while the wait runs: the user's
    // configuration comes back.
    void Cancel();
    void OnWindowGone();
    BOOL IsWaiting() const { return m_bWaiting; }
    int GetTicks() const { return m_nTicks; }

private:
    IProvVoiceHost& m_host;
    DWORD m_dwTimeout;
    int m_nTicks = 0;
    BOOL m_bWaiting = FALSE;
};
