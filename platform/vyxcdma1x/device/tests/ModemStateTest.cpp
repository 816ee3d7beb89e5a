// The modem's kept state: its factory values, what a test may write, and the
// state file, which survives any bytes and is never half-read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "ModemState.h"

using namespace zjmodem;

namespace {

// The tag keeps the tests of one run apart, and the process id keeps parallel runs apart.
std::string TempPath(const char* tag)
{
    return std::string("/tmp/zjmodem-statetest-") + tag + "-" + std::to_string(getpid());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before a test loads it.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ModemState, FactoryValuesAreAnActivatedModemInGoodService)
{
    CModemState state;
    struct Row {
        const char* name;
        const char* value;
    } rows[] = {
        {"radio.rssi", "75"},   {"radio.service", "2"},       {"radio.roaming", "0"},
        {"zj.switchMode", "2"}, {"audio.headset", "1"},       {"carrier.id", "1"},
        {"lock.status", "0"},   {"pri.voiceDataMask", "135"}, {"pri.smsMask", "3"},
        {"mip.errCode", "65535"}, {"nam0.mdn", "2065550123"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, state.Printed(row.name));
    }
    // Nine characters and the terminating zero just fill the 10 bytes.
    EXPECT_LE(state.Text("fw.buildDate").size(), 9u) << "session opening reads it into 10 bytes";
    EXPECT_FALSE(state.Text("nam0.activationDate").empty());
}

TEST(ModemState, PrintedValuesAreCheckedAgainstTheirField)
{
    // 'a' is a valid hex digit and 26 is an even count, so only the length of the 13 bytes can get
    // this value refused.
    static const std::string tooLong(26, 'a');
    struct Row {
        const char* name;
        const char* printed;
        bool accepted;
        const char* stored;
    } rows[] = {
        {"radio.rssi", "90", true, "90"},
        {"radio.rssi", "0x5A", true, "90"},
        {"carrier.id", "-1", true, "4294967295"},
        {"radio.rssi", "", false, nullptr},
        {"radio.rssi", "12abc", false, nullptr},
        {"radio.rssi", " 5", false, nullptr},
        {"radio.rssi", "4294967296", false, nullptr},
        {"lock.code", "4321", true, "4321"},
        {"lock.code", "43210", false, nullptr},
        {"zj.startup.reserved", "00ff", true, "00ff"},
        {"zj.startup.reserved", "0g", false, nullptr},
        {"zj.startup.reserved", tooLong.c_str(), false, nullptr},
        {"no.such.value", "1", false, nullptr},
        {"file.eri_nam1", "0102", true, "0102"},
        {"file.../etc/passwd", "00", false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " = " + row.printed);
        // A new state for each row keeps an accepted value from reaching the next one.
        CModemState state;
        std::string error;
        // Numbers are unsigned 32-bit values: 0x5A is stored as 90, -1 wraps to 4294967295, and
        // 4294967296, one above the largest, is refused instead of wrapping to 0.
        EXPECT_EQ(row.accepted, state.SetPrinted(row.name, row.printed, &error)) << error;
        if (row.accepted)
            EXPECT_EQ(row.stored, state.Printed(row.name));
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(ModemState, LibraryWritesCutTextsToTheirField)
{
    CModemState state;
    // SetText cuts where SetPrinted refuses: nine characters become the four that lock.code holds,
    // while a printed "43210" is turned down.
    state.SetText("lock.code", "123456789");
    EXPECT_EQ("1234", state.Text("lock.code"));
}

TEST(ModemState, FileKeepsEveryByteAndTheLists)
{
    std::string path = TempPath("roundtrip");
    CModemState state;
    // The text holds what a line-based name=value file could trip over: a line break, a backslash,
    // an equals sign, control bytes and a byte above 0x7F.
    std::string awkward("line one\nline two\\ \x01\x7F\xE9 =end", 27);
    state.SetText("pst.papUserId", awkward);
    state.SetNum("radio.rssi", 101);
    // The explicit length is needed because the first byte is zero; without it the string would be
    // empty.
    state.SetText("file.eri_nam1", std::string("\0\x01\xFF", 3));
    state.List("sms.inbox").push_back("from=1\ntext=a\\b");
    std::string error;
    ASSERT_TRUE(state.Save(path, &error)) << error;

    // A second object is loaded, so the values compared below can have come only from the file.
    CModemState back;
    ASSERT_TRUE(back.Load(path, &error)) << error;
    EXPECT_EQ(awkward, back.Text("pst.papUserId"));
    EXPECT_EQ(101u, back.Num("radio.rssi"));
    EXPECT_EQ(std::string("\0\x01\xFF", 3), back.Text("file.eri_nam1"));
    ASSERT_EQ(1u, back.List("sms.inbox").size());
    EXPECT_EQ("from=1\ntext=a\\b", back.List("sms.inbox")[0]);
    EXPECT_FALSE(back.IsDirty());
    // access gives -1 when the path does not exist, so Save must have removed or renamed its
    // temporary file.
    EXPECT_EQ(-1, access((path + ".tmp").c_str(), F_OK)) << "no temporary file left";
    unlink(path.c_str());
}

TEST(ModemState, AFileThatDoesNotParseChangesNothing)
{
    std::string path = TempPath("bad");
    struct Row {
        const char* what;
        std::string text;
    } rows[] = {
        {"no header", "radio.rssi=80\n"},
        {"empty file", ""},
        {"line without '='", "# ZJ modem state\nradio.rssi\n"},
        {"bad escape", "# ZJ modem state\npst.papUserId=a\\q\n"},
        {"number that is none", "# ZJ modem state\nradio.rssi=loud\n"},
        {"text too long", "# ZJ modem state\nlock.code=12345\n"},
        {"unknown list", "# ZJ modem state\nsms.trash[]=x\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFile(path, row.text);
        CModemState state;
        // 55 is neither the factory value 75 nor the 80 in the first row, so finding it after the
        // failed load shows that the state was neither reset nor partly filled.
        state.SetNum("radio.rssi", 55);
        std::string error;
        EXPECT_FALSE(state.Load(path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(55u, state.Num("radio.rssi"));
        // A failed load must leave the file as it was, too.
        EXPECT_EQ(row.text, ReadFile(path));
    }
    unlink(path.c_str());
}

TEST(ModemState, UnknownValuesInAFileAreSkippedAndMissingOnesKeepTheirDefault)
{
    std::string path = TempPath("old");
    // 88 differs from the factory 75, so it proves that the line was read although an unknown name
    // follows it. radio.service is not in the file and keeps its 2.
    WriteFile(path, "# ZJ modem state\nradio.rssi=88\nretired.value=1\n");
    CModemState state;
    std::string error;
    ASSERT_TRUE(state.Load(path, &error)) << error;
    EXPECT_EQ(88u, state.Num("radio.rssi"));
    EXPECT_EQ(2u, state.Num("radio.service"));
    unlink(path.c_str());
}
