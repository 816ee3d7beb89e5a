// Control containment: nothing to enable, as the suite's dialogs hold no
// ActiveX controls.
#include <afxdisp.h>

void AFXAPI AfxEnableControlContainer() {}
