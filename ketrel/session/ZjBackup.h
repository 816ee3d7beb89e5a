// The vehicle modem's network configuration, kept while over-the-air
// activation switches the modem to connect on demand, so that the user's
// configuration can be put back afterwards. One instance per process.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

// The block the modem reads and writes whole; this class looks into none
// of it.
typedef VYX_ZJ_NETCONF ZjNetConf;
static_assert(sizeof(ZjNetConf) == 24, "the modem's network configuration block is 24 bytes");

class CZjBackup {
public:
    // The instance, made on the first call (NULL when that fails).
    static CZjBackup* GetInstance();
    static void Release();

    virtual ~CZjBackup();

    // Reads the modem's configuration and keeps it; FALSE when the read
    // failed (whatever was kept before stays).
    BOOL Save();
    // Writes the kept configuration back; TRUE with nothing kept. A failed
    // write keeps it for a later attempt.
    BOOL Restore();
    void Invalidate();

    ZjNetConf m_netConf;
    BYTE m_bValid;

private:
    CZjBackup();
    CZjBackup(const CZjBackup&) = delete;
    CZjBackup& operator=(const CZjBackup&) = delete;
};
