// The exported interface of VyxYmr.dll. Plain C names and the C calling
// convention, so that GetProcAddress finds them by their bare names. Texts
// answered by the getters stay the library's until that field's next setter
// or the next Ymr_Init. A NULL text argument is refused with 0.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int __cdecl Ymr_Init(const char* path, int checkOnly);
int __cdecl Ymr_Close(void);
int __cdecl Ymr_RemoveConfigFiles(void);

int __cdecl Ymr_GetYmrMode(void);
int __cdecl Ymr_IsSplitTunnelingEnabled(void);
int __cdecl Ymr_IsInstallBMEnabled(void);
int __cdecl Ymr_IsAutoConnectEnabled(void);
int __cdecl Ymr_IsAutoConnectDefaultON(void);
int __cdecl Ymr_IsMSBindingsEnabled(void);
const char* __cdecl Ymr_GetCorpRealm(void);
const char* __cdecl Ymr_GetSWUpdateServer(void);
const char* __cdecl Ymr_GetCorpSupportNum(void);
const char* __cdecl Ymr_GetCorpSupportString(void);
const char* __cdecl Ymr_GetPrimaryHomeAgent(void);
const char* __cdecl Ymr_GetSecondaryHomeAgent(void);
const char* __cdecl Ymr_GetHomeAgentSSD(void);
int __cdecl Ymr_IsUseProxyServer(void);
const char* __cdecl Ymr_GetPreferredDNS(void);
const char* __cdecl Ymr_GetAlternateDNS(void);
const char* __cdecl Ymr_GetPreferredWINS(void);
const char* __cdecl Ymr_GetAlternateWINS(void);
const char* __cdecl Ymr_GetProxyAddress(void);
const char* __cdecl Ymr_GetProxyPort(void);

int __cdecl Ymr_SetYmrMode(int mode);
int __cdecl Ymr_SetIsSplitTunnelingEnabled(int flag);
int __cdecl Ymr_SetIsInstallBMEnabled(int flag);
int __cdecl Ymr_SetIsAutoConnectEnabled(int flag);
int __cdecl Ymr_SetIsAutoConnectDefaultON(int flag);
int __cdecl Ymr_SetIsMSBindingsEnabled(int flag);
int __cdecl Ymr_SetCorpRealm(const char* text);
int __cdecl Ymr_SetSWUpdateServer(const char* text);
int __cdecl Ymr_SetCorpSupportNum(const char* text);
int __cdecl Ymr_SetCorpSupportString(const char* text);
int __cdecl Ymr_SetPrimaryHomeAgent(const char* text);
int __cdecl Ymr_SetSecondaryHomeAgent(const char* text);
int __cdecl Ymr_SetHomeAgentSSD(const char* text);
int __cdecl Ymr_SetIsUseProxyServer(int flag);
int __cdecl Ymr_SetPreferredDNS(const char* text);
int __cdecl Ymr_SetAlternateDNS(const char* text);
int __cdecl Ymr_SetPreferredWINS(const char* text);
int __cdecl Ymr_SetAlternateWINS(const char* text);
int __cdecl Ymr_SetProxyAddress(const char* text);
int __cdecl Ymr_SetProxyPort(const char* text);

// 1 when the user part (up to "@") has 3 to 64 letters, digits, "." or "_"
// and, with an "@", the rest equals the corporate realm exactly; without an
// "@" only when requireRealm is 0.
int __cdecl Ymr_CheckIsValidNAI(const char* nai, int requireRealm);

#ifdef __cplusplus
}
#endif
