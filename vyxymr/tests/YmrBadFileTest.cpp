// Files that cannot be used: each is a clear failure of Ymr_Init, the settings
// fall back, no setter edits a text, and nothing is ever written over them.
#include "YmrTest.h"

#include "YmrBuildSettings.h"

using YmrBadFileTest = YmrTest;

namespace {

// The mode, the auto-connect flag and the home agent all differ from what the tests expect after a
// failed load, so a leftover value cannot pass for a fallback.
const char kGood[] =
    "[Connectivity]\r\nYmr_MODE=2\r\n[Install]\r\nAuto_Connect=1\r\n"
    "[MIP_Params]\r\nPrimary_Home_Agent=10.9.9.9\r\n";

}  // namespace

TEST_F(YmrBadFileTest, UnusableFileFailsAndIsLeftAsItWas)
{
    std::string good(kGood);
    std::string garbage;
    // Because 151 is odd, the first 256 steps give every byte value exactly once, beginning 7,
    // 158, 53; the remaining 44 bytes repeat the start.
    for (int i = 0; i < 300; ++i)
        garbage += static_cast<char>((i * 151 + 7) & 0xFF);
    // The row with a NUL passes its length, 30, explicitly; built from the bare literal, the
    // string would stop after 26 characters and the NUL would never reach the file.
    struct Case {
        const char* what;
        std::string bytes;  // as on disk
    } cases[] = {
        {"garbage", garbage},
        {"plain text, not scrambled", good},
        {"text without a section", Scrambled("Ymr_MODE=1\r\nAuto_Connect=1\r\n")},
        {"a NUL inside", Scrambled(std::string("[Connectivity]\r\nYmr_MODE=1\0\r\n", 30))},
        {"larger than any settings file", Scrambled(good + std::string(70000, ';') + "\r\n")},
    };
    std::string path = PathOf("ymr.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(path, good);
        ASSERT_EQ(1, Init(path));  // values from a good file first
        ASSERT_EQ(1, Close());

        WriteRaw(path, c.bytes);
        // A successful Init clears the read-only attribute, so setting it here shows whether a
        // failed one leaves the file's attributes as they were.
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(0, Init(path));
        EXPECT_EQ(0, GetValue("Ymr_GetYmrMode"));
        EXPECT_EQ(0, GetValue("Ymr_IsAutoConnectEnabled"));
        EXPECT_EQ(0, GetValue("Ymr_IsAutoConnectDefaultON"));
        EXPECT_EQ(YMR_DEFAULT_PRIMARY_HOME_AGENT, GetText("Ymr_GetPrimaryHomeAgent"));

        EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1));
        EXPECT_EQ(0, SetText("Ymr_SetCorpRealm", "corp"));
        EXPECT_EQ(1, Close());
        // The comparison uses the raw bytes, since most of these files have no valid text to
        // compare.
        EXPECT_EQ(c.bytes, ReadRaw(path));
        EXPECT_TRUE(Attributes(path) & FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(Exists(path + "~"));
    }
}

TEST_F(YmrBadFileTest, FileOpenedExclusivelyElsewhereFailsAndIsLeftAlone)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, kGood);
    // Share mode 0 denies every other open of the file for as long as this handle lives.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, Init(path));
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1));
    EXPECT_EQ(1, Close());
    // The handle has to go first, or reading the file back would be locked out as well.
    CloseHandle(held);
    EXPECT_EQ(kGood, ReadSettings(path));
}

TEST_F(YmrBadFileTest, MissingFileKeepsThePreviousValues)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, kGood);
    ASSERT_EQ(1, Init(path));
    ASSERT_EQ(1, Close());
    // Init answers 0 here just as for an unusable file, but the values differ: a missing file
    // leaves the earlier ones in place, an unusable one resets them.
    EXPECT_EQ(0, Init(PathOf("absent.cfg")));
    EXPECT_EQ(2, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ("10.9.9.9", GetText("Ymr_GetPrimaryHomeAgent"));
    EXPECT_EQ(1, Close());
}

TEST_F(YmrBadFileTest, PathWithoutRoomForThePlainCopyNameIsRefused)
{
    std::string longPath = m_folder + "\\" + std::string(MAX_PATH, 'a');
    EXPECT_EQ(0, Init(longPath));
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1));
    // The save appends "~" to the path, so 258 characters plus that and the final NUL just fill
    // MAX_PATH, 260. With a folder of 40 characters this makes 217 letters: 40 + 1 + 217 = 258.
    std::string fits = m_folder + "\\" + std::string(MAX_PATH - 2 - m_folder.size() - 1, 'b');
    ASSERT_EQ(static_cast<size_t>(MAX_PATH - 2), fits.size());
    EXPECT_EQ(0, Init(fits)) << "a missing file, but a path that is taken";
    // Init answers 0 for both paths; only an accepted setter tells a store opened on a missing
    // file from a refused path.
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 1));
}

TEST_F(YmrBadFileTest, NullTextsAreRefused)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, kGood);
    ASSERT_EQ(1, Init(path));
    for (const YmrFieldRow& row : kYmrFields) {
        if (!row.isText)
            continue;
        SCOPED_TRACE(row.setter);
        std::string before = GetText(row.getter);
        EXPECT_EQ(0, SetText(row.setter, nullptr));
        EXPECT_EQ(before, GetText(row.getter));
    }
    // decltype uses the header's declaration for its type alone, so the test needs no import of
    // the function.
    auto check = Fn<decltype(&Ymr_CheckIsValidNAI)>("Ymr_CheckIsValidNAI");
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(0, check(nullptr, 0));
    EXPECT_EQ(1, Close());
    EXPECT_EQ(kGood, ReadSettings(path));
}

// A line end inside a value would add lines, and sections, of its own.
TEST_F(YmrBadFileTest, TextsWithControlCharactersAreRefused)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, kGood);
    ASSERT_EQ(1, Init(path));
    // Written as it stands, the first text would open a [MIP_Params] section and plant a secret
    // there; the others try LF alone, CR alone and a control character that ends no line.
    for (const char* text : {"corp\r\n[MIP_Params]\r\nHome_Agent_Secret=mine", "a\nb", "a\rb",
                             "bell\a"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(0, SetText("Ymr_SetCorpRealm", text));
        EXPECT_EQ("", GetText("Ymr_GetCorpRealm"));
    }
    // Tab is the one character below 0x20 that a value may hold.
    EXPECT_EQ(1, SetText("Ymr_SetCorpSupportString", "tab\tis fine"));
    EXPECT_EQ(1, Close());
    // The absence of a Corporate_Realm line shows that the refused texts left no trace in the
    // edited text either.
    EXPECT_EQ(std::string(kGood) + "[GUI_TEXT]\r\nCorporate_support_string=tab\tis fine\r\n",
              ReadSettings(path));
}
