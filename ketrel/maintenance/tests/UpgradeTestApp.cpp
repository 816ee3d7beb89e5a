// The application object of the upgrade tests: the class library wants one
// for its windows and resources.
#include <afxwin.h>

namespace {

CWinApp s_app;

}  // namespace
