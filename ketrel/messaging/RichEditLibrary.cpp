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
    if (!s_richEdit.hModule)
        s_richEdit.hModule = AfxLoadSystemLibrary("RICHED20.DLL");
    return s_richEdit.hModule != NULL;
}
