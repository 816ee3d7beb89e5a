// Devices of the NT installer's tests in the prefix's device tree: COM
// ports (Wine lists none in the Ports class; a Ports device with a
// "PortName" is one), the devices a hardware id names, and a clean slate.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace mdmnttest {

// A present Ports-class device whose "PortName" is name.
bool AddPort(const char* name);
// No test port and no device of a test's hardware id, no modem driver key.
void RemoveTestDevices();
// Instance ids of the present devices whose hardware ids hold id exactly.
std::vector<std::string> DevicesWithId(const char* id);
// A present device of the Ports class with this list of hardware ids.
bool AddDeviceWithIds(const std::string& idList);
std::string ReadString(const std::string& key, const char* name);
std::string CurrentFolder();  // with its trailing back-slash

}  // namespace mdmnttest
