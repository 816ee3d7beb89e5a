// The repair of the program's dial-up entries: old installations' entries
// removed, the carrier's two entries made again on the modem on a first
// run, and the connection used by default kept pointing at an entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "DialupTestEnv.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/DunLayer.h"

namespace {

using dialuptest::k1xEntry;
using dialuptest::kQncEntry;

// Each test starts from carrier 1 with both entry types allowed and wanted, so a test sets only
// what differs from that. The tests call the window object's methods directly, and nothing here
// creates its window.
class Repair : public dialuptest::DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_b1xData = 1;
        pri.m_bIs95Data = 1;
        pri.m_bCreate1x = 1;
        pri.m_bCreateQnc = 1;
        pri.m_nCarrierId = 1;
        m_pMain = new CDlgKetrel;
    }
    void TearDown() override
    {
        // The window object goes before the base class tears down, the reverse of the order in
        // SetUp.
        delete m_pMain;
        DialupTest::TearDown();
    }

    static bool Listed(const char* name)
    {
        // The array holds plain object pointers and the cast below is unchecked, so the search
        // relies on every element being a CDunItem2. Names match whatever their case.
        CObArray& list = g_pAppData->m_dunEntryList;
        for (INT_PTR i = 0; i < list.GetSize(); i++)
            if (static_cast<CDunItem2*>(list[i])->m_strName.CompareNoCase(name) == 0)
                return true;
        return false;
    }

    // Only 0 counts as present. Any other result reads as absent, whatever its reason.
    static bool InWindows(const char* name) { return DunEntryUsesModem(name) == 0; }

    // The bracket added to the name keeps a longer function name that merely begins the same way
    // from matching.
    bool ModemCalled(const std::string& function)
    {
        std::vector<std::string> log = Control().Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(function + "(") != std::string::npos; });
    }

    CDlgKetrel* m_pMain = nullptr;
};

TEST_F(Repair, FirstRunMakesTheCarriersEntriesAgainAndRemovesOldOnes)
{
    // Three leftovers: an entry under an old name, and the carrier's two names with wrong numbers,
    // the second also on another modem.
    ASSERT_EQ(0u, dialuptest::WriteRasEntry("Tessor (1xRTT)", "#777"));
    ASSERT_EQ(0u, dialuptest::WriteRasEntry(k1xEntry, "#1"));
    ASSERT_EQ(0u, dialuptest::WriteRasEntry(kQncEntry, "#2", "Some Other Modem"));
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // With the flag set and no default stored, the repair must clear the one and fill in the
    // other, here with the 1x entry.
    global.m_bFirstRun = 1;
    global.m_strDefaultConn = "";
    EXPECT_TRUE(m_pMain->RepairConnectoids());
    EXPECT_EQ(0, global.m_bFirstRun);
    EXPECT_NE(0, DunEntryUsesModem("Tessor (1xRTT)"));
    EXPECT_TRUE(InWindows(k1xEntry));
    EXPECT_TRUE(InWindows(kQncEntry));
    EXPECT_TRUE(Listed(k1xEntry));
    EXPECT_TRUE(Listed(kQncEntry));
    EXPECT_STREQ(k1xEntry, global.m_strDefaultConn);
    EXPECT_TRUE(ModemCalled("VyxPstGetPapUserId"));
}

TEST_F(Repair, CarrierFiveGivesQuickNetConnectItsCredentialSettingWithoutAskingTheModem)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 5;
    // Emptied here so that the two checks at the end see only what the repair itself asked of the
    // modem.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(m_pMain->RepairConnectoids());
    EXPECT_TRUE(Listed(kQncEntry));
    EXPECT_EQ("qnc", dialuptest::DialParamUser(kQncEntry));
    EXPECT_FALSE(ModemCalled("VyxPstGetPapUserId"));
    EXPECT_FALSE(ModemCalled("VyxPstGetPapPassword"));
}

TEST_F(Repair, DeletingTellsWhereTheEntryWasAndMovesTheDefault)
{
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // Office is added through the program and Elsewhere straight into Windows, which gives results
    // 1 and 2 below. Nowhere is made by neither and gives 0.
    ASSERT_EQ(0, CUtility::AddDunItem("Office", "#5", "", "", "", "1"));
    ASSERT_EQ(0u, dialuptest::WriteRasEntry("Elsewhere", "#6"));
    const struct {
        const char* name;
        const char* defaultBefore;
        bool is1xData;
        int result;
        const char* defaultAfter;
    } cases[] = {
        {"Elsewhere", "Office", true, 2, "Office"},  // Windows knows it, the program's list does not
        {"Nowhere", "Office", true, 0, "Office"},
        {"Office", "Office", false, 1, kQncEntry},   // the default goes, to the QNC entry without 1x data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because a deletion may move the default.
        global.m_strDefaultConn = c.defaultBefore;
        g_pAppData->m_prefs.m_pri.m_b1xData = c.is1xData;
        EXPECT_EQ(c.result, m_pMain->DeleteConnectoid(c.name));
        EXPECT_STREQ(c.defaultAfter, global.m_strDefaultConn);
        EXPECT_FALSE(InWindows(c.name));
        EXPECT_FALSE(Listed(c.name));
    }
}

}  // namespace
