// The application object of the session's test programs: the class library
// wants one for its windows and resources.
#include <afxwin.h>

namespace {

CWinApp s_app;

}  // namespace
