// What the tests of the vehicle modem's service windows share: a modem of
// the test's own whose notifications reach the windows on the library's
// thread, as the pump hands them over, and a dialog run modally on the
// test's thread while a script drives it from a second one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ModemTestSupport.h"

class CDialog;

namespace servicetest {

bool Visible(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
std::string Text(HWND dialog, int id);
// Posts the button's click; the dialog's thread handles it.
void Click(HWND dialog, int id);
// A dialog box owned by the window, other than itself; NULL on time-out.
HWND OwnedBox(HWND owner, DWORD timeoutMs = 10000);
// Photographs the box, checks its text holds the words and presses a button.
std::string AnswerBox(HWND owner, const char* picture, const std::string& words, int button);

// Registers the common controls' classes, as the program's start-up does.
void RegisterControls();

// Runs the dialog modally on this thread; the script runs on a second one
// once the window with the caption shows. What the script found wrong, one
// line each.
std::string RunDialog(CDialog& dlg, const char* caption, const std::function<void(HWND, std::string&)>& script,
                      INT_PTR* result);

// Writes the bytes beside the test program; its Windows path.
std::string WriteTestFile(const char* name, const std::string& bytes);

}  // namespace servicetest

// A modem test whose device debug texts and firmware status codes go to the
// open windows, from the library's thread.
class ServiceModemTest : public ModemTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Get(const std::string& name);
    void Set(const std::vector<std::string>& words);
};
