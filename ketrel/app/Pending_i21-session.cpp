// Temporary until i18-voice lands; deleted at merge.
#include "Utility.h"

BOOL CUtility::IsCompressionClientInstalled()
{
    return FALSE;
}

BOOL CUtility::OpenCompressionClient()
{
    return FALSE;
}

void CUtility::CloseCompressionClient()
{
}

void CUtility::SetCompressionActive(BOOL, int, LPCSTR)
{
}
