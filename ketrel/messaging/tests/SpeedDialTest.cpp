// Speed dial on the test's own registry key: the values a fresh user gets,
// the slots' texts, dialling, assigning and clearing, and entries that
// cannot be read.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

#include "BoxWatcher.h"
#include "MessagingTestEnv.h"
#include "MessagingWindowsHost.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/DlgSpeedDial.h"
#include "resource.h"

namespace {

// Drives the speed-dial dialog as a user would and compares three results: the slot texts, what
// the recording host was asked to dial, and the values left in the registry. The fixture points
// the program at a key of its own, and its tests put entries and preferences in place before
// Open(), then send button clicks. The dialog can be hidden and still exist, so a test may go on
// clicking after a dial. The first test needs no window, since it calls only the static text
// functions.
const char kBase[] = "Software\\Corvane\\MessagingWindowsTest";

class SpeedDialTest : public MessagingTest {
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        // Also removes what an interrupted earlier run left behind, because TearDown would not
        // have run then.
        SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
        g_pAppData->m_strRegBase = kBase;
        // Under carrier 1 the first slot is an ordinary entry. Tests that need the voice mail slot
        // set carrier 2 before they call Open().
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        g_pAppData->m_prefs.m_pri.m_bContactsLabel = 0;
    }
    void TearDown() override
    {
        // Dialling and closing only hide the dialog, so its window may still exist here. It goes
        // first, before the key and the base fixture's state.
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
        MessagingTest::TearDown();
    }

    static std::string Key() { return std::string(kBase) + "\\Voice\\SpeedDial"; }
    // Returns false for a missing key, a missing value or data over 511 bytes, and leaves the
    // output untouched then. An empty string that is present gives true, which lets tests tell
    // empty from absent.
    static bool ReadValue(const char* name, std::string& value, DWORD* pType = nullptr)
    {
        char buffer[512] = {};
        // One byte is held back so that the zeroed buffer still ends the text when the stored data
        // has no terminator.
        DWORD size = sizeof buffer - 1, type = 0;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, Key().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        LONG rc = RegQueryValueExA(key, name, NULL, &type, (BYTE*)buffer, &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return false;
        value = buffer;
        if (pType)
            *pType = type;
        return true;
    }
    static void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        // Creates the key if needed, since SetUp deleted it. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Key().c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &key,
                                                 NULL));
        RegSetValueExA(key, name, 0, type, (const BYTE*)data, size);
        RegCloseKey(key);
    }
    static void SetValue(const char* name, const std::string& value)
    {
        // The size of a REG_SZ value includes its terminator: "Mine" is written as 5 bytes.
        SetRaw(name, REG_SZ, value.c_str(), (DWORD)value.size() + 1);
    }
    void Open()
    {
        ASSERT_TRUE(dlg.Create(CDlgSpeedDial::IDD, CWnd::GetDesktopWindow()));
        dlg.ShowWindow(SW_SHOW);
    }
    // The report a button sends its dialog when clicked.
    void Click(int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)uitest::FindChild(dlg.GetSafeHwnd(), id)); }
    std::string Slot(int index) { return uitest::GetText(uitest::FindChild(dlg.GetSafeHwnd(), CDlgSpeedDial::kNameButtons[index])); }

    RecordingMessagingHost host;
    CDlgSpeedDial dlg;
};

TEST(SpeedDialTexts, SlotsAndPrompt)
{
    // The rows sit on the limits: a name of 32 characters stays whole and one of 33 is cut to 30
    // plus dots, while a number of 32 digits is already cut to 29 plus dots.
    struct Button {
        std::string name, number;
        BOOL contacts;
        std::string shown;
    } buttons[] = {
        {"", "", FALSE, "<Unassigned>"},
        {std::string(32, 'n'), "", FALSE, std::string(32, 'n') + "\r\n   "},
        {std::string(33, 'n'), "", FALSE, std::string(30, 'n') + "...\r\n   "},
        {"Bank", "4162P123", FALSE, "Bank\r\n   4162p123"},
        {"Home", "4165550100", TRUE, "Home\r\n   4165550100"},
        {"Home", "4165550100", FALSE, "Home\r\n   " + std::string(CUtility::FormatPhoneNumber("4165550100"))},
        {"Long", std::string(32, '9'), TRUE, "Long\r\n   " + std::string(29, '9') + "..."},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.shown);
        EXPECT_EQ(b.shown, std::string(CDlgSpeedDial::ButtonText(b.name.c_str(), b.number.c_str(), b.contacts)));
    }
    // The number gets the room the name leaves. After the shortened 18-character name, 15 digits
    // fit whole and 16 become 14 plus dots; after "Ann", 32 digits become 27 plus dots.
    struct Prompt {
        std::string name, number, shown;
    } prompts[] = {
        {"Ann Example", "5550100", "Ann Example - 5550100"},
        {"Christopher Longname", "416555010012345", "Christopher Lon... - 416555010012345"},
        {"Christopher Longname", "4165550100123456", "Christopher Lon... - 41655501001234..."},
        {"Ann", "41655501001234567890123456789012", "Ann - " + std::string("416555010012345678901234567") + "..."},
    };
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.shown);
        EXPECT_EQ(p.shown, std::string(CDlgSpeedDial::AssignPromptText(p.name.c_str(), p.number.c_str())));
    }
}

