// A program built on VyxUtility, started by the tests from a folder of their
// making. "resource <out>" writes which file holds the library's error box
// and its default message; "event <out>" opens and closes the event file and
// writes its name. It writes nothing when VyxUtility refused to load.
#include "VyxUtility.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    CString result;
    if (strcmp(argv[1], "resource") == 0) {
        CString message = VyxLoadString(IDS_VYX_ERROR_UNKNOWN);
        char path[MAX_PATH] = "";
        HINSTANCE holder = AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_VYX_ERROR_BOX), RT_DIALOG);
        if (holder)
            GetModuleFileNameA(holder, path, MAX_PATH);
        result = CString(path) + "\n" + message + "\n";
    } else if (strcmp(argv[1], "event") == 0) {
        VyxEventMgr().Init();
        VyxEventMgr().Log("probe");
        VyxEventMgr().Exit();
        result = VyxEventMgr().GetFileName() + "\n";
    } else {
        return 2;
    }
    FILE* out = fopen(argv[2], "wb");
    if (!out)
        return 3;
    fputs(result, out);
    fclose(out);
    return 0;
}
