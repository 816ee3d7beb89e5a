// What the tests of the main window's commands share: one main window for
// the whole program (its splash keeps it four seconds), a simulated modem
// and an open library session per test, the log, and a user who answers
// the windows the commands raise.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ModemTestSupport.h"

class CDlgKetrel;

namespace commandstest {

// One window the user answers: found by its caption (dialog class, or the
// popup-menu class), optionally given a text in an edit control, looked at,
// photographed, then closed with a button (or Escape for a menu).
struct Answer {
    std::string caption;
    std::string entry;  // typed into IDC_CODE_ENTRY when not empty
    int button = IDOK;
    std::string photo;  // file name of the photograph, none when empty
    // Runs on the user's thread while the window is up.
    std::function<void(HWND)> look;
    // How long to wait for it; 0 the user's own time.
    DWORD timeoutMs = 0;
    // The window stays after the button (0: none) is posted: the user goes
    // on at once to the next window, which the button or the look raised.
    bool stays = false;
};

// Answers the windows in order on a thread of its own, while the test's
// thread runs the command that raises them.
class User {
public:
    explicit User(std::vector<Answer> answers, DWORD timeoutMs = 10000);
    ~User();
    // Answers this thread's messages until every window was answered or
    // one did not come; the texts of the windows it answered.
    std::vector<std::string> Finish();
    // The main window: a dialog with the application title, never one of
    // the boxes it raises.
    static HWND s_mainWindow;

private:
    void Run();
    std::vector<Answer> m_answers;
    DWORD m_timeoutMs;
    std::vector<std::string> m_seen;
    HANDLE m_done;
    std::thread m_thread;
};

// The one main window of the test program, made before the first test and
// destroyed after the last.
class MainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

class MainWindowTest : public ModemTest {
    friend class MainWindowEnvironment;

protected:
    void SetUp() override;
    void TearDown() override;

    // A carrier setting of the machine (<base>\PRI), removed after the test.
    void SetCarrierSetting(const char* name, const char* value);
    std::string Log() const;
    // Sends the command as a menu does (notification code 0).
    BOOL Command(UINT id, LPARAM lParam = 0);
    // The main menu as loaded, before any item was taken out.
    static void FreshMenu();
    // The file's path in the test program's folder.
    static std::string Here(const std::string& relative);

    static CDlgKetrel* s_dlg;

private:
    std::vector<std::string> m_settings;
};

}  // namespace commandstest
