// The dial-up tests' world: a simulated modem with an open session, our
// rasapi32 over an empty phone book, the application data with the
// carrier's two entries, and the dial-up layer set up on the modem.
#pragma once

#include <windows.h>

#include <string>

#include "ModemTestSupport.h"
#include "RasTestSupport.h"

namespace dialuptest {

extern const char kModemName[];
extern const char k1xEntry[];
extern const char kQncEntry[];

// The program folder with its trailing backslash.
std::string AppFolder();

// Writes an entry through RAS as another program would: on the modem
// unless another device is named.
DWORD WriteRasEntry(const std::string& name, const std::string& number, const char* device = kModemName);
std::string DialParamUser(const std::string& name);
// The password the phone book keeps with the entry's dial settings.
std::string DialParamPassword(const std::string& name);

// A clock whose every reading is two seconds on, so that the 10000 ms
// bound of a hang-up passes in a few rounds.
DWORD FastTicks();

class DialupTest : public ModemTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace dialuptest
