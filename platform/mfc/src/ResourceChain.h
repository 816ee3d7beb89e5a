// The process-wide resource chain behind AfxFindResourceHandle and
// CString::LoadString: the program's resource handle first, then each
// CDynLinkLibrary in the order it joined. One per process, in ZJMfc.dll.
#pragma once

#include <afx.h>

class CResourceChain {
public:
    static CResourceChain& Get();

    HINSTANCE GetInstanceHandle() const { return m_hInstance; }
    HINSTANCE GetResourceHandle() const { return m_hResource; }
    void SetResourceHandle(HINSTANCE hResource) { m_hResource = hResource; }

    void Link(CDynLinkLibrary* pLibrary);
    void Unlink(CDynLinkLibrary* pLibrary);
    BOOL IsLinked(HMODULE hModule);
    // Deletes the links of one module (or, with NULL, every link).
    void DeleteLinks(HMODULE hModule);

    HINSTANCE FindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
    BOOL LoadString(UINT nID, CString& string);

private:
    CResourceChain();
    CResourceChain(const CResourceChain&) = delete;
    CResourceChain& operator=(const CResourceChain&) = delete;

    // The modules to search, in order; at most nMax of them.
    int Snapshot(HMODULE* phModules, int nMax);

    HINSTANCE m_hInstance;
    HINSTANCE m_hResource;
    CRITICAL_SECTION m_lock;
    CDynLinkLibrary* m_pHead;
};
