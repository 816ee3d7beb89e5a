// The remote-access settings store behind the exported Ymr_* functions.
#include <windows.h>

#include "VyxYmr.h"

int __cdecl Ymr_Init(const char* path, int checkOnly)
{
    (void)path;
    (void)checkOnly;
    return 0;
}

int __cdecl Ymr_Close(void)
{
    return 1;
}
