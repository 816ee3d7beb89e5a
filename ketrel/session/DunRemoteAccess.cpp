// The corporate remote-access settings of the 1x entry: its name servers
// in the entry, and its proxy as WinInet's per-connection options, which
// Internet Explorer reads when that connection is up.
#include "DunLayer.h"

#include <wininet.h>

#include <stdio.h>

#include "AppData.h"
#include "Utility.h"

// Both WinInet calls below go through this pointer, so another function of the same signature can
// take their place.
BOOL(WINAPI* g_pfnDunInternetSetOption)(LPVOID, DWORD, LPVOID, DWORD) = InternetSetOptionA;

// The name servers are only put into the caller's record in memory, while the proxy goes straight
// to WinInet under the connection's name.
void DunApplyRemoteAccessSettings(RASENTRY* pEntry, LPCSTR lpszConnection)
{
    if (!g_pAppData)
        return;
    CYmrDll& ymr = g_pAppData->m_Ymr;
    if (ymr.GetYmrMode() == 0)
        return;
    // Without this flag RAS ignores the four server addresses filled in below.
    pEntry->dwfOptions |= RASEO_SpecificNameServers;
    CUtility::ParseIpAddress(&pEntry->ipaddrDns.a, ymr.GetPreferredDNS());
    CUtility::ParseIpAddress(&pEntry->ipaddrDnsAlt.a, ymr.GetAlternateDNS());
    CUtility::ParseIpAddress(&pEntry->ipaddrWins.a, ymr.GetPreferredWINS());
    CUtility::ParseIpAddress(&pEntry->ipaddrWinsAlt.a, ymr.GetAlternateWINS());

    // Host "proxy" and port "8080" give "proxy:8080". The text is handed over even when the proxy
    // is off; the flags below decide its use.
    CString proxy = CString(ymr.GetProxyAddress()) + ":" + ymr.GetProxyPort();
    CString connection(lpszConnection);
    char empty[] = "";
    INTERNET_PER_CONN_OPTIONA options[3];
    options[0].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[0].Value.pszValue = proxy.GetBuffer(0);
    options[1].dwOption = INTERNET_PER_CONN_FLAGS;
    // Direct access stays allowed in both cases; the proxy bit is added only when the setting is
    // exactly 1.
    options[1].Value.dwValue = PROXY_TYPE_DIRECT | (ymr.IsUseProxyServer() == 1 ? PROXY_TYPE_PROXY : 0);
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[2].Value.pszValue = empty;
    INTERNET_PER_CONN_OPTION_LISTA list;
    list.dwSize = sizeof list;
    // The list holds bare pointers, so the strings must outlive the call; their buffers are
    // released only at the end.
    list.pszConnection = connection.GetBuffer(0);
    list.dwOptionCount = 3;
    list.dwOptionError = 0;
    list.pOptions = options;
    if (!g_pfnDunInternetSetOption(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof list))
        printf("InternetSetOption failed! (%d)\n", static_cast<int>(GetLastError()));
    // Makes WinInet read its settings again; it runs even after a failed set, which is only
    // printed.
    g_pfnDunInternetSetOption(NULL, INTERNET_OPTION_REFRESH, NULL, 0);
    proxy.ReleaseBuffer();
    connection.ReleaseBuffer();
}
