// The version-information manager. The installed package's version file
// is read with the software-update check; until then nothing is loaded.
#include "VIFMgr.h"

CVIFMgr::CVIFMgr() {}

CVIFMgr::~CVIFMgr() {}

BOOL CVIFMgr::LoadLocalVIF(LPCSTR)
{
    return FALSE;
}
