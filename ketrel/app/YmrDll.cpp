// Binds VyxYmr.dll by its full path in the program folder, so that no
// library of that name elsewhere on the search path is ever loaded, and
// resolves its exports by their plain names (the C calling convention).
#include "YmrDll.h"

#include "VyxUtility.h"

namespace {

// Loads one library and keeps the address of each export in a table indexed by the Export
// enumeration. CallInt and CallText serve the exports without arguments, while Init and
// CheckIsValidNAI use signatures of their own; all four get their address from Entry. The name
// array and the enumeration are matched by position alone, so an export added, dropped or moved in
// one needs the same change in the other.
const char kLibraryName[] = "VyxYmr.dll";

// In the order of CYmrDll::Export.
const char* const kExportNames[CYmrDll::kExportCount] = {
    "Ymr_Init",
    "Ymr_Close",
    "Ymr_GetYmrMode",
    "Ymr_SetYmrMode",
    "Ymr_IsSplitTunnelingEnabled",
    "Ymr_SetIsSplitTunnelingEnabled",
    "Ymr_IsAutoConnectEnabled",
    "Ymr_SetIsAutoConnectEnabled",
    "Ymr_IsAutoConnectDefaultON",
    "Ymr_SetIsAutoConnectDefaultON",
    "Ymr_IsMSBindingsEnabled",
    "Ymr_SetIsMSBindingsEnabled",
    "Ymr_IsInstallBMEnabled",
    "Ymr_SetIsInstallBMEnabled",
    "Ymr_GetCorpRealm",
    "Ymr_SetCorpRealm",
    "Ymr_GetSWUpdateServer",
    "Ymr_SetSWUpdateServer",
    "Ymr_GetCorpSupportNum",
    "Ymr_SetCorpSupportNum",
    "Ymr_GetCorpSupportString",
    "Ymr_SetCorpSupportString",
    "Ymr_GetPrimaryHomeAgent",
    "Ymr_SetPrimaryHomeAgent",
    "Ymr_GetSecondaryHomeAgent",
    "Ymr_SetSecondaryHomeAgent",
    "Ymr_GetHomeAgentSSD",
    "Ymr_SetHomeAgentSSD",
    "Ymr_IsUseProxyServer",
    "Ymr_GetPreferredDNS",
    "Ymr_GetAlternateDNS",
    "Ymr_GetPreferredWINS",
    "Ymr_GetAlternateWINS",
    "Ymr_GetProxyAddress",
    "Ymr_GetProxyPort",
    "Ymr_SetIsUseProxyServer",
    "Ymr_SetPreferredDNS",
    "Ymr_SetAlternateDNS",
    "Ymr_SetPreferredWINS",
    "Ymr_SetAlternateWINS",
    "Ymr_SetProxyAddress",
    "Ymr_SetProxyPort",
    "Ymr_CheckIsValidNAI",
};

// GetProcAddress gives an untyped address, so the compiler cannot check these signatures against
// the library; a wrong one shows only when the call is made.
typedef int(__cdecl* IntProc)();
typedef const char*(__cdecl* TextProc)();
typedef int(__cdecl* InitProc)(const char* path, int checkOnly);
typedef int(__cdecl* NaiProc)(const char* nai, int requireRealm);

}  // namespace

CYmrDll::CYmrDll() : m_hModule(NULL)
{
    for (FARPROC& pfn : m_pfn)
        pfn = NULL;
}

CYmrDll::~CYmrDll() {}

int CYmrDll::InitDll()
{
    if (m_hModule)
        return 1;

    CString strPath = GetExeDirectory();
    // An empty folder would leave a bare file name, which LoadLibraryA looks for along the search
    // path. The name adds 10 characters and the zero needs one more, so a folder of 249 characters
    // passes and one of 250 is refused.
    if (strPath.IsEmpty() || strPath.GetLength() + lstrlenA(kLibraryName) >= MAX_PATH)
        return 0;
    strPath += kLibraryName;
    m_hModule = LoadLibraryA(strPath);
    if (!m_hModule)
        return 0;

    int nFound = 0;
    // The loop goes on past a missing export, so the ones that were found can still be called
    // although the result is 0.
    for (int i = 0; i < kExportCount; i++) {
        m_pfn[i] = GetProcAddress(m_hModule, kExportNames[i]);
        if (m_pfn[i])
            nFound++;
    }
    return nFound == kExportCount ? 1 : 0;
}

// A 0 may be the library's own answer or mean that the export could not be called; the caller
// cannot tell the two apart.
int CYmrDll::CallInt(Export e) const
{
    IntProc pfn = Entry<IntProc>(e);
    return pfn ? pfn() : 0;
}

LPCSTR CYmrDll::CallText(Export e) const
{
    TextProc pfn = Entry<TextProc>(e);
    // The library may itself return NULL; that too becomes an empty text, so callers need no test
    // for NULL.
    const char* text = pfn ? pfn() : NULL;
    return text ? text : "";
}

int CYmrDll::Init(LPCSTR lpszFileName, int nCheckOnly)
{
    InitProc pfn = Entry<InitProc>(kInit);
    return pfn ? pfn(lpszFileName, nCheckOnly) : 0;
}

int CYmrDll::CheckIsValidNAI(LPCSTR lpszNai, int nRequireRealm)
{
    NaiProc pfn = Entry<NaiProc>(kCheckIsValidNAI);
    return pfn ? pfn(lpszNai, nRequireRealm) : 0;
}

// Only the library's own close routine runs here: the module handle and the table stay as they
// are, so later wrapper calls still reach the library.
int CYmrDll::Close() { return CallInt(kClose); }
int CYmrDll::GetYmrMode() { return CallInt(kGetYmrMode); }
int CYmrDll::IsAutoConnectEnabled() { return CallInt(kIsAutoConnectEnabled); }
int CYmrDll::IsAutoConnectDefaultON() { return CallInt(kIsAutoConnectDefaultON); }
int CYmrDll::IsMSBindingsEnabled() { return CallInt(kIsMSBindingsEnabled); }
int CYmrDll::IsInstallBMEnabled() { return CallInt(kIsInstallBMEnabled); }
int CYmrDll::IsUseProxyServer() { return CallInt(kIsUseProxyServer); }

LPCSTR CYmrDll::GetCorpRealm() { return CallText(kGetCorpRealm); }
LPCSTR CYmrDll::GetSWUpdateServer() { return CallText(kGetSWUpdateServer); }
LPCSTR CYmrDll::GetCorpSupportNum() { return CallText(kGetCorpSupportNum); }
LPCSTR CYmrDll::GetCorpSupportString() { return CallText(kGetCorpSupportString); }
LPCSTR CYmrDll::GetPrimaryHomeAgent() { return CallText(kGetPrimaryHomeAgent); }
LPCSTR CYmrDll::GetSecondaryHomeAgent() { return CallText(kGetSecondaryHomeAgent); }
LPCSTR CYmrDll::GetHomeAgentSSD() { return CallText(kGetHomeAgentSSD); }
LPCSTR CYmrDll::GetPreferredDNS() { return CallText(kGetPreferredDNS); }
LPCSTR CYmrDll::GetAlternateDNS() { return CallText(kGetAlternateDNS); }
LPCSTR CYmrDll::GetPreferredWINS() { return CallText(kGetPreferredWINS); }
LPCSTR CYmrDll::GetAlternateWINS() { return CallText(kGetAlternateWINS); }
LPCSTR CYmrDll::GetProxyAddress() { return CallText(kGetProxyAddress); }
LPCSTR CYmrDll::GetProxyPort() { return CallText(kGetProxyPort); }
