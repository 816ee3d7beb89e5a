// A password the user gave for a dial-up entry, stored everywhere the
// program keeps it: the phone book, the entry list and its file, and the
// modem's credentials of the carrier's entries.
#include <gtest/gtest.h>

#include <ctype.h>

#include <string>

#include "UiTest.h"

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"
#include "FakeConnHost.h"
#include "FakeMipStore.h"
#include "Utility.h"
#include "app/DunItem2.h"
#include "session/ObjConnMgr.h"

using namespace dialuptest;

namespace {

// The phone book and the modem's user names are filled before RebuildDunList, which makes the
// three list entries from them. The manager keeps pointers to mip and host, which are members of
// the fixture and so outlive it: TearDown deletes it first.
class EntryPassword : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        ASSERT_EQ(0u, WriteRasEntry("Office", "**##3"));
        ASSERT_EQ(0u, WriteRasEntry(k1xEntry, "**##1"));
        ASSERT_EQ(0u, WriteRasEntry(kQncEntry, "**##2"));
        // The carrier's entries keep their user names in the modem.
        ASSERT_TRUE(Control().Set("zj.cnx1.user", "sip-user"));
        ASSERT_TRUE(Control().Set("zj.cnx2.user", "pap-user"));
        CUtility::RebuildDunList();
        ASSERT_EQ(3, g_pAppData->m_dunEntryList.GetSize());
        m_pMgr = new CObjConnMgr;
        m_pMgr->SetMipStore(&mip);
        m_pMgr->SetHost(&host);
    }

    void TearDown() override
    {
        delete m_pMgr;
        DeleteFileA((AppFolder() + "NQDun.sdn").c_str());
        DialupTest::TearDown();
    }

    // Gives the list's own item, or null when the name is absent; case is ignored. Updates and
    // rebuilds can remove items, so the tests look an entry up again instead of holding the
    // pointer.
    CDunItem2* Find(const char* name)
    {
        for (INT_PTR i = 0; i < g_pAppData->m_dunEntryList.GetSize(); i++) {
            CDunItem2* item = static_cast<CDunItem2*>(g_pAppData->m_dunEntryList[i]);
            if (item->m_strName.CompareNoCase(name) == 0)
                return item;
        }
        return nullptr;
    }

    CObjConnMgr* m_pMgr = nullptr;
    CFakeMipStore mip;
    CFakeConnHost host;
};

TEST_F(EntryPassword, GoesIntoTheEntryTheListAndItsFile)
{
    // Starting from "do not save" shows that a successful update turns the choice on.
    Find(kQncEntry)->m_bSavePassword = 0;
    std::string name = kQncEntry;
    // The upper-case name must still find the entry. The cast is needed because toupper is
    // undefined for negative char values.
    for (char& c : name)
        c = (char)toupper((unsigned char)c);
    EXPECT_TRUE(m_pMgr->UpdateEntryPassword(name.c_str(), "new-pw"));
    EXPECT_EQ("new-pw", DialParamPassword(kQncEntry));
    CDunItem2* item = Find(kQncEntry);
    EXPECT_STREQ("new-pw", item->m_strPassword);
    EXPECT_EQ(1, item->m_bSavePassword);
    EXPECT_TRUE(uitest::FileExists(AppFolder() + "NQDun.sdn"));
    EXPECT_EQ("vesta", Control().Get("nam0.sipPassword")) << "not the 1x entry: Simple IP stays";
    EXPECT_FALSE(m_pMgr->UpdateEntryPassword("Unknown", "x"));
}

TEST_F(EntryPassword, CarrierEntriesAlsoGiveItToTheModem)
{
    // With Mobile IP on and profile 1 active, the password of the 1x entry goes to two places: the
    // Simple IP settings of nam0 and Mobile IP profile 1. The user name that goes with it is the
    // one SetUp stored under zj.cnx1.user.
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    mip.Enable(1, "ann@corp", "old-pw");
    mip.active = 1;
    EXPECT_TRUE(m_pMgr->UpdateEntryPassword(k1xEntry, "sip-pw"));
    EXPECT_EQ("sip-user", Control().Get("nam0.sipUserId"));
    EXPECT_EQ("sip-pw", Control().Get("nam0.sipPassword"));
    EXPECT_STREQ("sip-pw", mip.profiles[1].strPassword);

    // The second carrier entry writes the PAP pair instead, and the Simple IP password set just
    // before must stay as it was.
    EXPECT_TRUE(m_pMgr->UpdateEntryPassword(kQncEntry, "pap-pw"));
    EXPECT_EQ("pap-user", Control().Get("pst.papUserId"));
    EXPECT_EQ("pap-pw", Control().Get("pst.papPassword"));
    EXPECT_EQ("sip-pw", Control().Get("nam0.sipPassword"));
}

