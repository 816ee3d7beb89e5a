// The messaging tests' application object: strings load from the program's
// own resources, linked into the test.
#include <afxwin.h>

static CWinApp theApp("MessagingTest");
