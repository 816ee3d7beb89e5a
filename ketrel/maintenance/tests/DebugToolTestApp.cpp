// The application object and the shared set-up of the Modem Debug tests:
// the program's registry key and the application data over this test's
// folder as the program folder.
#include <afxwin.h>

#include <gtest/gtest.h>

#include "ProgramParts.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey(kRegAppKey); }
};

TestApp s_app;

class DebugToolEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        g_pAppData->m_strRegBase = kRegPrefBase;
        g_pAppData->m_strAppDir = uitest::ProgramFolder().c_str();
    }
    void TearDown() override
    {
        delete g_pAppData;
        g_pAppData = NULL;
    }
};

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new DebugToolEnvironment);

}  // namespace