// The number such an entry shows is the modem's dial string; written back
// over the profile code it would drop the entry from the list.
TEST_F(EntryPassword, AProfileEntryKeepsItsCodeThroughTheWriteBack)
{
    ASSERT_TRUE(Control().Set("zj.cnx3.dialString", "#5550199"));
    ASSERT_TRUE(Control().Set("zj.cnx3.user", "olga"));
    struct Row {
        const char* how;
        bool saved;
    };
    // Two ways to the same write-back: through the manager, and by reading the fields and storing
    // them again with a new password. In the second, DunSetEntry receives "#5550199" as the number
    // and "**##3" as the domain, and must store the code as the number.
    const Row rows[] = {{"Save password", true}, {"Connection Properties", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        if (row.saved) {
            EXPECT_TRUE(m_pMgr->UpdateEntryPassword("Office", "new-pw"));
        } else {
            DunEntryFields fields = {};
            ASSERT_EQ(kDunOk, DunGetEntry("Office", &fields));
            ASSERT_EQ(kDunOk, DunSetEntry("Office", FALSE, fields.szCountryCode, fields.szAreaCode,
                                          fields.szPhoneNumber, fields.szUserName, "pw2", fields.szDomain));
        }
        // Read straight from RAS, this shows what is really stored. DunGetEntry below shows the
        // translated view, with the dial string as number and the code as domain.
        RASENTRY entry = {};
        entry.dwSize = sizeof entry;
        DWORD size = sizeof entry;
        ASSERT_EQ(0u, RasGetEntryPropertiesA(NULL, "Office", &entry, &size, NULL, NULL));
        EXPECT_STREQ("**##3", entry.szLocalPhoneNumber);
        DunEntryFields fields = {};
        ASSERT_EQ(kDunOk, DunGetEntry("Office", &fields));
        EXPECT_STREQ("#5550199", fields.szPhoneNumber);
        EXPECT_STREQ("**##3", fields.szDomain);
        EXPECT_STREQ("olga", fields.szUserName);
        // The rebuild is the real test of the code: an entry that had lost it would be missing,
        // and the count would drop to 2.
        CUtility::RebuildDunList();
        EXPECT_NE(nullptr, Find("Office"));
        EXPECT_EQ(3, g_pAppData->m_dunEntryList.GetSize());
    }
}

// Credentials are stored quoted, so "]" is harmless in them; a line break
// is not, and its refusal is told, not swallowed.
TEST_F(EntryPassword, TakesAnyPrintableCredentialAndTellsWhenASaveFails)
{
    EXPECT_TRUE(m_pMgr->UpdateEntryPassword("Office", "pw]x[y]"));
    EXPECT_EQ("pw]x[y]", DialParamPassword("Office"));
    EXPECT_STREQ("pw]x[y]", Find("Office")->m_strPassword);
    ASSERT_EQ(kDunOk, DunSetEntry("Office", FALSE, "1", "", "**##3", "dom]user", "p]w", "CORP]"));
    EXPECT_EQ("dom]user", DialParamUser("Office"));
    EXPECT_EQ("p]w", DialParamPassword("Office"));
    EXPECT_TRUE(host.boxes.empty());

    // Cleared so that a failed save can be told from a good one, which would set it to 1. The
    // refused password must also leave the old "p]w" in the phone book.
    Find("Office")->m_bSavePassword = 0;
    EXPECT_FALSE(m_pMgr->UpdateEntryPassword("Office", "pw\r\n[Evil]"));
    EXPECT_EQ("p]w", DialParamPassword("Office"));
    EXPECT_EQ(0, Find("Office")->m_bSavePassword);
    // The host records the message instead of showing it. The list was empty before this call, so
    // exactly one box belongs to the failure.
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ("Connectoid cannot be modified, error -1.", host.boxes[0]);
}

TEST_F(EntryPassword, AnEntryThatIsGoneOrOnTheSoftwareModemLeavesTheList)
{
    // Two reasons to drop an entry: "Office" is deleted from the phone book while the list still
    // has it, and the other entry's list item now names a different device. Both updates fail and
    // remove the item, which leaves the 1x entry alone, and the password must not reach the modem.
    ASSERT_EQ(0u, RasDeleteEntryA(NULL, "Office"));
    Find(kQncEntry)->m_strDeviceName = "Talvo Software Modem";
    for (const char* name : {"Office", kQncEntry}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_pMgr->UpdateEntryPassword(name, "pw"));
        EXPECT_EQ(nullptr, Find(name));
    }
    EXPECT_EQ(1, g_pAppData->m_dunEntryList.GetSize());
    EXPECT_NE("pw", Control().Get("pst.papPassword"));
}

}  // namespace
