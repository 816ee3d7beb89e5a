// See ProtoStatsTestEnv.h.
#include "ProtoStatsTestEnv.h"

#include "UiTest.h"
#include "VyxUtility.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

// Surrounds each test with a running log and a main window object on top of an open modem session,
// and reads back what the program logged and what the modem was called with. TearDown undoes this
// in reverse, so the modem outlives the window and the log.
void ProtoStatsModemTest::SetUp()
{
    ModemTest::SetUp();
    OpenSession();
    // After the modem's start, which closes a handle of this process that
    // must not be the log's.
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    CUtility* pUtility = new CUtility;
    pUtility->OpenLogFile();
    g_pUtility = pUtility;
    m_pMain = new CDlgKetrel;
}

void ProtoStatsModemTest::TearDown()
{
    delete m_pMain;
    m_pMain = nullptr;
    CUtility* pUtility = g_pUtility;
    // The global is cleared before the delete, so nothing can reach the object through it while it
    // is being destroyed.
    g_pUtility = NULL;
    delete pUtility;
    ModemTest::TearDown();
}

std::string ProtoStatsModemTest::Log()
{
    std::string text;
    uitest::ReadWholeFile((LPCSTR)(GetExeDirectory() + "ketrellog.txt"), text);
    return text;
}

bool ProtoStatsModemTest::Logged(const char* source, const char* level, const std::string& text)
{
    std::string log = Log();
    std::string tail = std::string("\t") + level + "\t" + text + "\r\n";
    for (size_t at = log.find(tail); at != std::string::npos; at = log.find(tail, at + 1)) {
        // Only the part of the line before the tail is searched, without the tab that opens the
        // tail, so a source matches only if another field stands between it and the level.
        size_t start = log.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        if (log.substr(start, at - start).find(std::string("\t") + source + "\t") != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> ProtoStatsModemTest::Calls(const std::string& function)
{
    std::vector<std::string> calls;
    for (const std::string& line : Control().Log()) {
        // The space and the bracket make the name match whole: "Foo" is not found in "MyFoo(" or
        // "FooBar(".
        size_t at = line.find(" " + function + "(");
        if (at != std::string::npos)
            calls.push_back(line.substr(at + 1));
    }
    return calls;
}

void ProtoStatsModemTest::Set(const std::string& name, const std::string& value)
{
    ASSERT_TRUE(Control().Set(name, value)) << name;
}
