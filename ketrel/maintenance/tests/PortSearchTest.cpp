// Where the firmware download finds the card's COM port: the registry
// entries the card's installation leaves, read by Windows version code.
// These are fixed keys of HKEY_LOCAL_MACHINE, hence the test's lock.
#include <gtest/gtest.h>

#include "PstUpgrade.h"

namespace {

const char kNtKey[] = "System\\CurrentControlSet\\enum\\mf\\pcmcia#CORVANE-LINKORA_VESTA-5A3C\\1#child0000\\Device Parameters";
const char kAllKey[] = "ENUM\\MF\\CHILD0000\\PCMCIA&CORVANE-LINKORA_VESTA-5A3C&0";

void SetPort(const char* key, const char* port)
{
    if (!port) {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
        return;
    }
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL));
    RegSetValueExA(hKey, "Portname", 0, REG_SZ, (const BYTE*)port, (DWORD)strlen(port) + 1);
    RegCloseKey(hKey);
}

TEST(PortSearchTest, RegistryAgainstVersionCodes)
{
    struct Row {
        int osCode;
        const char* ntPort;   // Portname under the NT family's key, or none
        const char* allPort;  // Portname under the key every version reads
        const char* expected;
    };
    const Row rows[] = {
        {51, "COM3", nullptr, "\\\\.\\COM3"},
        {5, "COM4", nullptr, "\\\\.\\COM4"},
        {4, "COM5", nullptr, "\\\\.\\COM5"},
        // The later lookup wins when both hold a name.
        {51, "COM3", "COM7", "\\\\.\\COM7"},
        // Windows 98 and ME read only the key of every version.
        {98, "COM3", nullptr, "\\\\.\\"},
        {98, "COM3", "COM6", "\\\\.\\COM6"},
        {99, nullptr, "COM8", "\\\\.\\COM8"},
        // Nothing found: an empty name, which no port opens under.
        {51, nullptr, nullptr, "\\\\.\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.osCode << " " << (row.ntPort ? row.ntPort : "-") << " "
                                        << (row.allPort ? row.allPort : "-"));
        SetPort(kNtKey, row.ntPort);
        SetPort(kAllKey, row.allPort);
        EXPECT_EQ(row.expected, std::string(CPstUpgrade::FindModemPort(row.osCode)));
    }
    SetPort(kNtKey, nullptr);
    SetPort(kAllKey, nullptr);
}

}  // namespace
