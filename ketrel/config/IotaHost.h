// What the provisioning helper asks of the program around it: the carrier
// values, the connection manager, the status display, the modem and its
// Mobile IP profiles, the dial-up entries and the provisioning library.
// The main window puts its own in place; tests pass theirs, so every
// decision of a session runs without a window or a modem.
#pragma once

#include <afxwin.h>

#include "VyxPsa.h"

// The modem's network configuration: six 32-bit words, word 0 its size.
struct IotaNetConf {
    DWORD words[6];
};
static_assert(sizeof(IotaNetConf) == 24, "the modem library's network configuration block");

// The conditions under which a provisioning call may be placed, read from
// the connection manager and the application at one moment.
struct IotaStartFacts {
    bool bCallActive = false;
    bool bModemLocked = false;
    bool bInService = true;
    bool bE911Mode = false;
    int nRoaming = 0;
    bool bNamValid = true;
    int nPrev = 6;
    bool bShuttingDown = false;
};

class IIotaHost {
public:
    virtual ~IIotaHost() {}

    // The log: a fixed text with up to two integers, or a fixed prefix
    // followed by a text from outside, never used as a format.
    virtual void Log(LPCSTR lpszText, int nValue1 = 0, int nValue2 = 0) = 0;
    virtual void LogWith(LPCSTR lpszPrefix, LPCSTR lpszText) = 0;

    // Application and carrier values.
    virtual CString IotaKey() = 0;
    virtual int CarrierId() = 0;
    virtual bool IsMobileIpSupported() = 0;
    virtual CString EntryName1x() = 0;
    virtual CString EntryName2() = 0;
    virtual CString CarrierName() = 0;
    // A carrier value under the machine's \PRI key; FALSE when not set.
    virtual BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) = 0;
    virtual DWORD IdleLimitMs() = 0;
    virtual void SetPrefIncomplete(int nValue) = 0;
    virtual DWORD ModemTimeout() = 0;
    virtual CString LoadText(UINT nId) = 0;

    // Connection manager.
    virtual bool HasConnMgr() = 0;
    virtual int ConnState() = 0;
    virtual int CallKind() = 0;
    virtual bool IsPacketCallDormant() = 0;
    // -1: no packet call object; else its state (3 dialling, 4 connected).
    virtual int PacketCallState() = 0;
    virtual bool IsDialupReady() = 0;
    virtual DWORD IdleTime() = 0;
    virtual IotaStartFacts StartFacts() = 0;
    virtual void DataCallEnd() = 0;
    virtual BOOL DataCallStart(LPCSTR lpszEntry, LPCSTR lpszParam) = 0;
    virtual void VoiceCallStart(LPCSTR lpszNumber, LPCSTR lpszName) = 0;
    // The modem was reset: state 0, no call kind, no call object.
    virtual void ConnMgrReset() = 0;

    // Status display and boxes.
    virtual void ShowTimedMessage(LPCSTR lpszText, int nMode) = 0;
    virtual void ClearTimedMessage() = 0;
    virtual void AskYesNo(LPCSTR lpszText) = 0;

    // Modem.
    virtual DWORD GetNetConf(IotaNetConf& conf, DWORD dwTimeout) = 0;
    virtual DWORD SetNetConf(const IotaNetConf& conf, DWORD dwTimeout) = 0;
    virtual DWORD GetPhoneNumber(CString& strNumber, DWORD dwTimeout) = 0;
    virtual DWORD ResetModem() = 0;
    virtual DWORD SetVestaCnxSetup(const BYTE* pBlock, DWORD dwTimeout) = 0;

    // Mobile IP profiles.
    virtual int GetActiveProfile() = 0;
    virtual BOOL SetActiveProfile(int nProfile) = 0;
    virtual int NumProfiles() = 0;
    virtual bool IsProfileEnabled(int nProfile) = 0;
    // Reads the profiles from the modem again and refreshes the main
    // window's list.
    virtual void ReloadProfiles() = 0;

    // Credentials and dial-up entries.
    virtual void GetSipCredentials() = 0;
    virtual void GetSip2Credentials() = 0;
    virtual void RepairConnectoids() = 0;
    virtual int AddDunItem(LPCSTR lpszName, LPCSTR lpszNumber, LPCSTR lpszUser, LPCSTR lpszPassword) = 0;
    virtual BOOL RemoveDunEntry(LPCSTR lpszName) = 0;

    // The provisioning library: loaded from the program folder only.
    virtual HMODULE LoadPsa() = 0;
    virtual FARPROC PsaProc(HMODULE hModule, LPCSTR lpszName) = 0;
    virtual void FreePsa(HMODULE hModule) = 0;
    virtual HWND NotifyWindow() = 0;
};
