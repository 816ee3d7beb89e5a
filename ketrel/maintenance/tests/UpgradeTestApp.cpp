// The application object of the upgrade tests: the class library wants one
// for its windows and resources. The application data is there as in the
// running program, so that the upgrade's steps after a pumping wait see a
// program that is not shutting down.
#include <afxwin.h>

#include <gtest/gtest.h>

#include "ProgramParts.h"
#include "app/AppData.h"

namespace {

CWinApp s_app;

class UpgradeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseProgramParts(); g_pAppData = new CAppData; }
    void TearDown() override
    {
        delete g_pAppData;
        g_pAppData = NULL;
    }
};

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new UpgradeEnvironment);

}  // namespace
