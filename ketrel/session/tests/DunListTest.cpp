// The two dial-up lists: "NQDun.sdn" byte for byte, a damaged file kept,
// the rebuild from the phone book, adding and updating entries, and the
// settings written straight into the phone-book file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "UiTest.h"

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"
#include "Utility.h"
#include "app/DunItem.h"
#include "app/DunItem2.h"

using namespace dialuptest;

namespace {

std::string DunFile()
{
    return AppFolder() + "NQDun.sdn";
}

// A file that cannot be opened gives an empty string, just as an empty file does, so the tests
// that ask whether a file exists open a stream of their own. Binary mode keeps each byte as
// stored, where Windows text mode would turn CR LF into LF.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& data)
{
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // code under test opens it. Writing a std::string sends size() bytes, embedded zeros included.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// The item goes into m_dunEntryList, the list that SaveDunList writes out. The returned pointer
// lets a test set further fields afterwards, as the dial-code test does with m_strDomain.
CDunItem2* AddEntryItem(const char* name, int prefix1, int areaCode, int savePassword)
{
    CDunItem2* item = new CDunItem2;
    item->m_strName = name;
    item->m_bUsePrefix1 = prefix1;
    item->m_bUseAreaCode = areaCode;
    item->m_bSavePassword = savePassword;
    g_pAppData->m_dunEntryList.Add(item);
    return item;
}

// The cast is unchecked, so the tests assert the size of the list before they index it. This is
// the list LoadDunList fills, separate from the one Entry() reads.
CDunItem* Saved(INT_PTR i)
{
    return static_cast<CDunItem*>(g_pAppData->m_savedDunList[i]);
}

CDunItem2* Entry(INT_PTR i)
{
    return static_cast<CDunItem2*>(g_pAppData->m_dunEntryList[i]);
}

// What an MFC archive writes before the first object of a class: the new-class tag FF FF, schema 1
// and name length 8 as little-endian words, then the name without a terminator. The explicit
// length 6 keeps the zero bytes, at which a plain literal would end.
const std::string kHeader = std::string("\xFF\xFF\x01\x00\x08\x00", 6) + "CDunItem";

// Both files are deleted before a test as well as after it, so a list left by an interrupted run
// cannot be loaded as if the test had written it.
class DunLists : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        DeleteFileA(DunFile().c_str());
        DeleteFileA((DunFile() + ".bad").c_str());
    }
    void TearDown() override
    {
        DeleteFileA(DunFile().c_str());
        DeleteFileA((DunFile() + ".bad").c_str());
        DialupTest::TearDown();
    }
};

TEST_F(DunLists, SavesTheListInTheArchiveLayoutAndReadsItBack)
{
    AddEntryItem("A", 0, 1, 1);
    AddEntryItem("BB", 0, 0, 1);
    ASSERT_TRUE(CUtility::SaveDunList());
    // The count 2 comes first as a word. "A" is its length byte, the letter and the three flags 0,
    // 1, 1 in the order prefix, area code, save password. The second object starts with 01 80, the
    // word 0x8001, which refers back to class 1 instead of repeating the header. The literals are
    // split after the length because a hex escape would swallow the letters A and B as further
    // digits.
    const std::string expected = std::string("\x02\x00", 2) + kHeader + std::string("\x01" "A\x00\x01\x01", 5) +
                                 std::string("\x01\x80\x02" "BB\x00\x00\x01", 8);
    EXPECT_EQ(expected, ReadFile(DunFile()));
    // A finished save leaves no temporary file behind.
    EXPECT_FALSE(std::ifstream(DunFile() + ".tmp").good());

    ASSERT_TRUE(CUtility::LoadDunList());
    ASSERT_EQ(2, g_pAppData->m_savedDunList.GetSize());
    EXPECT_EQ("A", std::string(Saved(0)->m_strName));
    EXPECT_EQ(1, Saved(0)->m_bUseAreaCode);
    EXPECT_EQ("BB", std::string(Saved(1)->m_strName));
    EXPECT_EQ(0, Saved(1)->m_bUseAreaCode);
    EXPECT_EQ(1, Saved(1)->m_bSavePassword);
}

