// Raw access to the registry keys of the preferences for their tests, past
// the code under test: values are planted and read back with their types.
// The fixture removes every key the preferences touch before and after
// each test, so a test starts from an empty registry, and gives the test
// the application data and registry key that start-up makes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace prefsreg {

// <base>\<group> below HKEY_CURRENT_USER; HKEY_LOCAL_MACHINE <base>\PRI.
std::string UserKey(const char* group);
std::string MachinePriKey();
// The program's "Startup" (HKEY_LOCAL_MACHINE) and "Logging"
// (HKEY_CURRENT_USER) keys.
std::string StartupKey();
std::string LoggingKey();

bool SetDword(HKEY root, const std::string& key, const char* name, DWORD value);
bool SetString(HKEY root, const std::string& key, const char* name, const std::string& value);
bool Remove(HKEY root, const std::string& key, const char* name);
// False unless the value exists with that type.
bool GetDword(HKEY root, const std::string& key, const char* name, DWORD* value);
bool GetString(HKEY root, const std::string& key, const char* name, std::string* value);
bool Exists(HKEY root, const std::string& key, const char* name);

void RemoveAllKeys();

}  // namespace prefsreg

class PrefsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The application data's preferences save on the way out; their keys
    // go after them.
    void TearDown() override;
};
