// Registry set-up shared by the 9x installer's tests: the serial ports the
// system lists, and a clean slate of modem entries under every version's
// keys of the test prefix.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace mdmtest {

// SerialComm lists exactly these ports (values named after them).
void SetSerialPorts(const std::vector<std::string>& ports);
// No modem entry under any version's keys.
void RemoveModemEntries();
bool KeyExists(const std::string& key);
// The subkeys of a key, in the order the registry lists them.
std::vector<std::string> Subkeys(const std::string& key);
bool ReadValue(const std::string& key, const char* name, DWORD* type, std::vector<BYTE>* data);
std::string ReadString(const std::string& key, const char* name);
void SetString(const std::string& key, const char* name, const std::string& text);
void CreateKey(const std::string& key);
std::string CurrentFolder();  // with its trailing back-slash

}  // namespace mdmtest
