// The pump's view of the program's connection manager, reached through
// g_pConnMgr at each call: the status values the notifications keep, the
// call notifications the manager's window receives, and its auto-connect.
#pragma once

#include "NotifSeams.h"

class CObjConnMgr;

class CConnMgrNotif : public INotifConnMgr {
public:
    // The manager while it exists, else NULL.
    static CObjConnMgr* Current();

    void OnModemCallNotification(const DWORD* pRecord) override;
    HWND GetWindow() override;
    void SetRssi(int nDbm) override;
    void SetInService(BOOL bOn) override;
    int GetRoaming() override;
    void SetRoaming(int nRoaming) override;
    void SetV42bis(BOOL bOn) override;
    int GetPrev() override;
    void SetPrev(int nPrev) override;
    void SetE911Mode(BOOL bOn) override;
    void SetPacketZone(int nZone) override;
    void SetPowerSave(BOOL bOn) override;
    void SetCompressionOn(BOOL bOn) override;
    void SetZjConnected(BOOL bOn) override;
    void SetZjRadioDisconnected(BOOL bOn) override;
    void SetDormant(BOOL bOn) override;
    void SetZjFirstPass(BOOL bOn) override;
    void EnableAutoConnect(BOOL bEnable) override;
};
