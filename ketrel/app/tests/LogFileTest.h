// Tests of what the log writes to "ketrellog.txt": each test has a data
// object of its own with logging on (the one around it waits), starts the
// utility object when it wants the file opened, and reads the file back
// whole.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "AppData.h"
#include "UiTest.h"
#include "Utility.h"

class LogFileTest : public ::testing::Test {
protected:
    static std::string LogPath() { return uitest::ProgramFolder() + "ketrellog.txt"; }

    static std::string ReadLog()
    {
        std::string log;
        uitest::ReadWholeFile(LogPath(), log);
        return log;
    }

    void SetUp() override
    {
        DeleteFileA(LogPath().c_str());
        m_pOuterData = g_pAppData;
        g_pAppData = new CAppData;
        g_pAppData->m_prefs.m_global.m_bLog = 1;
    }

    void TearDown() override
    {
        EndUtility();
        delete g_pAppData;
        g_pAppData = m_pOuterData;
    }

    void StartUtility() { g_pUtility = new CUtility; }

    void EndUtility()
    {
        CUtility* pUtility = g_pUtility;
        g_pUtility = NULL;
        delete pUtility;
    }

private:
    CAppData* m_pOuterData = NULL;
};
