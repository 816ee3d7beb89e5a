// The INF reader and the AddReg parser as tables of lines.
#include "MdmInf.h"

#include <gtest/gtest.h>

using namespace mdm;

namespace {

std::vector<unsigned char> Bytes(std::initializer_list<int> list) {
    std::vector<unsigned char> out;
    for (int b : list) out.push_back((unsigned char)b);
    return out;
}

// The two rows with a semicolon near quotes pin down what counts as a comment. In "AT;E0" the
// first semicolon is inside quotes and stays, the later one cuts. In the row with the doubled
// quote, four quotes have been toggled before the semicolon, so it lies outside and cuts.
TEST(MdmInfTest, CleansLines) {
    struct Case {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"  HKR,, Reset, 0, \"ATZ\"  ; reset", "HKR,, Reset, 0, \"ATZ\""},
        {"\t[vyxkivra]\t", "[vyxkivra]"},
        {"; only a comment", ""},
        {"HKR,,Init,0,\"AT;E0\" ; cut here", "HKR,,Init,0,\"AT;E0\""},
        {"HKR,,A,0,\"x\"\"\";y", "HKR,,A,0,\"x\"\"\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.clean, CleanInfLine(c.raw));
    }
}

TEST(MdmInfTest, SplitsLinesAsTextAndCutsLongOnes) {
    // The 300 x's and "[b]" form one line of 303 characters. Cutting it at 259 drops "[b]", which
    // must not turn up as a section start.
    std::string text = "[a]\r\nline one\n\n" + std::string(300, 'x') + "[b]\nend";
    // The explicit length of 11 keeps the zero byte and what follows it; without it the string
    // would end after "zero".
    text += std::string("\nzero\0byte\n", 11);
    CInfText inf(text.data(), text.size());
    // The final newline adds no seventh, empty line, because the reader stops once its position
    // reaches the length.
    ASSERT_EQ(6u, inf.Lines().size());
    EXPECT_EQ("[a]", inf.Lines()[0]);
    EXPECT_EQ("line one", inf.Lines()[1]);
    EXPECT_EQ("", inf.Lines()[2]);
    // The tail of an over-long line is no line of its own.
    EXPECT_EQ(std::string(kInfLineChars, 'x'), inf.Lines()[3]);
    EXPECT_EQ("end", inf.Lines()[4]);
    EXPECT_EQ("zero", inf.Lines()[5]);
}

TEST(MdmInfTest, SectionsEndAtTheNextBracket) {
    const char text[] = "[one]\na\n\nb ; note\n[two]\nc\n[one]\nd\n";
    // The minus 1 leaves out the literal's terminating zero, which would otherwise be read as one
    // more, empty line.
    CInfText inf(text, sizeof text - 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(inf.Section("one", &lines));
    // The first "[one]" wins, so "d" from the second one never shows. The blank line inside the
    // section is kept as an empty string.
    EXPECT_EQ((std::vector<std::string>{"a", "", "b"}), lines);
    ASSERT_TRUE(inf.Section("two", &lines));
    EXPECT_EQ((std::vector<std::string>{"c"}), lines);
    EXPECT_FALSE(inf.Section("three", &lines));
    // The header is compared as a whole line with its case, unlike the AddReg keyword, which
    // matches in either case.
    EXPECT_FALSE(inf.Section("ONE", &lines));
}

// In binary data each item keeps its low byte: "1234" gives 0x34 and "abc" gives 0xbc, while
// "0x1f" gives 0x1f because the x is passed over. An item without hex digits, such as "zz", adds
// no byte at all, not a zero. String names lose their inner blanks, so "a, b" becomes "a,b", but
// string data keeps them.
TEST(MdmInfTest, ParsesAddRegLines) {
    struct Case {
        const char* line;
        AddRegKind kind;
        const char* subkey;
        const char* name;
        const char* text;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"HKR,, Reset, 0, \"ATZ<cr>\"", AddRegString, "", "Reset", "ATZ<cr>", {}},
        {"HKR,,\"DriverDesc\",,\"Corvane ZJ Series Modem\"", AddRegString, "", "DriverDesc", "Corvane ZJ Series Modem", {}},
        {"HKR, Init, 1,, \"AT&F<cr>\"", AddRegString, "Init", "1", "AT&F<cr>", {}},
        {"HKR,,\"a, b\",0,\"c, d\"", AddRegString, "", "a,b", "c, d", {}},
        {"HKR,,Pct,0,\"100%% sure\"", AddRegString, "", "Pct", "100% sure", {}},
        {"HKR,,Q,0,\"say \"\"hi\"\"\"", AddRegString, "", "Q", "say \"hi\"", {}},
        {"HKR,,Bare,0,plain text", AddRegString, "", "Bare", "plain text", {}},
        {"HKR,  Settings ,Prefix,0x0,\"AT\"", AddRegString, "Settings", "Prefix", "AT", {}},
        {"HKR,,Properties,1,00,01, 0x1f ,ff", AddRegBinary, "", "Properties", "", Bytes({0, 1, 0x1f, 0xff})},
        {"HKR,,\"ID\",1,1234,abc,7", AddRegBinary, "", "ID", "", Bytes({0x34, 0xbc, 0x07})},
        {"HKR,,Empty,1,, ,zz,02", AddRegBinary, "", "Empty", "", Bytes({0x02})},
        {"HKR,,Cut,1,01,02\";03", AddRegBinary, "", "Cut", "", Bytes({1, 2})},
        {"HKLM,Software\\X,Y,0,\"z\"", AddRegSkip, "", "", "", {}},
        {"hkr,,Y,0,\"z\"", AddRegSkip, "", "", "", {}},
        {"", AddRegSkip, "", "", "", {}},
        {"HKR,,Multi,0x10000,\"a\"", AddRegEnd, "", "", "", {}},
        {"HKR,,Two,2,\"a\"", AddRegEnd, "", "", "", {}},
        {"HKR,,Word,x1,\"a\"", AddRegEnd, "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AddRegValue v = ParseAddRegLine(c.line);
        EXPECT_EQ(c.kind, v.kind);
        // CollectAddReg drops skipped and ending lines, so only their kind matters and the other
        // fields are not compared.
        if (c.kind != AddRegString && c.kind != AddRegBinary) continue;
        EXPECT_EQ(c.subkey, v.subkey);
        EXPECT_EQ(c.name, v.name);
        EXPECT_EQ(c.text, v.text);
        EXPECT_EQ(c.bytes, v.bytes);
    }
}

TEST(MdmInfTest, CapsBinaryValuesAt260Bytes) {
    std::string line = "HKR,,Big,1";
    // 300 items go in, and parsing stops after 260; the surplus is dropped without failing the
    // line.
    for (int i = 0; i < 300; ++i) line += ",ab";
    AddRegValue v = ParseAddRegLine(line);
    ASSERT_EQ(AddRegBinary, v.kind);
    EXPECT_EQ(std::vector<unsigned char>(kMaxBinaryBytes, 0xab), v.bytes);
}

// The lower-case "addreg" line is the first match, so the second AddReg line and its section are
// never used. The HKLM line is passed over and reading goes on, whereas flag 2 in "[Two]" ends
// that section before F. That leaves A, C and D, in the order of the sections listed.
TEST(MdmInfTest, CollectsTheInstallSectionsAddReg) {
    const char text[] =
        "[Version]\n"
        "Class=Modem\n"
        "[vyxkivra]\n"
        "CopyFiles = none\n"
        "addreg = One,\t Two , Missing,,\n"
        "AddReg = Ignored\n"
        "[One]\n"
        "HKR,,A,0,\"1\"\n"
        "HKLM,,B,0,\"2\"  ; another root\n"
        "HKR,Sub,C,1,05\n"
        "[Two]\n"
        "HKR,,D,0,\"3\"\n"
        "HKR,,E,2,\"ends the section\"\n"
        "HKR,,F,0,\"never read\"\n"
        "[Ignored]\n"
        "HKR,,G,0,\"4\"\n";
    CInfText inf(text, sizeof text - 1);
    // "Missing" is still listed, since the names are not checked against the file; CollectAddReg
    // skips it later. The empty items after the last commas are dropped here.
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Missing"}), AddRegSections(inf, "vyxkivra"));
    std::vector<AddRegValue> values = CollectAddReg(inf, "vyxkivra");
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ("A", values[0].name);
    EXPECT_EQ("Sub", values[1].subkey);
    EXPECT_EQ(Bytes({5}), values[1].bytes);
    EXPECT_EQ("D", values[2].name);
    // An install section that does not exist gives an empty list, the same result as one that
    // writes nothing.
    EXPECT_TRUE(CollectAddReg(inf, "other").empty());
}

}  // namespace
