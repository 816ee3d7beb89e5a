// The vehicle modem's start-up connection and its remote logging switch:
// the program's "Startup" key (HKEY_LOCAL_MACHINE) mirrors the modem's
// start-up block, and "Logging" (HKEY_CURRENT_USER) names a log listener.
// Reads open the keys without creating them; only a write creates a key.
#include "Utility.h"

#include <stdio.h>
#include <string.h>

#include "AppData.h"
#include "RegNames.h"
#include "VyxUtility.h"

namespace {

// The program's key + subkey, opened for reading only; FALSE when the key
// or the application's registry key is missing.
BOOL OpenToRead(CVyxRegistry& reg, HKEY hRoot, LPCSTR lpszSubKey)
{
    CString path = CUtility::BuildRegistryPath(TRUE, lpszSubKey);
    return !path.IsEmpty() && reg.Connect(hRoot) && reg.Open(path, CVyxRegistry::permissionRead);
}

// At most 15 characters of the text and a zero, in a 16-byte field.
void CopyAddress(char (&field)[16], LPCSTR lpszText)
{
    memset(field, 0, sizeof field);
    if (lpszText)
        lstrcpynA(field, lpszText, sizeof field);
}

DWORD ApiTimeout()
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
}

}  // namespace

BOOL CUtility::LoadStartupConfig(ZjStartupSettings* pSettings)
{
    CVyxRegistry reg;
    if (!pSettings || !OpenToRead(reg, HKEY_LOCAL_MACHINE, kRegStartup))
        return FALSE;
    CString ip;
    if (!reg.GetValue(kRegRemoteIp, ip))
        ip = kZjDefaultRemoteIp;
    DWORD dwRemotePort = kZjDefaultRemotePort;
    DWORD dwLocalPort = kZjDefaultLocalPort;
    reg.GetValue(kRegRemotePort, dwRemotePort);
    reg.GetValue(kRegLocalPort, dwLocalPort);
    CopyAddress(pSettings->szRemoteIp, ip);
    pSettings->dwRemotePort = dwRemotePort;
    pSettings->dwLocalPort = dwLocalPort;
    return TRUE;
}

BOOL CUtility::SetStartupConfig(ZjStartupSettings settings)
{
    CString path = BuildRegistryPath(TRUE, kRegStartup);
    CVyxRegistry reg;
    if (path.IsEmpty() || !reg.OpenC(path, HKEY_LOCAL_MACHINE))
        return FALSE;
    char ip[16];
    CopyAddress(ip, settings.szRemoteIp);
    reg.SetValue(kRegRemoteIp, ip);
    reg.SetValue(kRegRemotePort, settings.dwRemotePort);
    reg.SetValue(kRegLocalPort, settings.dwLocalPort);
    reg.Close();

    VYX_ZJ_STARTUP block;
    BuildStartupBlock(&block, settings);
    return VyxSetZjStartupCfg(block, ApiTimeout()) == 0;
}

void CUtility::BuildStartupBlock(VYX_ZJ_STARTUP* pBlock, const ZjStartupSettings& settings)
{
    // The bytes the program does not set go to the modem as zeros rather
    // than as whatever the stack held.
    memset(pBlock, 0, sizeof *pBlock);
    pBlock->dwSize = sizeof *pBlock;
    pBlock->dwRemotePort = settings.dwRemotePort;
    pBlock->dwLocalPort = settings.dwLocalPort;
    pBlock->dwAddressLength = 4;

    char ip[16];
    CopyAddress(ip, settings.szRemoteIp);
    // Each part's leading digits give one byte, at most four parts.
    const char* part = ip;
    for (int i = 0; i < 4 && part; i++) {
        unsigned value = 0;
        for (const char* digit = part; *digit >= '0' && *digit <= '9' && value < 1000; digit++)
            value = value * 10 + static_cast<unsigned>(*digit - '0');
        pBlock->bRemoteIp[i] = static_cast<BYTE>(value);
        part = strchr(part, '.');
        if (part)
            part++;
    }
}

void CUtility::FormatIp(ZjStartupSettings* pSettings, const VYX_ZJ_STARTUP& block)
{
    pSettings->dwSize = sizeof *pSettings;
    snprintf(pSettings->szRemoteIp, sizeof pSettings->szRemoteIp, "%i.%i.%i.%i", block.bRemoteIp[0],
             block.bRemoteIp[1], block.bRemoteIp[2], block.bRemoteIp[3]);
    pSettings->dwRemotePort = block.dwRemotePort;
    pSettings->dwLocalPort = block.dwLocalPort;
}

void CUtility::ApplyLogAtStartup()
{
    CVyxRegistry reg;
    DWORD dwOn = 0;
    if (OpenToRead(reg, HKEY_CURRENT_USER, kRegLogging))
        reg.GetValue(kRegLogAtStartup, dwOn);
    if (dwOn != 0)
        SetRemoteLogging(TRUE);
}

void CUtility::SetRemoteLogging(BOOL bOn)
{
    CString ip;
    DWORD dwPort = 0;
    CVyxRegistry reg;
    if (OpenToRead(reg, HKEY_CURRENT_USER, kRegLogging)) {
        if (!reg.GetValue(kRegRemoteIp, ip))
            ip.Empty();
        if (!reg.GetValue(kRegRemotePort, dwPort))
            dwPort = 0;
    }
    VYX_REMOTE_LOG block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    CopyAddress(block.szListenerIp, ip);
    block.dwListenerPort = dwPort;
    block.bOn = bOn ? 1 : 0;
    VyxEnableRemoteLogging(block);
}
