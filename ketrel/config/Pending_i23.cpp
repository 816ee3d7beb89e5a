// What the Mobile IP profile store answers until it is built: no profile
// can be made active and there is no backup to restore, so every caller
// takes its failure path. The file goes when the store is built.
#include "DatMIP.h"

bool CDatMIP::SetActiveProfile(int)
{
    return false;
}

bool CDatMIP::RestoreFromBackup()
{
    return false;
}
