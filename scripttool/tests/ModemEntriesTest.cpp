// The modem's COM port from entries in the Wine prefix's registry.
#include "ModemEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes modem entries into the registry, lets CModemEntries search them, and compares the count
// and the port it reports. One table of entries is run under the key paths of three system
// families, which are passed in rather than detected, so a single machine covers them.
// EntriesOnDisk owns the keys for the length of one row. The tests write under HKEY_LOCAL_MACHINE
// and need the right to do so.
const char kModemClass[] = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";

// One modem as an enumeration entry and its class entry. The index becomes a four-digit key name
// in both places, 3 giving "0003".
struct Entry {
    int nIndex;
    LPCSTR lpszHardwareId;
    DWORD dwIdType;
    LPCSTR lpszAttachedTo;   // NULL: the class entry is missing
};

// Writes the entries and removes them again, whatever the test's outcome.
class EntriesOnDisk {
public:
    EntriesOnDisk(LPCSTR lpszEnum, LPCSTR lpszClass, const std::vector<Entry>& entries)
    {
        for (const Entry& entry : entries) {
            char szDriver[64];
            wsprintfA(szDriver, "%s\\%04d", kModemClass, entry.nIndex);
            // The enumeration key takes only the digits after the class id and its backslash,
            // while the "Driver" value below keeps the whole "{...}\0003" that leads to the class
            // entry.
            std::string strEnum = std::string(lpszEnum) + "\\" + std::string(szDriver).substr(strlen(kModemClass) + 1);
            std::string strClass = std::string(lpszClass) + "\\" + szDriver;
            // The added zero and the one from c_str() give the two terminators a REG_MULTI_SZ list
            // ends with: "MDMKivra" has 8 characters, strId 9, and 10 bytes are written.
            std::string strId = std::string(entry.lpszHardwareId) + '\0';
            Set(strEnum, "HardwareID", entry.dwIdType, strId.c_str(), (DWORD)strId.size() + 1);
            Set(strEnum, "Driver", REG_SZ, szDriver, (DWORD)strlen(szDriver) + 1);
            m_keys.push_back(strEnum);
            if (entry.lpszAttachedTo) {
                Set(strClass, "AttachedTo", REG_SZ, entry.lpszAttachedTo, (DWORD)strlen(entry.lpszAttachedTo) + 1);
                m_keys.push_back(strClass);
            }
        }
    }
    ~EntriesOnDisk()
    {
        // RegDeleteKeyA removes a key with its values, but not the parent keys that were created
        // on the way.
        for (const std::string& strKey : m_keys)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, strKey.c_str());
    }

private:
    static void Set(const std::string& strKey, LPCSTR lpszName, DWORD dwType, LPCSTR lpszData, DWORD cb)
    {
        HKEY hKey;
        // ASSERT_EQ returns from the function it stands in and needs one that returns void, which
        // a constructor is not. On failure only this value is given up.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, strKey.c_str(), 0, NULL, 0,
                                                 KEY_WRITE, NULL, &hKey, NULL));
        // EXPECT_EQ goes on after a failure, so the key is still closed.
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, lpszName, 0, dwType, (const BYTE*)lpszData, cb));
        RegCloseKey(hKey);
    }

    std::vector<std::string> m_keys;
};

// What one search should find. The port is empty when nothing matches.
struct Row {
    LPCSTR lpszName;
    std::vector<Entry> entries;
    int nMatches;
    LPCSTR lpszPort;
};

TEST(ModemEntriesTest, EntriesOfEachFamily)
{
    const struct {
        CModemEntries::Family family;
        LPCSTR lpszEnum;
        LPCSTR lpszClass;
    } kFamilies[] = {
        {CModemEntries::FamilyNt, "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM",
         "SYSTEM\\CurrentControlSet\\Control\\Class"},
        {CModemEntries::FamilyNt4, "SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra",
         "SYSTEM\\CurrentControlSet\\Control\\Class"},
        {CModemEntries::Family9x, "Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class"},
    };
    // An entry counts only when its port can be used: a missing class entry, a device path or the
    // nine characters of "COM123456" give 0 and no port. With two matches the port is that of the
    // later one, COM6.
    const Row kRows[] = {
        {"no entry", {}, 0, ""},
        {"the serial enumerator's id", {{0, "SERENUM\\VYX0001", REG_MULTI_SZ, "COM5"}}, 1, "COM5"},
        {"the id in lower case", {{3, "serenum\\vyx0001", REG_SZ, "COM12"}}, 1, "COM12"},
        {"the root-enumerated key", {{1, "MDMKivra", REG_SZ, "COM3"}}, 1, "COM3"},
        {"another modem", {{0, "SERENUM\\ABC0001", REG_SZ, "COM4"}}, 0, ""},
        {"two entries", {{0, "SERENUM\\VYX0001", REG_SZ, "COM5"}, {7, "MDMKivra", REG_SZ, "COM6"}}, 2, "COM6"},
        {"a class entry missing", {{0, "SERENUM\\VYX0001", REG_SZ, NULL}}, 0, ""},
        {"a device path as the port", {{0, "SERENUM\\VYX0001", REG_SZ, "\\\\.\\PhysicalDrive0"}}, 0, ""},
        {"a port name too long for the block", {{0, "SERENUM\\VYX0001", REG_SZ, "COM123456"}}, 0, ""},
    };
    for (const auto& family : kFamilies) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(family.lpszEnum) + ": " + row.lpszName);
            // Declared inside the loop so that its keys are gone before the next row; a leftover
            // entry would add to that row's count.
            EntriesOnDisk disk(family.lpszEnum, family.lpszClass, row.entries);
            CString strPort;
            EXPECT_EQ(row.nMatches, CModemEntries::FindModemComPort(family.family, strPort));
            EXPECT_STREQ(row.lpszPort, strPort);
        }
    }
}

TEST(ModemEntriesTest, WineCountsAsXp)
{
    // This depends on the Windows version the running system reports, so it holds under Wine only
    // while that is 2000 or later.
    EXPECT_EQ(CModemEntries::FamilyNt, CModemEntries::CurrentFamily());
}

}  // namespace
