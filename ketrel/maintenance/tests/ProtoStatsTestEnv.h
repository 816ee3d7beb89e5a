// What the Protocol Statistics tests share: a simulated modem of each
// test's own with its session open, the program's log switched on (it
// writes only while a main window object exists), and readers of the log
// and of the calls the modem saw.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "ModemTestSupport.h"

class CDlgKetrel;

class ProtoStatsModemTest : public ModemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The log's lines of this source holding "<level>\t<text>" whole.
    bool Logged(const char* source, const char* level, const std::string& text);
    std::string Log();
    // The modem's call lines of this function ("Name(args) -> rc").
    std::vector<std::string> Calls(const std::string& function);
    void Set(const std::string& name, const std::string& value);

    CDlgKetrel* m_pMain = nullptr;
};
