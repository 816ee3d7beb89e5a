// The application object of the service window tests: the class library
// wants one, and the GPS setting's key is the application's, here a key of
// these tests' own.
#include <afxwin.h>

namespace {

class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey("Corvane Inc\\ZJ Vesta Service Test"); }
};

TestApp s_app;

}  // namespace