TEST_F(DunLists, WritesNameLengthsAsTheArchiveDoes)
{
    struct Row {
        size_t length;
        std::string prefix;
    };
    // A length up to 254 takes one byte. FF is the mark for a longer form, so 255 is already
    // written as FF followed by the word FF 00.
    const Row rows[] = {{0, std::string("\x00", 1)},
                        {254, std::string("\xFE", 1)},
                        {255, std::string("\xFF\xFF\x00", 3)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        // Without this the entries of earlier rows would still be in the list, and the count word
        // would not be 1.
        CUtility::ClearDunEntryList();
        AddEntryItem(std::string(row.length, 'n').c_str(), 1, 0, 0);
        ASSERT_TRUE(CUtility::SaveDunList());
        std::string expected = std::string("\x01\x00", 2) + kHeader + row.prefix + std::string(row.length, 'n') +
                               std::string("\x01\x00\x00", 3);
        EXPECT_EQ(expected, ReadFile(DunFile()));
        ASSERT_TRUE(CUtility::LoadDunList());
        ASSERT_EQ(1, g_pAppData->m_savedDunList.GetSize());
        EXPECT_EQ(row.length, (size_t)Saved(0)->m_strName.GetLength());
    }
    // The class header goes out with the first object, so an empty list is just its count word,
    // two zero bytes. Loading that succeeds and gives an empty list, unlike a file of no bytes at
    // all.
    CUtility::ClearDunEntryList();
    ASSERT_TRUE(CUtility::SaveDunList());
    EXPECT_EQ(std::string("\x00\x00", 2), ReadFile(DunFile()));
    ASSERT_TRUE(CUtility::LoadDunList());
    EXPECT_EQ(0, g_pAppData->m_savedDunList.GetSize());
}

TEST_F(DunLists, KeepsADamagedFileAndStartsEmpty)
{
    // The count word and the header take 2 + 14 = 16 bytes, so good.substr(16) in the rows below
    // is the object's own data: length, name and flags. Those rows change the class information
    // and leave the rest valid.
    const std::string good = std::string("\x01\x00", 2) + kHeader + std::string("\x01" "A\x00\x01\x01", 5);
    struct Row {
        const char* what;
        std::string data;
    };
    // Each row must fail as a whole: a list that reads well but has bytes after it counts as
    // damaged too, and no entry read before the fault may stay in the list.
    const Row rows[] = {
        {"ends early", good.substr(0, good.size() - 2)},
        {"another class", std::string("\x01\x00\xFF\xFF\x01\x00\x08\x00", 8) + "CDunItex" + good.substr(16)},
        {"another schema", std::string("\x01\x00\xFF\xFF\x02\x00\x08\x00", 8) + "CDunItem" + good.substr(16)},
        {"a class of the program that is no entry",
         std::string("\x01\x00\xFF\xFF\x01\x00\x09\x00", 8) + "CDunItem2" + good.substr(16)},
        {"bytes after the list", good + "tail"},
        {"empty", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The kept file of the previous row must go first, or the comparison below could be met by
        // old bytes. After the load the data is found under the .bad name and no longer under its
        // own.
        DeleteFileA((DunFile() + ".bad").c_str());
        WriteFile(DunFile(), row.data);
        EXPECT_FALSE(CUtility::LoadDunList());
        EXPECT_EQ(0, g_pAppData->m_savedDunList.GetSize());
        EXPECT_EQ(row.data, ReadFile(DunFile() + ".bad"));
        EXPECT_FALSE(std::ifstream(DunFile()).good());
    }
    // A missing file is a first run, not a damaged one.
    EXPECT_TRUE(CUtility::LoadDunList());
    // The next save leaves the kept file alone.
    AddEntryItem("New", 0, 0, 1);
    // The last row was the empty file, so the kept copy is expected to be empty still, while the
    // new list goes to the normal name.
    ASSERT_TRUE(CUtility::SaveDunList());
    EXPECT_EQ("", ReadFile(DunFile() + ".bad"));
}

TEST_F(DunLists, TellsTheUserAtStartUpThatTheFileWasKept)
{
    // The count promises five entries and the file ends there, so the load must fail.
    WriteFile(DunFile(), std::string("\x05\x00", 2));
    std::string text, picture;
    // This thread is inside LoadAtStartup while the box is open, so a second thread, started
    // beforehand, has to read and close it. The wait is limited to 10000 ms; if no box comes, text
    // stays empty and the check on it fails.
    std::thread watcher([&] {
        HWND box = uitest::WaitForWindow(CUtility::GetAppTitle(), 10000);
        if (!box)
            return;
        // 0xFFFF is the control id Windows gives the text of a message box.
        HWND message = uitest::FindChild(box, 0xFFFF);
        text = message ? uitest::GetText(message) : "";
        picture = uitest::Screenshot("DunListKept", box);
        uitest::ClickButton(box, IDOK);
    });
    EXPECT_EQ(0, g_pAppData->LoadAtStartup());
    // The watcher writes text and picture through references, so they may be read only after the
    // join.
    watcher.join();
    EXPECT_NE(std::string::npos, text.find("NQDun.sdn.bad")) << text;
    EXPECT_TRUE(uitest::IsPictureNotBlank(picture));
    EXPECT_EQ(0, g_pAppData->m_savedDunList.GetSize());
}

// The saved "Data" is matched to "DATA" without regard to case, and the phone book's spelling
// wins. "Other" uses another modem and is left out, hence one entry. The modem does hold a
// password for profile 3, but the saved choice not to keep one leaves the field empty. A default
// connection that names no listed entry is cleared.
TEST_F(DunLists, RebuildsFromThePhoneBookWithTheSavedChoices)
{
    ASSERT_EQ(0u, WriteRasEntry("DATA", "**##3"));
    ASSERT_EQ(0u, WriteRasEntry("Other", "**##3", "Other Modem"));
    CDunItem* saved = new CDunItem;
    saved->m_strName = "Data";
    saved->m_bUsePrefix1 = 1;
    saved->m_bSavePassword = 0;
    g_pAppData->m_savedDunList.Add(saved);
    ASSERT_TRUE(Control().Set("zj.cnx3.password", "modem-pw"));
    g_pAppData->m_prefs.m_global.m_strDefaultConn = "Deleted Entry";

    CUtility::RebuildDunList();
    ASSERT_EQ(1, g_pAppData->m_dunEntryList.GetSize());
    CDunItem2* item = Entry(0);
    EXPECT_EQ("DATA", std::string(item->m_strName));
    EXPECT_EQ(1, item->m_bUsePrefix1);
    EXPECT_EQ(0, item->m_bSavePassword);
    EXPECT_TRUE(item->m_strPassword.IsEmpty());
    EXPECT_EQ("**##3", std::string(item->m_strDomain));
    EXPECT_EQ(kModemName, std::string(item->m_strDeviceName));
    EXPECT_TRUE(g_pAppData->m_prefs.m_global.m_strDefaultConn.IsEmpty());
}

TEST_F(DunLists, AddsAndUpdatesEntries)
{
    // The result is 0 for a new entry and 1 when the name is already there in any case. The second
    // call therefore changes nothing, and the user stays "dora". The load further down finds one
    // item: adding also saved the list, without the duplicate or the refused name.
    ASSERT_EQ(0, CUtility::AddDunItem("Data", "**##3", "dora", "pw", "", "1"));
    EXPECT_EQ(1, CUtility::AddDunItem("DATA", "**##3", "x", "y", "", "1"));
    EXPECT_EQ("dora", DialParamUser("Data"));
    EXPECT_EQ("0", PhoneBookValue("Data", "NegotiateMultilinkAlways"));
    EXPECT_EQ(kDunErrName, CUtility::AddDunItem("Bad]Name", "**##3", "", "", "", "1"));
    ASSERT_TRUE(CUtility::LoadDunList());
    ASSERT_EQ(1, g_pAppData->m_savedDunList.GetSize());

    // Mask 14: number, user and password; the codes as the phone book has them.
    ASSERT_EQ(kDunOk, DunSetEntry("Data", FALSE, "44", "20", "**##3", "dora", "pw", ""));
    // 14 is 2 + 4 + 8, three fields chosen by bits. The codes "99" and "7" are passed but not
    // chosen, so the phone book keeps 44 and 20.
    ASSERT_TRUE(CUtility::UpdateDunEntry("Data", "**##2", "eve", "pw2", "99", "7", 14));
    EXPECT_EQ("eve", DialParamUser("Data"));
    EXPECT_EQ("**##2", PhoneBookValue("Data", "PhoneNumber"));
    EXPECT_EQ("44", PhoneBookValue("Data", "CountryCode"));
    EXPECT_EQ("20", PhoneBookValue("Data", "AreaCode"));
    EXPECT_FALSE(CUtility::UpdateDunEntry("Unlisted", "1", "u", "p", "", "", 14));
}

TEST_F(DunLists, FindsTheEntryOfADialCodePastOrdinaryOnes)
{
    AddEntryItem("Ordinary", 0, 0, 1)->m_strDomain = "CORP";
    AddEntryItem("Two", 0, 0, 1)->m_strDomain = "**##2";
    // The starting text shows that both outcomes write the name: a hit stores the entry's name, a
    // miss empties it. "Ordinary" stands first with a domain that is no dial code, so the search
    // has to go on past it.
    CString name = "unchanged";
    EXPECT_TRUE(CUtility::FindDunEntryByDialCode(2, name));
    EXPECT_EQ("Two", std::string(name));
    EXPECT_FALSE(CUtility::FindDunEntryByDialCode(3, name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(DunLists, WritesSettingsIntoThePhoneBookFileOnlyForSafeNames)
{
    ASSERT_EQ(0u, WriteRasEntry("Data", "**##3"));
    ASSERT_TRUE(CUtility::SetPbkEntryFeatures("Data", TRUE, FALSE, TRUE));
    EXPECT_EQ("1", PhoneBookValue("Data", "HwFlowControl"));
    EXPECT_EQ("0", PhoneBookValue("Data", "Protocol"));
    EXPECT_EQ("1", PhoneBookValue("Data", "Compression"));
    ASSERT_TRUE(CUtility::DisableMultilink("Data"));
    EXPECT_EQ("0", PhoneBookValue("Data", "NegotiateMultilinkAlways"));

    std::string before = ReadFile(PhoneBookPath());
    // A name becomes a section header in the phone-book file, so a bracket or line break in it
    // would end that header early and start other lines. A leading blank and an empty name are
    // refused as well. The whole file is compared before and after, so a stray line anywhere would
    // show.
    const char* names[] = {"Data]\r\n[Evil", "Line\nBreak", " Data", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CUtility::DisableMultilink(name));
        EXPECT_FALSE(CUtility::SetPbkEntryFeatures(name, TRUE, TRUE, TRUE));
    }
    EXPECT_EQ(before, ReadFile(PhoneBookPath()));
}

}  // namespace