TEST_F(SpeedDialTest, AFreshUserGetsEighteenEmptyValues)
{
    Open();
    for (int i = 0; i < CDlgSpeedDial::kEntries; ++i) {
        std::string value;
        for (const char* base : {"SDIAL Name", "SDIAL Num"}) {
            std::string name = base + std::to_string(i);
            EXPECT_TRUE(ReadValue(name.c_str(), value)) << name;
            // Opening alone must have written the values, as the key was deleted in SetUp and
            // nothing has been clicked yet.
            EXPECT_EQ("", value);
        }
        EXPECT_EQ("<Unassigned>", Slot(i));
    }
    EXPECT_TRUE(uitest::Photograph("speed-dial", dlg.GetSafeHwnd()));
}

TEST_F(SpeedDialTest, SlotOneIsVoiceMailForCarrierTwoOnly)
{
    SetValue("SDIAL Name0", "Mine");
    SetValue("SDIAL Num0", "5550000");
    Open();
    Click(1021);
    EXPECT_TRUE(host.dialled.empty());
    // The same object is created again below, so its old window has to be gone first.
    dlg.DestroyWindow();

    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    Open();
    // The fixed voice mail text wins over the stored "Mine", and its number line stays blank.
    EXPECT_EQ("Voice mail\r\n   ", Slot(0));
    Click(1024);
    ASSERT_EQ(1u, host.dialled.size());
    EXPECT_EQ("*86|Voice mail", host.dialled[0]);
    EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(SpeedDialTest, DialsAnEntryStrippedAndKeepsItsText)
{
    SetValue("SDIAL Name3", "Office");
    SetValue("SDIAL Num3", "(416) 555-0100 L12");
    Open();
    Click(1029);
    Click(1030);  // empty slot 5
    ASSERT_EQ(1u, host.dialled.size());
    // The host records number, bar, name. Brackets, spaces and the hyphen are dropped, but the
    // letter L and the digits after it stay.
    EXPECT_EQ("4165550100L12|Office", host.dialled[0]);
    std::string value;
    ASSERT_TRUE(ReadValue("SDIAL Num3", value));
    EXPECT_EQ("(416) 555-0100 L12", value);
}

TEST_F(SpeedDialTest, AssignModeFillsAndClearEmptiesASlot)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    g_pAppData->m_prefs.m_pri.m_bContactsLabel = 1;
    Open();
    dlg.SetAssignContact(1, "5550100", "Ann Example");
    EXPECT_EQ("Please select a Speed Dial entry for:\r\n  Ann Example - 5550100",
              uitest::GetText(uitest::FindChild(dlg.GetSafeHwnd(), IDC_SPEED_DIAL_PROMPT)));
    // With carrier 2 this button belongs to voice mail, which cannot take a contact, so it is
    // hidden while assigning.
    EXPECT_FALSE(::IsWindowVisible(uitest::FindChild(dlg.GetSafeHwnd(), 1024)));
    EXPECT_TRUE(uitest::Photograph("speed-dial-assign", dlg.GetSafeHwnd()));
    Click(1027);
    EXPECT_TRUE(host.dialled.empty());
    EXPECT_EQ("Ann Example\r\n   5550100", Slot(2));
    std::string value;
    ASSERT_TRUE(ReadValue("SDIAL Name2", value));
    EXPECT_EQ("Ann Example", value);

    dlg.SetAssignContact(0, "", "");
    EXPECT_TRUE(::IsWindowVisible(uitest::FindChild(dlg.GetSafeHwnd(), 1024)));
    EXPECT_EQ("", uitest::GetText(uitest::FindChild(dlg.GetSafeHwnd(), IDC_SPEED_DIAL_PROMPT)));
    // Clearing stores empty strings instead of deleting the values, so the read below still
    // succeeds.
    dlg.ClearEntry(2);
    EXPECT_EQ("<Unassigned>", Slot(2));
    ASSERT_TRUE(ReadValue("SDIAL Num2", value));
    EXPECT_EQ("", value);
}

TEST_F(SpeedDialTest, ClosingInAssignModeGoesBackToThePhoneBook)
{
    Open();
    dlg.SetAssignContact(1, "5550100", "Ann");
    dlg.SendMessage(WM_CLOSE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(1, host.phoneBookActivations);
}

TEST_F(SpeedDialTest, EntriesThatCannotBeReadAreKept)
{
    // Too long for the dialog to accept, yet short enough for ReadValue's buffer, so the test can
    // compare it in full.
    std::string longNumber(250, '5');
    SetValue("SDIAL Name4", "Long one");
    SetValue("SDIAL Num4", longNumber);
    DWORD number = 7;
    SetRaw("SDIAL Name6", REG_DWORD, &number, sizeof number);
    SetValue("SDIAL Name1", "Kept");
    SetValue("SDIAL Num1", "5551111");
    {
        // Has to exist before Open(), because a message box shown during creation would hold up
        // this thread until it is closed.
        uitest::BoxWatcher box(CUtility::GetAppTitle());
        Open();
        EXPECT_TRUE(box.Wait());
    }
    // Entry 4 has the overlong number and entry 6 a name of the wrong type; entry 1 is readable
    // and does not count.
    EXPECT_EQ(2, dlg.GetKeptCount());
    EXPECT_EQ("<Unassigned>", Slot(4));
    Click(1022);  // dial slot 2: every entry is written
    std::string value;
    DWORD type = 0;
    ASSERT_TRUE(ReadValue("SDIAL Num4", value));
    EXPECT_EQ(longNumber, value);
    ASSERT_TRUE(ReadValue("SDIAL Name6", value, &type));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    // Assigning the entry again makes it the user's once more.
    dlg.SetAssignContact(1, "5554444", "New");
    Click(1031);
    ASSERT_TRUE(ReadValue("SDIAL Num4", value));
    EXPECT_EQ("5554444", value);
}

}  // namespace
