// Temporary until i27-rest lands; deleted at merge.
#include "DlgPhonebook.h"

void CDlgPhonebook::AddSMSAction(LPCSTR, LPCSTR) {}
