// The application object and the shared set-up of the update tests: the
// program's registry key, the application data over this test's folder as
// the program folder, and the log in that folder.
#include <afxwin.h>

#include <gtest/gtest.h>

#include "MaintenanceTestEnv.h"
#include "ProgramParts.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "maintenance/VIFMgr.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey(kRegAppKey); }
};

TestApp s_app;

class UpdateEnvironment : public ::testing::Environment {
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
        if (g_pAppData && g_pAppData->m_vifMgr->GetSafeHwnd())
            g_pAppData->m_vifMgr->DestroyWindow();
        delete g_pAppData;
        g_pAppData = NULL;
    }
};

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new UpdateEnvironment);

}  // namespace
