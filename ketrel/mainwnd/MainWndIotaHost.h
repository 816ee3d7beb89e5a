// The main window as the provisioning helper reaches it: the application's
// carrier values, the connection manager, the status display and boxes,
// the modem library, the Mobile IP profiles, the dial-up entries and the
// provisioning library in the program folder.
#pragma once

#include "config/IotaHost.h"

// Declares the adapter that lets the provisioning helper work through IIotaHost without knowing
// the main window, the connection manager or the modem library. Requests go in through the
// interface and are passed on at once; the object stores only the window pointer. Answers that
// depend on the manager are worked out anew at each call, so two calls in a row can differ.
// StartFacts exists to collect the start conditions in one go.
class CDlgKetrel;
class CObjConnMgr;

class CMainWndIotaHost : public IIotaHost {
public:
    // Keeps the pointer without owning it or testing it for null; the window must outlive this
    // object.
    explicit CMainWndIotaHost(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}

    void Log(LPCSTR lpszText, int nValue1, int nValue2) override;
    void LogWith(LPCSTR lpszPrefix, LPCSTR lpszText) override;
    CString IotaKey() override;
    int CarrierId() override;
    bool IsMobileIpSupported() override;
    CString EntryName1x() override;
    CString EntryName2() override;
    CString CarrierName() override;
    // The return value tells whether the setting was read; strValue is replaced in either case.
    BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) override;
    DWORD IdleLimitMs() override;
    void SetPrefIncomplete(int nValue) override;
    DWORD ModemTimeout() override;
    CString LoadText(UINT nId) override;

    bool HasConnMgr() override;
    int ConnState() override;
    int CallKind() override;
    bool IsPacketCallDormant() override;
    int PacketCallState() override;
    bool IsDialupReady() override;
    DWORD IdleTime() override;
    IotaStartFacts StartFacts() override;
    void DataCallEnd() override;
    BOOL DataCallStart(LPCSTR lpszEntry, LPCSTR lpszParam) override;
    void VoiceCallStart(LPCSTR lpszNumber, LPCSTR lpszName) override;
    void ConnMgrReset() override;

    void ShowTimedMessage(LPCSTR lpszText, int nMode) override;
    void ClearTimedMessage() override;
    void AskYesNo(LPCSTR lpszText) override;

    DWORD GetNetConf(IotaNetConf& conf, DWORD dwTimeout) override;
    DWORD SetNetConf(const IotaNetConf& conf, DWORD dwTimeout) override;
    DWORD GetPhoneNumber(CString& strNumber, DWORD dwTimeout) override;
    DWORD ResetModem() override;
    DWORD SetVestaCnxSetup(const BYTE* pBlock, DWORD dwTimeout) override;

    int GetActiveProfile() override;
    BOOL SetActiveProfile(int nProfile) override;
    int NumProfiles() override;
    bool IsProfileEnabled(int nProfile) override;
    void ReloadProfiles() override;

    void GetSipCredentials() override;
    void GetSip2Credentials() override;
    void RepairConnectoids() override;
    // Gives 0 for an entry made, 1 for one already listed and -1 for failure.
    int AddDunItem(LPCSTR lpszName, LPCSTR lpszNumber, LPCSTR lpszUser, LPCSTR lpszPassword) override;
    BOOL RemoveDunEntry(LPCSTR lpszName) override;

    // NULL when the folder is unknown, the path is too long or the load fails; PsaProc and FreePsa
    // need a module that did load.
    HMODULE LoadPsa() override;
    FARPROC PsaProc(HMODULE hModule, LPCSTR lpszName) override;
    void FreePsa(HMODULE hModule) override;
    HWND NotifyWindow() override;

private:
    // May be NULL, so test the result before using it.
    CObjConnMgr* Mgr();

    CDlgKetrel* m_pDlg;
};
