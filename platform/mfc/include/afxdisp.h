// Control containment. The suite hosts no ActiveX controls in its dialogs,
// so enabling containment has nothing to set up; it is kept so start-up code
// reads as it would with MFC.
#pragma once

#include <afxwin.h>

void AFXAPI AfxEnableControlContainer();
