// Temporary until the Mobile IP profile work lands; deleted at merge.
#include "DatMIP.h"

bool CDatMIP::SetActiveProfile(int)
{
    return false;
}

bool CDatMIP::RestoreFromBackup()
{
    return false;
}
