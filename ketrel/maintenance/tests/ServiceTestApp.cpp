// The application object of the service window tests: the class library
// wants one, and the GPS setting's key is the application's, here a key of
// these tests' own. The application data lives for the whole run, as in the
// program, so the windows' checks of the program's end after a box find it
// running.
#include <afxwin.h>

#include <gtest/gtest.h>

#include "AppData.h"
#include "ProgramParts.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey("Corvane Inc\\ZJ Vesta Service Test"); }
};

TestApp s_app;

class AppDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseProgramParts(); g_pAppData = new CAppData; }
    void TearDown() override
    {
        g_pAppData->KeepFilesUnchanged();
        delete g_pAppData;
        g_pAppData = NULL;
    }
};

const ::testing::Environment* const s_appData = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

}  // namespace
