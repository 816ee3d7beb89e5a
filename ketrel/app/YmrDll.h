// The run-time binding of VyxYmr.dll, the remote-access settings store.
// Built unbound with the application data; bound by the carrier read from
// the program folder only. Unbound, or with an entry point missing, every
// wrapper answers 0 or "" without calling anything.
#pragma once

#include <windows.h>

class CYmrDll {
public:
    CYmrDll();
    // Releases nothing: the library stays loaded until the process ends.
    virtual ~CYmrDll();

    // 1 when VyxYmr.dll is loaded (now or before) and all 43 entry points
    // were found; 0 when it cannot be loaded or one is missing. A library
    // that loaded stays loaded either way.
    int InitDll();

    // Ymr_Init: a NULL or empty file name means the library's default file.
    int Init(LPCSTR lpszFileName, int nCheckOnly);
    int Close();

    int GetYmrMode();
    int IsAutoConnectEnabled();
    int IsAutoConnectDefaultON();
    int IsMSBindingsEnabled();
    int IsInstallBMEnabled();
    int IsUseProxyServer();
    int CheckIsValidNAI(LPCSTR lpszNai, int nRequireRealm);

    // The texts stay the library's until its next setter or Ymr_Init.
    LPCSTR GetCorpRealm();
    LPCSTR GetSWUpdateServer();
    LPCSTR GetCorpSupportNum();
    LPCSTR GetCorpSupportString();
    LPCSTR GetPrimaryHomeAgent();
    LPCSTR GetSecondaryHomeAgent();
    LPCSTR GetHomeAgentSSD();
    LPCSTR GetPreferredDNS();
    LPCSTR GetAlternateDNS();
    LPCSTR GetPreferredWINS();
    LPCSTR GetAlternateWINS();
    LPCSTR GetProxyAddress();
    LPCSTR GetProxyPort();

    // The exports in the order they are resolved; the setters are bound
    // but have no wrapper. Ymr_RemoveConfigFiles is never bound.
    enum Export {
        kInit,
        kClose,
        kGetYmrMode,
        kSetYmrMode,
        kIsSplitTunnelingEnabled,
        kSetIsSplitTunnelingEnabled,
        kIsAutoConnectEnabled,
        kSetIsAutoConnectEnabled,
        kIsAutoConnectDefaultON,
        kSetIsAutoConnectDefaultON,
        kIsMSBindingsEnabled,
        kSetIsMSBindingsEnabled,
        kIsInstallBMEnabled,
        kSetIsInstallBMEnabled,
        kGetCorpRealm,
        kSetCorpRealm,
        kGetSWUpdateServer,
        kSetSWUpdateServer,
        kGetCorpSupportNum,
        kSetCorpSupportNum,
        kGetCorpSupportString,
        kSetCorpSupportString,
        kGetPrimaryHomeAgent,
        kSetPrimaryHomeAgent,
        kGetSecondaryHomeAgent,
        kSetSecondaryHomeAgent,
        kGetHomeAgentSSD,
        kSetHomeAgentSSD,
        kIsUseProxyServer,
        kGetPreferredDNS,
        kGetAlternateDNS,
        kGetPreferredWINS,
        kGetAlternateWINS,
        kGetProxyAddress,
        kGetProxyPort,
        kSetIsUseProxyServer,
        kSetPreferredDNS,
        kSetAlternateDNS,
        kSetPreferredWINS,
        kSetAlternateWINS,
        kSetProxyAddress,
        kSetProxyPort,
        kCheckIsValidNAI,
        kExportCount
    };

private:
    CYmrDll(const CYmrDll&) = delete;
    CYmrDll& operator=(const CYmrDll&) = delete;

    // The entry point, or NULL while unbound or when the library lacks it.
    template <class F> F Entry(Export e) const
    {
        if (!m_hModule || !m_pfn[e])
            return NULL;
        return reinterpret_cast<F>(reinterpret_cast<void*>(m_pfn[e]));
    }
    int CallInt(Export e) const;
    LPCSTR CallText(Export e) const;

    HMODULE m_hModule;
    FARPROC m_pfn[kExportCount];
};
