// What the tests of the main window's modem session share: each test's own
// simulated modem, installed in the prefix's registry as its installer
// leaves it, the "Startup" key that points the program at it, the calls the
// modem answered and the program's log.
#pragma once

#include <gtest/gtest.h>

#include <afxres.h>
#include <afxwin.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mainwnd/DlgKetrel.h"
#include "MainWindowModemEnv.h"
#include "MainWndTestEnv.h"
#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "UiTest.h"
#include "YmrFile.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"
#include "ProgramParts.h"

using mainwndtest::PumpUntil;

namespace sessiontest {

const DWORD kOpenMs = 20000;

// A main window whose branding asks for the firmware check.
class CheckedMainWindow : public CDlgKetrel {
public:
    bool IsFirmwareCheckWanted() const override { return true; }
};

// The function names of the modem's call lines ("1.234 s1 Name(...) -> 0").
inline std::vector<std::string> CallNames(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        size_t start = line.find(' ', line.find(' ') + 1) + 1;
        names.push_back(line.substr(start, line.find('(', start) - start));
    }
    return names;
}

inline size_t Count(const std::vector<std::string>& names, const std::string& name)
{
    return (size_t)std::count(names.begin(), names.end(), name);
}

inline std::string LogPath()
{
    return uitest::ProgramFolder() + "ketrellog.txt";
}

}  // namespace sessiontest

using namespace sessiontest;

class ModemSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveModemEntry();
        RemoveStartupKey();
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        g_pUtility = new CUtility;
        g_pProcNotif = new ProcNotif;
        m_statePath = CModemDevice::NewStatePath("mainwnd");
        std::string error;
        ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error << " (" << CModemDevice::ProgramPath() << ")";
        // The program reaches the modem through its "Startup" port, which
        // the session opening writes back from the modem's own block.
        ASSERT_TRUE(Modem().Set("zj.startup.remotePort", std::to_string(m_modem.Port())));
        SetStartupNumber(kRegRemotePort, m_modem.Port());
        uitest::ReadWholeFile(LogPath(), m_logBefore);
    }

    void TearDown() override
    {
        CloseWindowAndModem(m_dlg, m_modem, m_statePath);
        RemoveYmrFile();
        // The warning boxes store their answers with the other warnings.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kRegPrefBase) + "\\Display").c_str());
        DeleteProgramObjects();
    }

    CModemControl& Modem() { return m_modem.Control(); }

    // Starts the main window as start-up does; the timer does the rest.
    void Start(CDlgKetrel* pDlg = nullptr)
    {
        m_dlg.reset(pDlg ? pDlg : new CDlgKetrel);
        ASSERT_TRUE(m_dlg->Create(CDlgKetrel::IDD, NULL));
        AfxGetApp()->m_pMainWnd = m_dlg.get();
        m_dlg->ShowWindow(SW_SHOW);
    }

    int State() const
    {
        CObjConnMgr* pMgr = g_pConnMgr;
        return pMgr ? pMgr->GetConnState() : -1;
    }

    bool WaitOpen(DWORD timeoutMs = kOpenMs)
    {
        return PumpUntil([&] { return m_dlg->m_bApiOpen && State() == CObjConnMgr::StateIdle; }, timeoutMs);
    }

    std::vector<std::string> Calls() { return CallNames(Modem().Log()); }

    // What the log gained since the test began.
    std::string NewLog()
    {
        std::string log;
        uitest::ReadWholeFile(LogPath(), log);
        return log.size() > m_logBefore.size() ? log.substr(m_logBefore.size()) : std::string();
    }

    static size_t Occurrences(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            n++;
        return n;
    }

    // Waits for a window of the program with this caption, photographs it
    // and answers it with the button, on a thread of its own while the test's
    // thread runs the program.
    std::thread Answer(const char* caption, int button, const char* photo, bool* pSeen)
    {
        return std::thread([=] {
            HWND window = uitest::WaitForOwnWindow(caption, "#32770", NULL, 2 * kOpenMs);
            if (!window)
                return;
            *pSeen = true;
            uitest::Photograph(photo, window);
            // The dialogs not built yet have OK only; Cancel is Esc.
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
    }

    std::unique_ptr<CDlgKetrel> m_dlg;
    std::string m_statePath;
    std::string m_logBefore;
    CModemDevice m_modem;
};
