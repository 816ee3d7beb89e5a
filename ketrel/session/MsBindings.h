// Whether the modem's data connections carry the Microsoft network client
// and file and printer sharing. The vehicle modem's card (an NDIS
// connection) keeps them as binding paths of the network configuration;
// every other connection as options of its phone-book entry.
#pragma once

#include <windows.h>

#include "ZjNetCfg.h"

// nMode 1: bindings on; any other value: off. 0 done (or already so),
// 1 an NDIS change failed, else the dial-up layer's failure.
int VyxSetMSBindings(LPCSTR lpszConnection, int nMode);
// 1 on, 0 off or unreadable.
int VyxGetMSBindings(LPCSTR lpszConnection);

// The network configuration, opened, used and closed within each call.
HRESULT NetCfgOpen(BOOL bLock, LPCWSTR lpszClient, INetCfg** ppNetCfg, LPWSTR* ppszHolder);
int NetCfgClose(INetCfg* pNetCfg, BOOL bReleaseLock);
INetCfgBindingPath* NetCfgFindBindingPath(INetCfg* pNetCfg, LPCWSTR lpszComponent, LPCWSTR lpszToken);
BOOL NetCfgIsClientBindingEnabled(LPCWSTR lpszToken);
BOOL NetCfgEnableMsBindings(BOOL bEnable, LPCWSTR lpszClientToken, LPCWSTR lpszServerToken);
void NetCfgRelease(IUnknown* pUnknown);

extern const wchar_t kClientBindingPath[];
extern const wchar_t kServerBindingPath[];
