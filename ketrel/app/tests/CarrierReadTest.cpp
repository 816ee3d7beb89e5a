// See CarrierReadTest.h. Each test attaches a modem of its own; the cases
// of a test share it and go back to its factory state one by one.
#include "CarrierReadTest.h"

#include "AppData.h"
#include "KetrelTestEnv.h"
#include "ModemTestSupport.h"
#include "Utility.h"
#include "VyxCdma1x.h"
#include "YmrFile.h"

namespace {

// Gives each test a running modem device, an open connection to it, and preferences loaded from an
// emptied registry. SetUp builds these in order of dependence and ends with Reset, which the cases
// of a test can call again to start afresh. Reset also notes how long the log file is, so that
// LoggedTexts returns only what was written since. SetModem and FailModem report a refused command
// as a test failure and also return the outcome.
std::string LogPath()
{
    return ketreltest::ProgramFolder() + "ketrellog.txt";
}

}  // namespace

void CarrierReadFixture::SetUp()
{
    PrefsRegistryTest::SetUp();
    RemoveYmrFile();
    // The log is kept from the main window object on, as in the program.
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    g_pUtility = new CUtility;
    m_main.reset(new ketreltest::MainWindowStandIn);
    m_statePath = CModemDevice::NewStatePath("prefs");
    std::string error;
    ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error << " (" << CModemDevice::ProgramPath() << ")";

    VYX_OPEN_BLOCK block = ModemOpenBlock(m_modem.Port());
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
    Reset();
}

void CarrierReadFixture::TearDown()
{
    // Goes first because its destructor still saves values, which needs the application data and
    // the registry set-up that are taken down later.
    m_prefs.reset();
    VyxApiClose();
    if (m_modem.IsRunning()) {
        EXPECT_TRUE(m_modem.Stop());
    }
    CModemDevice::RemoveFiles(m_statePath);
    m_main.reset();
    CUtility* pUtility = g_pUtility;
    g_pUtility = NULL;
    delete pUtility;
    g_pAppData->m_bYmrReady = 0;
    RemoveYmrFile();
    PrefsRegistryTest::TearDown();
}

void CarrierReadFixture::Reset()
{
    // The old object saves its global values on the way out.
    m_prefs.reset();
    // Must follow the release of the old preferences, or the values they save on the way out would
    // survive into the next case.
    prefsreg::RemoveAllKeys();
    RemoveYmrFile();
    g_pAppData->m_bYmrReady = 0;
    ASSERT_TRUE(Modem().Command({"factory"})) << Modem().LastReply();
    ASSERT_TRUE(Modem().ClearFaults()) << Modem().LastReply();
    m_prefs.reset(new CPreferences);
    m_prefs->Load();
    std::string log;
    ketreltest::ReadWholeFile(LogPath(), log);
    m_logStart = log.size();
}

bool CarrierReadFixture::SetModem(const std::string& name, const std::string& value)
{
    bool ok = Modem().Set(name, value);
    EXPECT_TRUE(ok) << name << "=" << value << ": " << Modem().LastReply();
    return ok;
}

bool CarrierReadFixture::FailModem(const std::string& function, DWORD code)
{
    bool ok = Modem().Fail(function, code);
    EXPECT_TRUE(ok) << function << ": " << Modem().LastReply();
    return ok;
}

std::vector<std::string> CarrierReadFixture::LoggedTexts()
{
    // Each record: time stamp, file, line, level, text, tab-separated.
    std::string log;
    ketreltest::ReadWholeFile(LogPath(), log);
    std::vector<std::string> texts;
    // Starts at the end if the log has become shorter than the mark, so an old position never
    // points outside the text.
    size_t at = m_logStart < log.size() ? m_logStart : log.size();
    while (at < log.size()) {
        size_t end = log.find("\r\n", at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? log.size() : end + 2;
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Lines with fewer than five fields are passed over. A kept record becomes its level, a
        // space and its text; anything after a further tab is dropped.
        if (fields.size() >= 5)
            texts.push_back(fields[3] + " " + fields[4]);
    }
    return texts;
}

bool CarrierReadFixture::Contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}
