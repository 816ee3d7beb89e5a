// A program that opens the modem library's session on a given port and then
// makes one call with a long time-out; the test that starts it kills it while
// the call is under way.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "VyxCdma1x.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    VYX_OPEN_BLOCK block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwRemotePort = (DWORD)atoi(argv[1]);
    if (VyxApiOpenEx(VYX_OPEN_KIND, &block) != VYX_RC_OK)
        return 1;
    WORD state;
    VyxGetLockStatus(&state, 60000);
    return 0;
}
