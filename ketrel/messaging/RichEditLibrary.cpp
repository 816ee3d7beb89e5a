// Loads RICHED20.DLL by its full path in the system folder, so that a file
// of that name planted in the program's or the current folder is never
// loaded; a holder frees it when the program ends.
#include "RichEditLibrary.h"

#include <afxwin.h>

namespace {

struct RichEditHolder {
    HMODULE hModule = NULL;
    ~RichEditHolder()
    {
        if (hModule)
            FreeLibrary(hModule);
    }
};

RichEditHolder s_richEdit;

}  // namespace

BOOL LoadRichEdit20()
{
    if (!AfxInitRichEdit())
        return FALSE;
    if (!s_richEdit.hModule) {
        char path[MAX_PATH];
        static const char kName[] = "\\RICHED20.DLL";
        UINT length = GetSystemDirectoryA(path, MAX_PATH);
        if (length == 0 || length + sizeof kName > MAX_PATH)
            return FALSE;
        lstrcatA(path, kName);
        s_richEdit.hModule = LoadLibraryA(path);
    }
    return s_richEdit.hModule != NULL;
}
