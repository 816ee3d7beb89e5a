/* The system's libraries that a program loads at their first call are
 * taken by full path from the system folder: a plain name would be looked
 * for in the program's folder and along the search path first. */
#include <windows.h>
#include <delayimp.h>
#include <string.h>

static FARPROC WINAPI LoadFromSystemFolder(unsigned notify, PDelayLoadInfo info)
{
    char path[MAX_PATH * 2];
    UINT folder;
    size_t name;
    if (notify != dliNotePreLoadLibrary || info == NULL || info->szDll == NULL)
        return NULL;
    folder = GetSystemDirectoryA(path, MAX_PATH);
    name = strlen(info->szDll);
    if (folder == 0 || folder >= MAX_PATH || name >= MAX_PATH - 1)
        return NULL;
    path[folder] = '\\';
    memcpy(path + folder + 1, info->szDll, name + 1);
    return (FARPROC)LoadLibraryA(path);
}

PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
