// The activation wizard's road to the rest of the program: the log, the
// machine's carrier settings, the application's Mobile IP profiles, the
// connection manager and the network-configuration backup.
#pragma once

#include "ProvVoiceCall.h"
#include "ProvisionModel.h"

class CProvisionHost : public IProvisionHost, public IProvVoiceHost {
public:
    // The wizard's carrier values as the application holds them.
    static ProvisionCarrier ReadCarrier();

    void Log(LPCSTR lpszText, int nLevel, int nValue1 = 0, int nValue2 = 0) override;
    BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) override;
    BOOL StoreProfileNai(int nProfile, LPCSTR lpszNai) override;
    void OnModemReset() override;

    void Log(LPCSTR lpszText, int nLevel, int nValue1) override { Log(lpszText, nLevel, nValue1, 0); }
    int GetConnState() override;
    void ClearRadioDisconnected() override;
    BOOL IsRadioDisconnected() override;
    BOOL DialOtasp(LPCSTR lpszNumber) override;
    BOOL SaveBackup(VYX_ZJ_NETCONF* pSaved) override;
    void RestoreBackup() override;
    void InvalidateBackup() override;
};
