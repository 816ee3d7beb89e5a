// The application object of the main window's test program: resources and
// the registry key come from it, as in the program.
#include <afxwin.h>

namespace {

class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey("Corvane Inc\\ZJ Vesta"); }
};

TestApp s_app;

}  // namespace
