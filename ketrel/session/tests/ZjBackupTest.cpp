// The vehicle modem's kept network configuration, against the simulated
// modem: what is read, written back once, and kept through failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConnTestEnv.h"
#include "ModemTestSupport.h"
#include "session/ZjBackup.h"

namespace {

// Checks how CZjBackup keeps one copy of the modem's network configuration: Save reads it from the
// modem, and Restore writes it back and then drops it, with m_bValid telling whether a copy is
// held. Tests change the modem's values and plant failures through Control(), then look at the
// kept copy, the modem and its call log. The log is cleared once the session is open, so counts
// cover the test's own calls. The instance is shared, so TearDown releases it before the next test
// can meet an old copy.
class ZjBackupTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        env.Open();
        OpenSession();
        ASSERT_TRUE(Control().ClearLog());
    }
    void TearDown() override
    {
        CZjBackup::Release();
        ModemTest::TearDown();
    }

    int Calls(const std::string& function)
    {
        std::vector<std::string> log = Control().Log();
        return (int)std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            // The added parenthesis ends the name, so a longer function name with the same
            // beginning is not counted.
            return line.find(function + "(") != std::string::npos;
        });
    }

    CConnTestEnv env;
};

TEST_F(ZjBackupTest, RestoreWithNothingKeptAsksNoModem)
{
    CZjBackup* pBackup = CZjBackup::GetInstance();
    ASSERT_NE(nullptr, pBackup);
    // Having nothing to restore counts as success, not as a failure.
    EXPECT_TRUE(pBackup->Restore());
    EXPECT_EQ(0, Calls("VyxSetZjNetworkConf"));
    EXPECT_TRUE(env.Logged("Restore ZJ NetCfg skipped"));
}

TEST_F(ZjBackupTest, SavedConfigurationGoesBackOnce)
{
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    ASSERT_TRUE(Control().Set("zj.net.inactivityInterval", "77"));
    CZjBackup* pBackup = CZjBackup::GetInstance();
    ASSERT_TRUE(pBackup->Save());
    EXPECT_EQ(24u, pBackup->m_netConf.dwSize);
    EXPECT_EQ(77u, pBackup->m_netConf.dwInactivityInterval);

    // Activation switches the modem to connect on demand meanwhile.
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "1"));
    ASSERT_TRUE(Control().Set("zj.net.inactivityInterval", "5"));
    EXPECT_TRUE(pBackup->Restore());
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode"));
    EXPECT_EQ("77", Control().Get("zj.net.inactivityInterval"));

    // The first Restore used up the copy. This one succeeds without a write, so the count below
    // stays at 1.
    EXPECT_TRUE(pBackup->Restore());
    EXPECT_EQ(1, Calls("VyxSetZjNetworkConf"));
}

TEST_F(ZjBackupTest, FailuresKeepWhatWasKept)
{
    ASSERT_TRUE(Control().Set("zj.net.inactivityInterval", "77"));
    CZjBackup* pBackup = CZjBackup::GetInstance();
    ASSERT_TRUE(pBackup->Save());

    // A failed read changes nothing kept, even after the modem's values moved.
    ASSERT_TRUE(Control().Set("zj.net.inactivityInterval", "5"));
    // Fails one call only; the modem already holds 5, so a kept value of 77 proves that the failed
    // Save did not touch the copy.
    ASSERT_TRUE(Control().Fail("VyxGetZjNetworkConf", VYX_RC_TIMEOUT, 1));
    EXPECT_FALSE(pBackup->Save());
    EXPECT_EQ(1, pBackup->m_bValid);
    EXPECT_EQ(77u, pBackup->m_netConf.dwInactivityInterval);
    EXPECT_TRUE(env.Logged("GetZjNetCfg failed " + std::to_string(VYX_RC_TIMEOUT)));

    // A failed write keeps it for the next attempt.
    ASSERT_TRUE(Control().Fail("VyxSetZjNetworkConf", VYX_RC_TIMEOUT, 1));
    EXPECT_FALSE(pBackup->Restore());
    EXPECT_EQ(1, pBackup->m_bValid);
    // The planted fault is spent, so the same copy goes out now. Only this successful write clears
    // m_bValid.
    EXPECT_TRUE(pBackup->Restore());
    EXPECT_EQ("77", Control().Get("zj.net.inactivityInterval"));
    EXPECT_EQ(0, pBackup->m_bValid);
}

TEST_F(ZjBackupTest, InstanceIsSharedUntilReleased)
{
    CZjBackup* pFirst = CZjBackup::GetInstance();
    EXPECT_EQ(pFirst, CZjBackup::GetInstance());
    ASSERT_TRUE(pFirst->Save());
    CZjBackup::Release();
    CZjBackup* pFresh = CZjBackup::GetInstance();
    ASSERT_NE(nullptr, pFresh);
    // Looks at the flag instead of comparing pointers, since a new instance may be given the old
    // one's address.
    EXPECT_EQ(0, pFresh->m_bValid);
    EXPECT_TRUE(pFresh->Restore());
    EXPECT_EQ(0, Calls("VyxSetZjNetworkConf"));
}

}  // namespace
