// The kept network configuration of the vehicle modem.
#include "ZjBackup.h"

#include "app/Utility.h"

// The log's source column names the class.
static const char kLogSource[] = "ZjBackup";

#define LOG(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

static CZjBackup* s_pInstance = NULL;

CZjBackup* CZjBackup::GetInstance()
{
    if (!s_pInstance)
        s_pInstance = new (std::nothrow) CZjBackup;
    return s_pInstance;
}

void CZjBackup::Release()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CZjBackup::CZjBackup() : m_bValid(0)
{
    memset(&m_netConf, 0, sizeof(m_netConf));
}

CZjBackup::~CZjBackup() {}

// Configuration pages and transfers give the modem twice the usual time.
static DWORD ConfigTimeout()
{
    return 2 * CUtility::GetModemTimeout();
}

BOOL CZjBackup::Save()
{
    LOG("Saving ZJ NetCfg", 1, 0);
    // Read into a block of our own: a failed read may have written part of
    // it, and must not change what is kept.
    ZjNetConf conf;
    memset(&conf, 0, sizeof(conf));
    conf.dwSize = sizeof(conf);
    VYX_RCODE rc = VyxGetZjNetworkConf(&conf, ConfigTimeout());
    if (rc != VYX_RC_OK) {
        LOG("GetZjNetCfg failed %i", 3, rc);
        return FALSE;
    }
    m_netConf = conf;
    m_bValid = 1;
    return TRUE;
}

BOOL CZjBackup::Restore()
{
    LOG("Restoring ZJ NetCfg", 1, 0);
    if (!m_bValid) {
        LOG("Restore ZJ NetCfg skipped", 1, 0);
        return TRUE;
    }
    VYX_RCODE rc = VyxSetZjNetworkConf(m_netConf, ConfigTimeout());
    if (rc != VYX_RC_OK) {
        LOG("SetZjNetCfg failed %i", 3, rc);
        return FALSE;
    }
    m_bValid = 0;
    return TRUE;
}

void CZjBackup::Invalidate()
{
    m_bValid = 0;
}
