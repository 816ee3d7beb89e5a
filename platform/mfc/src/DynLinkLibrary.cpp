// Extension libraries and their links in the resource chain.
#include <afx.h>

#include "ResourceChain.h"

// Keeps each extension library's object in the shared resource chain from construction to
// destruction; the two functions fill in a module's state and delete its links again.
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(NULL)
{
    CResourceChain::Get().Link(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE), m_pNextDLL(NULL)
{
    CResourceChain::Get().Link(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    CResourceChain::Get().Unlink(this);
}

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (!hModule)
        return FALSE;
    // Only the first call records the module; later ones keep the stored handles and still answer
    // TRUE.
    if (!state.bInitialized) {
        state.hModule = hModule;
        state.hResource = hModule;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    // The NULL passed here stands for every module, so bAll reaches beyond this state's links.
    if (bAll)
        CResourceChain::Get().DeleteLinks(NULL);
    else if (state.hModule)
        CResourceChain::Get().DeleteLinks(state.hModule);
}
