// Free functions of VyxUtility.
#include "VyxUtility.h"

CString GetExeDirectory()
{
    CString path;
    char* buffer = path.GetBuffer(MAX_PATH);
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path cut at MAX_PATH is not a folder we can trust; answer none.
    path.ReleaseBuffer(length < MAX_PATH ? (int)length : 0);
    return path.Left(path.ReverseFind('\\') + 1);
}
