// An extension library of the class library, started as VyxUtility starts:
// it joins the chain, then loads its resource library from the folder
// beside it, and leaves both on unload. It also brings a class made by name.
#include <afx.h>

static AFX_EXTENSION_MODULE g_module = {};
static HINSTANCE g_hResource;

class CChainRecord : public CObject {
    DECLARE_DYNCREATE(CChainRecord)
public:
    CChainRecord() = default;
};

IMPLEMENT_DYNCREATE(CChainRecord, CObject)

extern "C" HINSTANCE ChainExtResourceHandle()
{
    return g_hResource;
}

static HINSTANCE LoadResourceLibrary(HINSTANCE hInstance)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(hInstance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return NULL;
    CString folder(path);
    folder = folder.Left(folder.ReverseFind('\\') + 1);
    return AfxLoadLibrary(folder + "chainres\\ChainRes.dll");
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_module);
        g_hResource = LoadResourceLibrary(hInstance);
        if (!g_hResource) {
            AfxTermExtensionModule(g_module);
            return FALSE;
        }
    } else if (dwReason == DLL_PROCESS_DETACH) {
        if (g_hResource)
            AfxFreeLibrary(g_hResource);
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}
