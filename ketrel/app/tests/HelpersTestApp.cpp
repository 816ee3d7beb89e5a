// The helpers' test program has an application object, as every program on
// the class library does; the helpers reach its main window through it.
#include <afxwin.h>

static CWinApp theApp("KetrelHelpersTest");
