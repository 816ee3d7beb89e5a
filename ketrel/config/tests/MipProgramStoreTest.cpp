// The program's one Mobile IP profile cache on the simulated modem, as the
// main window uses it: the data pane's list loaded with the repair, and
// Restore Factory Defaults writing the modem's factory backup or saying it
// could not.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "config/DatMIPStore.h"
#include "mainwnd/DataPane.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

// Points the main window's connection manager at a store owned by the fixture, turns Mobile IP on
// and resets the profile cache before a test, then puts these back. A test gives the simulated
// modem values by key, has the cache loaded through the main window or directly, and compares the
// modem's values, its call log and what the windows showed. The log has to be cleared just before
// the action under test, because a search in it cannot tell older calls from new ones.
class MipProgramStore : public MainWindowTest {
protected:
    // The base class goes first here and last in TearDown, so the window and program data used
    // below are changed and put back within its span.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
        m_pSavedStore = s_dlg->m_pConnMgr->GetMipStore();
        // The manager is handed the address of a fixture member, so TearDown has to give it the
        // earlier store back before this object is destroyed.
        s_dlg->m_pConnMgr->SetMipStore(&m_store);
        g_pAppData->m_datMIP->SetModemTimeout(1000);
        g_pAppData->m_datMIP->Reset();
    }
    void TearDown() override
    {
        s_dlg->m_pConnMgr->SetMipStore(m_pSavedStore);
        g_pAppData->m_prefs.m_pri.m_bMobileIp = 0;
        g_pAppData->m_datMIP->Reset();
        MainWindowTest::TearDown();
    }
    // Takes the text from the prefix up to the arrow before the result; a line without an arrow is
    // kept to its end, since substr clamps the length. A prefix also matches longer names:
    // VyxPstGetDsMipGenUser finds VyxPstGetDsMipGenUserBak too.
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    static Answer Box(int button, const char* photo = "")
    {
        Answer box;
        box.caption = (LPCSTR)CUtility::GetAppTitle();
        box.button = button;
        box.photo = photo;
        return box;
    }

    CDatMIPStore m_store;
    IMipStore* m_pSavedStore = nullptr;
};

TEST_F(MipProgramStore, TheListIsLoadedWithTheRepairAndFillsTheDataPane)
{
    ASSERT_TRUE(Control().Set("mip1.nai", "ann@corp.example"));
    ASSERT_TRUE(Control().Set("mip2.nai", "bob@corp.example"));
    ASSERT_TRUE(Control().Set("mip2.enabled", "1"));
    ASSERT_TRUE(Control().Set("mip.activeProfile", "0"));
    // Secrets are set in hex (73 is s, 33 is 3), while the checks below search for the plain text.
    ASSERT_TRUE(Control().Set("mip1.aaaSecret", "7333637233742d78797a" /* s3cr3t-xyz */));
    ASSERT_TRUE(Control().Set("mip2.haSecret", "68d29ed225cebddb13" /* hidden-ha */));
    ASSERT_TRUE(Control().ClearLog());
    s_dlg->UpdateMipList();
    // The profiles, saved back by the repair, reach the log file; their
    // secrets never do.
    std::string log = Log();
    // Finding this line shows that the save was logged at all; on an empty log the two absence
    // checks would pass for nothing.
    EXPECT_NE(std::string::npos, log.find("MIP profile 1: szNai - ann@corp.example"));
    EXPECT_EQ(std::string::npos, log.find("s3cr3t-xyz"));
    EXPECT_EQ(std::string::npos, log.find("hidden-ha"));
    EXPECT_EQ("1", Control().Get("mip1.enabled")) << "profile 1 has a name: enabled";
    EXPECT_EQ("1", Control().Get("mip.activeProfile")) << "active 0 becomes 1";
    EXPECT_EQ("VyxPstGetDsMipGenUser(0; t=4000)", Calls("VyxPstGetDsMipGenUser").at(0));
    CDataPane* pPane = s_dlg->GetDataPane();
    ASSERT_NE(nullptr, pPane);
    HWND list = ::GetDlgItem(pPane->GetSafeHwnd(), IDC_DATA_ACCOUNT);
    ASSERT_EQ(2, (int)SendMessageA(list, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("ann@corp.example", uitest::GetText(list)) << "the active profile chosen";

    // Without Mobile IP the modem is not asked.
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 0;
    // The load above left reads in the log, which would make the emptiness check fail.
    ASSERT_TRUE(Control().ClearLog());
    s_dlg->UpdateMipList();
    EXPECT_TRUE(Calls("VyxPstGet").empty());
}

TEST_F(MipProgramStore, RestoreFactoryDefaultsWritesTheBackupOrSaysItCouldNot)
{
    ASSERT_TRUE(Control().Set("mip.numProfiles", "2"));
    ASSERT_TRUE(Control().Set("mip1.nai", "user@corp.example"));
    ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
    ASSERT_TRUE(Control().Set("mipbak0.nai", "iota@carrier.example"));
    ASSERT_TRUE(Control().Set("mipbak1.nai", "factory@carrier.example"));
    // The backup keys set above carry names only, so the enabled flag expected at the end has to
    // come from this load.
    g_pAppData->m_datMIP->Load(true);

    // The second profile's backup cannot be read: nothing is written.
    ASSERT_TRUE(Control().FailAfter("VyxPstGetDsMipGenUserBak", 1, 1, 1));
    ASSERT_TRUE(Control().ClearLog());
    {
        // The user must be waiting before the command runs, as the boxes hold it up until they are
        // answered. Finish returns their texts in order, so seen[1] is the outcome.
        User user({Box(IDYES), Box(IDOK, "mainwnd-restore-defaults-failed")});
        Command(ID_SERVICE_FACTORY_DEFAULTS);
        Strings seen = user.Finish();
        ASSERT_EQ(2u, seen.size());
        EXPECT_NE(std::string::npos,
                  seen[1].find("An error occurred while restoring the factory default configuration!"))
            << seen[1];
    }
    // Profile 0's backup was readable, so an empty list shows that both backups are read before
    // the first write.
    EXPECT_TRUE(Calls("VyxPstSetDsMip").empty());
    EXPECT_EQ("user@corp.example", Control().Get("mip1.nai"));

    {
        User user({Box(IDYES, "mainwnd-restore-defaults-question"), Box(IDOK)});
        Command(ID_SERVICE_FACTORY_DEFAULTS);
        Strings seen = user.Finish();
        ASSERT_EQ(2u, seen.size());
        EXPECT_NE(std::string::npos, seen[1].find("Factory default configuration successfully restored")) << seen[1];
    }
    // Backup n goes to profile n: mipbak0 to mip0, and mipbak1 over the user's name in mip1.
    EXPECT_EQ("iota@carrier.example", Control().Get("mip0.nai"));
    EXPECT_EQ("factory@carrier.example", Control().Get("mip1.nai"));
    EXPECT_EQ("1", Control().Get("mip1.enabled")) << "the flags as cached";
}

}  // namespace
