#include "QeYmrHelper.h"

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

void CQeYmrHelper::PromptCredentials(int, int)
{
    CDlgNotYet(IDD_YMR_CREDENTIALS_NOT_YET).DoModal();
}
