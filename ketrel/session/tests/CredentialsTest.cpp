// The modem's credentials copied into the carrier's dial-up entries, per
// NAM, and written back into the modem.
#include <gtest/gtest.h>

#include <string>

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"
#include "Utility.h"

using namespace dialuptest;

namespace {

// Puts known credentials into the simulated modem, runs CUtility's copy methods and reads the user
// names back from the dial-up entries, or for the writing direction from the modem. The fixture's
// two entries start with the user name "old", so a copy that happened and one that did not can be
// told apart. Called searches the modem's log for a function name, which shows that a call was
// made whatever it returned.
bool Called(const std::vector<std::string>& log, const char* function)
{
    for (const std::string& line : log)
        if (line.find(function) != std::string::npos)
            return true;
    return false;
}

class Credentials : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        ASSERT_EQ(kDunOk, DunCreateEntry(k1xEntry, FALSE, "1", "", "#19788", "old", "old-pw", ""));
        ASSERT_EQ(kDunOk, DunCreateEntry(kQncEntry, FALSE, "1", "", "#762", "old", "old-pw", ""));
        // Rebuilt once both entries exist; the size check stops the test here if the list misses
        // one.
        CUtility::RebuildDunList();
        ASSERT_EQ(2, g_pAppData->m_dunEntryList.GetSize());
        ASSERT_TRUE(Control().Set("nam1.sipUserId", "second@example.net"));
        ASSERT_TRUE(Control().Set("nam1.sipPassword", "second-pw"));
    }
};

TEST_F(Credentials, CopiesTheSetOfTheCurrentNamIntoThePacketDataEntry)
{
    struct Row {
        const char* nam;
        const char* switchMode;
        const char* user;
        const char* modemRecordUser;
    };
    // In the row with mode 0 the user name also lands in the modem's zj.cnx1 record; in the row
    // with mode 2 that record stays empty.
    const Row rows[] = {
        {"0", "2", "2065550123@mobile.example.net", ""},
        {"1", "0", "second@example.net", "second@example.net"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nam);
        ASSERT_TRUE(Control().Set("pst.currentNam", row.nam));
        ASSERT_TRUE(Control().Set("zj.switchMode", row.switchMode));
        ASSERT_TRUE(CUtility::GetSipCredentials());
        EXPECT_EQ(row.user, DialParamUser(k1xEntry));
        EXPECT_EQ(row.modemRecordUser, Control().Get("zj.cnx1.user"));
    }
}

TEST_F(Credentials, AFailedReadStillTriesThePasswordAndLeavesTheEntry)
{
    ASSERT_TRUE(Control().Fail("VyxPstGetSipUserId", 5));
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(CUtility::GetSipCredentials());
    EXPECT_TRUE(Called(Control().Log(), "VyxPstGetSipPassword"));
    EXPECT_EQ("old", DialParamUser(k1xEntry));
}

TEST_F(Credentials, WritesOnlyTheUserNameWhenAskedTo)
{
    // FALSE leaves the password out: the argument "unused" must not reach the modem.
    ASSERT_TRUE(CUtility::SetSipCredentials("new@example.net", "unused", FALSE));
    EXPECT_EQ("new@example.net", Control().Get("nam0.sipUserId"));
    EXPECT_EQ("vesta", Control().Get("nam0.sipPassword"));
}

TEST_F(Credentials, CopiesThePapCredentialsIntoTheQncEntry)
{
    ASSERT_TRUE(Control().Set("pst.papUserId", "pap-user"));
    ASSERT_TRUE(Control().Set("pst.papPassword", "pap-pw"));
    ASSERT_TRUE(CUtility::GetPapCredentials());
    EXPECT_EQ("pap-user", DialParamUser(kQncEntry));
}

TEST_F(Credentials, MobileIpOnlyForTheCarriersThatUseIt)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(CUtility::GetSip2Credentials());
    // Carrier 1 reports success without a single modem call, which the log can show because it was
    // cleared just before. Carrier 5 does copy the name.
    EXPECT_TRUE(Control().Log().empty());

    g_pAppData->m_prefs.m_pri.m_nCarrierId = 5;
    ASSERT_TRUE(Control().Set("mip0.nai", "mip@example.net"));
    EXPECT_TRUE(CUtility::GetSip2Credentials());
    EXPECT_EQ("mip@example.net", DialParamUser(k1xEntry));
}

}  // namespace
