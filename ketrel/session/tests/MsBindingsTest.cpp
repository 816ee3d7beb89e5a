// The network bindings: a dial-up entry's sharing options, and the vehicle
// modem card's binding paths through our network-configuration server,
// with the write lock held by another program.
#include <gtest/gtest.h>

#include <string>

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"
#include "MsBindings.h"

using namespace dialuptest;

namespace {

// Sets the bindings through VyxSetMSBindings and checks them twice: as VyxGetMSBindings reads them
// back, and where they were written. With m_nMethod1x at 0 the 1x entry is a dial-up one, and its
// RAS properties are compared. With 1 the same calls go through the network configuration, and
// StoredBinding reads the result from the registry.
DWORD StoredBinding(const wchar_t* token)
{
    // 99 survives when the key or the value is missing, so a test can tell "not written" from 0
    // and 1.
    DWORD value = 99, size = sizeof value;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZJ Stand-ins\\netcfgx\\Bindings", 0, KEY_READ, &key) == 0) {
        RegQueryValueExW(key, token, NULL, NULL, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return value;
}

class MsBindings : public DialupTest {};

TEST_F(MsBindings, SwitchesTheSharingOptionsOfADialUpEntry)
{
    struct Row {
        DWORD entrySize;
        int mode;
        DWORD protocols;
        DWORD secureLocalFiles;
        DWORD options2;
    };
    // Mode 1 is expected to leave both protocols on and the secure options off, mode 0 the
    // reverse.
    const Row rows[] = {
        {sizeof(RASENTRY), 1, RASNP_NetBEUI | RASNP_Ipx, 0, 0},
        {sizeof(RASENTRY), 0, 0, RASEO_SecureLocalFiles, RASEO2_SecureFileAndPrint | RASEO2_SecureClientForMSNet},
        {kRasEntrySize2000, 1, RASNP_NetBEUI | RASNP_Ipx, 0, 0},
        {kRasEntrySize2000, 0, 0, RASEO_SecureLocalFiles, 0},
    };
    // The 1x entry is a dial-up one unless the modem makes the call.
    g_pAppData->m_prefs.m_pri.m_nMethod1x = 0;
    ASSERT_EQ(0u, WriteRasEntry(k1xEntry, "**##1"));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.entrySize) + " mode " + std::to_string(row.mode));
        SetStandInValue("rasapi32", "EntrySize", row.entrySize);
        ASSERT_EQ(0, VyxSetMSBindings(k1xEntry, row.mode));
        EXPECT_EQ(row.mode, VyxGetMSBindings(k1xEntry));
        RASENTRY entry = {};
        // RAS wants the structure's size filled in before the call. The test asks with its own
        // full size, whatever size the row set.
        entry.dwSize = sizeof entry;
        DWORD size = sizeof entry;
        ASSERT_EQ(0u, RasGetEntryPropertiesA(NULL, k1xEntry, &entry, &size, NULL, NULL));
        EXPECT_EQ(row.protocols, entry.dwfNetProtocols & (RASNP_NetBEUI | RASNP_Ipx));
        EXPECT_EQ(row.secureLocalFiles, entry.dwfOptions & RASEO_SecureLocalFiles);
        // An entry that ends before dwfOptions2 has no such field to compare.
        if (row.entrySize > kRasEntryOptions2End) {
            EXPECT_EQ(row.options2, entry.dwfOptions2 & (RASEO2_SecureFileAndPrint | RASEO2_SecureClientForMSNet));
        }
    }
    // An entry that does not exist refuses the change with an error, yet reads as off.
    EXPECT_EQ(kDunErrProps, VyxSetMSBindings("Missing", 1));
    EXPECT_EQ(0, VyxGetMSBindings("Missing"));
}

class NdisBindings : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_nMethod1x = 1;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // whole test.
    CNetCfgStandInRegistration m_registration;
};

TEST_F(NdisBindings, OurNetworkConfigurationAnswers)
{
    INetCfg* netCfg = NULL;
    LPWSTR holder = NULL;
    ASSERT_EQ(S_OK, NetCfgOpen(FALSE, L"KETREL", &netCfg, &holder));
    std::string path = LoadedModulePath("netcfgx.dll");
    // Compares the folder of the module that was really loaded with the system folder, ignoring
    // case.
    EXPECT_EQ(0, lstrcmpiA(SystemFolder().c_str(), path.substr(0, path.find_last_of('\\')).c_str())) << path;
    INetCfgBindingPath* found = NetCfgFindBindingPath(netCfg, L"ms_server", kServerBindingPath);
    EXPECT_TRUE(found != NULL);
    // The path is released before the configuration it came from is closed.
    NetCfgRelease(found);
    NetCfgClose(netCfg, FALSE);
}

TEST_F(NdisBindings, SetsBothPathsAndReadsTheClientBack)
{
    // Going 0, 1, 0 writes both values and also shows that "on" can be taken back.
    for (int mode : {0, 1, 0}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(0, VyxSetMSBindings(k1xEntry, mode));
        EXPECT_EQ((DWORD)mode, StoredBinding(kClientBindingPath));
        EXPECT_EQ((DWORD)mode, StoredBinding(kServerBindingPath));
        EXPECT_EQ(mode, VyxGetMSBindings(k1xEntry));
    }
}

TEST_F(NdisBindings, AForeignWriteLockReadsAsOffAndRefusesAChange)
{
    // The bindings must start as on; otherwise the 0 read under the lock would prove nothing.
    ASSERT_EQ(1, VyxGetMSBindings(k1xEntry));
    SetStandInText("netcfgx", "LockHolder", "Network Setup Wizard");
    INetCfg* netCfg = NULL;
    LPWSTR holder = NULL;
    EXPECT_EQ(NETCFG_E_NO_WRITE_LOCK, NetCfgOpen(TRUE, L"KETREL", &netCfg, &holder));
    ASSERT_TRUE(holder != NULL);
    EXPECT_STREQ(L"Network Setup Wizard", holder);
    // The name of the lock's holder comes from the COM task allocator, and the caller frees it.
    CoTaskMemFree(holder);
    EXPECT_EQ(0, VyxGetMSBindings(k1xEntry));
    // Already "off" as far as it can tell: nothing to write, nothing fails.
    EXPECT_EQ(0, VyxSetMSBindings(k1xEntry, 0));
    EXPECT_EQ(1, VyxSetMSBindings(k1xEntry, 1));
    // The bindings stayed as they were.
    SetStandInText("netcfgx", "LockHolder", "");
    EXPECT_EQ(1, VyxGetMSBindings(k1xEntry));
}

TEST_F(NdisBindings, SkipsPathsOfACardThatIsNotThere)
{
    SetStandInValue("netcfgx", "CardInstalled", 0);
    EXPECT_TRUE(NetCfgEnableMsBindings(FALSE, kClientBindingPath, kServerBindingPath));
    EXPECT_FALSE(NetCfgIsClientBindingEnabled(kClientBindingPath));
    // Still 99: the call above succeeded without writing anything.
    EXPECT_EQ(99u, StoredBinding(kClientBindingPath));
}

}  // namespace
