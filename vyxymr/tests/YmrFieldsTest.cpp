// Initial values, limits and fallbacks of every setting, through the setters
// and through the file's text, and the key lookup's edge cases.
#include "YmrTest.h"

#include "YmrBuildSettings.h"

using YmrFieldsTest = YmrTest;

namespace {

std::string Line(const YmrFieldRow& row, const std::string& value)
{
    // The leading line end pins the match to the start of a line, so a longer key with the same
    // ending cannot match, and the trailing one keeps "1" from matching "10". For the mode and "3"
    // the result is "\r\nYmr_MODE=3\r\n". The key can therefore not be on the file's first line;
    // here a section header always precedes it.
    return "\r\n" + std::string(row.key) + "=" + value + "\r\n";
}

}  // namespace

TEST_F(YmrFieldsTest, InitialValuesBeforeAnyInit)
{
    // Numbers have a column of their own for the initial value, while texts start with the same
    // fallback that a refused text leaves behind.
    for (const YmrFieldRow& row : kYmrFields) {
        SCOPED_TRACE(row.getter);
        if (row.isText)
            EXPECT_EQ(row.fallback, GetText(row.getter));
        else
            EXPECT_EQ(row.initial, Get(row));
    }
}

// Empty, at the limit, one over: the refused text is still written whole,
// the setting takes its fallback, and so it reads after the next Init.
TEST_F(YmrFieldsTest, TextLimitsThroughTheSetters)
{
    std::string path = PathOf("ymr.cfg");
    for (const YmrFieldRow& row : kYmrFields) {
        if (!row.isText)
            continue;
        // With a limit of 15 the three texts have 0, 15 and 16 characters, and only the middle one
        // is answered with 1.
        struct Case {
            std::string text;
            int answer;
        } cases[] = {{"", 0}, {std::string(row.limit, 'x'), 1}, {std::string(row.limit + 1, 'y'), 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.setter) + " with " + std::to_string(c.text.size()) +
                         " characters");
            Remove(path);
            // Init answers 0 because the file was just removed, yet it opens a store that takes
            // setters, so each case starts from an empty text.
            EXPECT_EQ(0, Init(path));
            EXPECT_EQ(c.answer, SetText(row.setter, c.text.c_str()));
            std::string stored = c.answer ? c.text : row.fallback;
            EXPECT_EQ(stored, GetText(row.getter));
            EXPECT_EQ(1, Close());
            // Memory and file part ways here: with a limit of 15, a text of 16 characters leaves
            // the fallback in the getter but all 16 characters in the file.
            EXPECT_NE(std::string::npos, ReadSettings(path).find(Line(row, c.text)));

            // The file's value is cut to 127 characters before the limit applies.
            std::string cut = c.text.substr(0, 127);
            // A fresh copy of the library has no values from the setter, so what the getter
            // answers next must come from the file.
            Reload();
            EXPECT_EQ(1, Init(path));
            // The cut comes before the limit, which matters for a limit of 127: the setter refuses
            // 128 characters, but on reading they are cut to 127, fit, and are kept.
            EXPECT_EQ(!cut.empty() && cut.size() <= row.limit ? cut : row.fallback,
                      GetText(row.getter));
            EXPECT_EQ(1, Close());
        }
    }
}

TEST_F(YmrFieldsTest, FlagsKeepTheirValueButWriteOneOrZero)
{
    std::string path = PathOf("ymr.cfg");
    struct Case {
        int value;
        const char* written;
        // A value of 2 or -1 is accepted and read back unchanged while the store is open, but only
        // exactly 1 is written as "1", so both turn into 0 at the next Init. The file's side is
        // more lenient: a 5 found there reads as 1.
        int reread;
    } cases[] = {{1, "1", 1}, {0, "0", 0}, {2, "0", 0}, {-1, "0", 0}};
    for (const YmrFieldRow& row : kYmrFields) {
        // The mode is a number too, but it has a range instead of the flag rule and gets its own
        // test.
        if (row.isText || std::string(row.key) == "Ymr_MODE")
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.setter) + "(" + std::to_string(c.value) + ")");
            Remove(path);
            EXPECT_EQ(0, Init(path));
            EXPECT_EQ(1, SetValue(row.setter, c.value));
            EXPECT_EQ(c.value, Get(row));
            EXPECT_EQ(1, Close());
            EXPECT_NE(std::string::npos, ReadSettings(path).find(Line(row, c.written)));
            EXPECT_EQ(1, Init(path));
            EXPECT_EQ(c.reread, Get(row));
            EXPECT_EQ(1, Close());
        }
    }
}

