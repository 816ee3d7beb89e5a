// A password the user gave for a dial-up entry, stored everywhere the
// program keeps it: the phone book, the entry list and its file, and the
// modem's credentials of the carrier's entries.
#include <gtest/gtest.h>

#include <ctype.h>

#include <string>

#include "UiTest.h"

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunItem2.h"
#include "DunLayer.h"
#include "FakeMipStore.h"
#include "Utility.h"
#include "session/ObjConnMgr.h"

using namespace dialuptest;

namespace {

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
    }

    void TearDown() override
    {
        delete m_pMgr;
        DeleteFileA((AppFolder() + "NQDun.sdn").c_str());
        DialupTest::TearDown();
    }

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
};

TEST_F(EntryPassword, GoesIntoTheEntryTheListAndItsFile)
{
    Find(kQncEntry)->m_bSavePassword = 0;
    std::string name = kQncEntry;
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
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    mip.Enable(1, "ann@corp", "old-pw");
    mip.active = 1;
    EXPECT_TRUE(m_pMgr->UpdateEntryPassword(k1xEntry, "sip-pw"));
    EXPECT_EQ("sip-user", Control().Get("nam0.sipUserId"));
    EXPECT_EQ("sip-pw", Control().Get("nam0.sipPassword"));
    EXPECT_STREQ("sip-pw", mip.profiles[1].strPassword);

    EXPECT_TRUE(m_pMgr->UpdateEntryPassword(kQncEntry, "pap-pw"));
    EXPECT_EQ("pap-user", Control().Get("pst.papUserId"));
    EXPECT_EQ("pap-pw", Control().Get("pst.papPassword"));
    EXPECT_EQ("sip-pw", Control().Get("nam0.sipPassword"));
}

TEST_F(EntryPassword, AnEntryThatIsGoneOrOnTheSoftwareModemLeavesTheList)
{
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
