#include "DlgBinUpgrade.h"

#include "ReleaseName.h"

bool CDlgBinUpgrade::IsNewerRelease(const char* a, const char* b)
{
    return CReleaseName::IsNewer(a, b);
}