TEST_F(YmrFieldsTest, ModeAboveThreeIsRefusedAndWrittenAsZero)
{
    std::string path = PathOf("ymr.cfg");
    // The rows depend on their order, because each starts with the mode the previous one left in
    // the file. After 3 is saved and reloaded, 5 is refused and the getter still says 3, but "0"
    // is written; the next Init therefore loads 0, and the row with 1 starts from there.
    struct Case {
        int value;
        int answer;
        int stored;
        const char* written;
    } cases[] = {{3, 1, 3, "3"}, {5, 0, 3, "0"}, {1, 1, 1, "1"}, {4, 0, 1, "0"}, {0, 1, 0, "0"}};
    EXPECT_EQ(0, Init(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.answer, SetValue("Ymr_SetYmrMode", c.value));
        EXPECT_EQ(c.stored, GetValue("Ymr_GetYmrMode"));
        EXPECT_EQ(1, Close());
        // Row 0 of kYmrFields is the mode. A refused mode still edits the text, so the old "3"
        // does not survive in the file.
        EXPECT_NE(std::string::npos,
                  ReadSettings(path).find(Line(kYmrFields[0], c.written)));
        EXPECT_EQ(1, Init(path));
    }
}

// Each row: the file's text, then a getter and what it must answer.
TEST_F(YmrFieldsTest, ValuesReadFromTheFile)
{
    // All 16 digits are one too many for a home agent, and substr(1) gives the 15 that just fit.
    // The secret's limit is 16, so the same length passes there and an added "q" breaks it.
    const std::string ha16(16, '1');
    const std::string secret16 = "abcdefghijklmnop";
    const std::string long200(200, 'u');
    // The rows fix how a lookup works: section and key names must match whole and in case, the
    // first section of a name wins, and a key counts only between its own header and the next.
    // Only a "[" at the start of a line opens a section, so "Call [24h]" does not hide the realm
    // below it. Numbers are read up to the first character that does not fit, so "  +3x" gives 3
    // and "abc" gives 0, while texts keep their blanks.
    struct Case {
        const char* what;
        std::string text;
        const char* getter;
        std::string expected;  // a number as its decimal text
    } cases[] = {
        {"no [Install]: auto-connect default off", "[Connectivity]\r\nYmr_MODE=1\r\n",
         "Ymr_IsAutoConnectDefaultON", "0"},
        {"a longer key is not the key", "[Install]\r\nAuto_Connect_Default=1\r\nAuto_Connect=0\r\n",
         "Ymr_IsAutoConnectEnabled", "0"},
        {"the longer key has its own value",
         "[Install]\r\nAuto_Connect_Default=1\r\nAuto_Connect=0\r\n", "Ymr_IsAutoConnectDefaultON",
         "1"},
        {"a key that only begins with the name is another key",
         "[Install]\r\nAuto_Connect21=1\r\nAuto_Connect=0\r\n", "Ymr_IsAutoConnectEnabled", "0"},
        {"a text key that only begins with the name is another key",
         "[GUI_TEXT]\r\nCorporate_Realm_Old=old\r\nCorporate_Realm=corp\r\n", "Ymr_GetCorpRealm",
         "corp"},
        {"blanks around = leave no number", "[Install]\r\nSplit_Tunneling = 1\r\n",
         "Ymr_IsSplitTunnelingEnabled", "0"},
        {"a [ inside a value does not end the section",
         "[GUI_TEXT]\r\nCorporate_support_string=Call [24h]\r\nCorporate_Realm=corp\r\n",
         "Ymr_GetCorpRealm", "corp"},
        {"the section name in a value is not the section",
         "[GUI_TEXT]\r\nCorporate_support_string=Install\r\nAuto_Connect=1\r\n"
         "[Install]\r\nAuto_Connect=0\r\n",
         "Ymr_IsAutoConnectEnabled", "0"},
        {"a key only in a later section is missing",
         "[Install]\r\nMS_Bindings=0\r\n[Other]\r\nAuto_Connect=1\r\n", "Ymr_IsAutoConnectEnabled",
         "0"},
        {"a key only before its section is missing",
         "Corporate_Realm=early\r\n[GUI_TEXT]\r\nSoftware_update_server=s\r\n", "Ymr_GetCorpRealm",
         ""},
        {"a key inside a longer section name's section is missing",
         "[Install2]\r\nAuto_Connect=1\r\n", "Ymr_IsAutoConnectEnabled", "0"},
        {"the first section of a name counts",
         "[Install]\r\nAuto_Connect=1\r\n[Install]\r\nAuto_Connect=0\r\n",
         "Ymr_IsAutoConnectEnabled", "1"},
        {"names are matched case-sensitively", "[install]\r\nAuto_Connect=1\r\n",
         "Ymr_IsAutoConnectEnabled", "0"},
        {"empty home agent gives the default", "[MIP_Params]\r\nPrimary_Home_Agent=\r\n",
         "Ymr_GetPrimaryHomeAgent", YMR_DEFAULT_PRIMARY_HOME_AGENT},
        {"16-character home agent gives the default",
         "[MIP_Params]\r\nSecondary_Home_Agent=" + ha16 + "\r\n", "Ymr_GetSecondaryHomeAgent",
         YMR_DEFAULT_SECONDARY_HOME_AGENT},
        {"15-character home agent is kept",
         "[MIP_Params]\r\nPrimary_Home_Agent=" + ha16.substr(1) + "\r\n",
         "Ymr_GetPrimaryHomeAgent", ha16.substr(1)},
        {"16-character secret is kept", "[MIP_Params]\r\nHome_Agent_Secret=" + secret16 + "\r\n",
         "Ymr_GetHomeAgentSSD", secret16},
        {"17-character secret gives the default",
         "[MIP_Params]\r\nHome_Agent_Secret=" + secret16 + "q\r\n", "Ymr_GetHomeAgentSSD",
         YMR_DEFAULT_HOME_AGENT_SECRET},
        {"mode that is not a number is 0", "[Connectivity]\r\nYmr_MODE=abc\r\n", "Ymr_GetYmrMode",
         "0"},
        {"mode read with its leading blanks and sign", "[Connectivity]\r\nYmr_MODE=  +3x\r\n",
         "Ymr_GetYmrMode", "3"},
        {"26-character support number gives \"\"",
         "[GUI_TEXT]\r\nCorporate_support_number=" + std::string(26, '5') + "\r\n",
         "Ymr_GetCorpSupportNum", ""},
        {"a flag of 5 reads as 1", "[DUN_SETTINGS]\r\nUse_proxy_server=5\r\n",
         "Ymr_IsUseProxyServer", "1"},
        {"a flag of -1 reads as 1", "[Install]\r\nMS_Bindings=-1\r\n", "Ymr_IsMSBindingsEnabled",
         "1"},
        {"a value over 127 characters is cut to 127",
         "[GUI_TEXT]\r\nSoftware_update_server=" + long200 + "\r\n", "Ymr_GetSWUpdateServer",
         long200.substr(0, 127)},
        {"values keep their blanks", "[DUN_SETTINGS]\r\nPROXY_PORT= 8080 \r\n",
         "Ymr_GetProxyPort", " 8080 "},
        {"lines that end in LF alone", "[DUN_SETTINGS]\nPREFERRED_DNS=10.0.0.9\n",
         "Ymr_GetPreferredDNS", "10.0.0.9"},
        {"last section runs to the end of the text",
         "[GUI_TEXT]\r\nCorporate_Realm=a\r\n[DUN_SETTINGS]\r\nPROXY_ADDRESS=p\r\n",
         "Ymr_GetProxyAddress", "p"},
        {"a last line without a line end is read",
         "[Connectivity]\r\nYmr_MODE=3\r\n[DUN_SETTINGS]\r\nPROXY_PORT=3128", "Ymr_GetProxyPort",
         "3128"},
        {"the lines before an unended last line are read",
         "[Connectivity]\r\nYmr_MODE=3\r\n[DUN_SETTINGS]\r\nPROXY_PORT=3128", "Ymr_GetYmrMode",
         "3"},
        {"an empty file is a store without keys", "", "Ymr_IsAutoConnectDefaultON", "0"},
        {"an empty file gives the default home agent", "", "Ymr_GetPrimaryHomeAgent",
         YMR_DEFAULT_PRIMARY_HOME_AGENT},
    };
    std::string path = PathOf("ymr.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(path, c.text);
        // Every text here must load, even the empty one; a text that is not empty needs at least
        // one section header to be accepted.
        ASSERT_EQ(1, Init(path));
        // Read answers numbers as decimal text, so one expected column serves both kinds of
        // setting.
        EXPECT_EQ(c.expected, Read(RowOf(c.getter)));
        EXPECT_EQ(1, Close());
    }
}

TEST_F(YmrFieldsTest, ModeOverThreeInTheFileKeepsThePreviousMode)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=2\r\n");
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, Close());
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=7\r\n");
    ASSERT_EQ(1, Init(path));
    // An out-of-range number is ignored and the 2 from the first file stays, whereas a missing or
    // unreadable mode sets 0.
    EXPECT_EQ(2, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ(1, Close());
}

// Every key missing: numbers 0 (auto-connect default too), texts their fallback.
TEST_F(YmrFieldsTest, FileWithoutKeysSetsEveryFallback)
{
    std::string path = PathOf("ymr.cfg");
    // The unrelated section makes the text acceptable as settings while leaving every lookup
    // without a match.
    WriteSettings(path, "[Nothing]\r\n");
    ASSERT_EQ(1, Init(path));
    for (const YmrFieldRow& row : kYmrFields) {
        SCOPED_TRACE(row.getter);
        // A missing number becomes 0 whatever its initial value was, so this does not compare with
        // the column used before any Init.
        EXPECT_EQ(row.isText ? row.fallback : "0", Read(row));
    }
    EXPECT_EQ(1, Close());
}
