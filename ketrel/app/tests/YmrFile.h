// The remote-access settings file that Ymr_Init reads when it is given no
// name: ymr.cfg in the Windows folder. Tests write it through the library's
// own setters, so they need not know its scrambled form, and remove it
// before and after each test (the VyxYmr tests share it: see CMakeLists).
#pragma once

#include <gtest/gtest.h>

#include <string>

struct YmrSettings {
    int mode = 0;
    int autoConnect = 0;
    int autoConnectDefaultOn = 0;
    int msBindings = 0;
    int installBm = 0;
    // Empty texts are left out of the file.
    std::string realm;
    std::string supportNumber;
    std::string proxyAddress;
    std::string supportText;
    std::string updateServer;
    std::string primaryHomeAgent;
    std::string secondaryHomeAgent;
    std::string homeAgentSecret;
};

std::string YmrDefaultFile();
// Frees VyxYmr.dll until it is unloaded; answers how many references that
// took. The bindings of earlier tests stay loaded for good, as the program's
// does, so a test that counts loads starts here. No binding may be alive.
int UnloadYmr();
bool WriteYmrFile(const YmrSettings& settings);
void RemoveYmrFile();

class YmrFileTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveYmrFile(); }
    void TearDown() override { RemoveYmrFile(); }
};
