// The registry helper on the real registry of the Wine prefix, under each
// of its three roots, in a key of the test's own that it removes again.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

#include "RegHelper.h"

namespace {

// Checks CRegHelper's typed reads and writes against values that are also written or inspected
// with the plain registry API. The table of roots pairs each kind number with the key it should
// open and a subkey for the tests, and the fixture deletes that subkey under all three roots after
// each test. One test runs over the whole table; those on types, lengths and buffer sizes use the
// current user's entry alone. Output variables are filled with a marker beforehand wherever a
// failed or short read must leave bytes alone.
struct Root {
    // The number given to the CRegHelper constructor; key is what GetRoot() should then return.
    int kind;
    HKEY key;
    const char* subKey;
};

// HKEY_USERS has no Software key of its own; .DEFAULT stands for a user.
const Root kRoots[] = {
    {0, HKEY_LOCAL_MACHINE, "Software\\ZJTest\\RegHelper"},
    {1, HKEY_CURRENT_USER, "Software\\ZJTest\\RegHelper"},
    {2, HKEY_USERS, ".DEFAULT\\Software\\ZJTest\\RegHelper"},
};

class RegHelperTest : public ::testing::Test {
protected:
    // Runs after each test, whichever root it used. Deleting a subkey that was never made only
    // returns an error, which is ignored here.
    void TearDown() override
    {
        for (const Root& root : kRoots)
            SHDeleteKeyA(root.key, root.subKey);
    }

    // Writes a value past CRegHelper, with a type and byte count that SetDword and SetString give
    // no way to choose. A failed ASSERT leaves only this function, so the calling test goes on.
    static void SetRaw(const Root& root, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root.key, root.subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
        RegCloseKey(key);
    }
};

}  // namespace

TEST_F(RegHelperTest, WritesAndReadsUnderEachRoot)
{
    for (const Root& root : kRoots) {
        SCOPED_TRACE(root.kind);
        CRegHelper reg(root.kind);
        EXPECT_EQ(root.key, reg.GetRoot());
        // The value has its top bit set, so all 32 bits have to survive the round trip.
        EXPECT_TRUE(reg.SetDword(root.subKey, "Number", 0xDEADBEEF));
        EXPECT_TRUE(reg.SetString(root.subKey, "Text", "hello"));

        DWORD number = 0;
        EXPECT_TRUE(reg.GetDword(root.subKey, "Number", &number));
        EXPECT_EQ(0xDEADBEEFu, number);
        char text[16] = "";
        EXPECT_TRUE(reg.GetString(root.subKey, "Text", text, sizeof text));
        EXPECT_STREQ("hello", text);

        // Stored as Windows stores it, with the terminating zero.
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(root.key, root.subKey, 0, KEY_READ, &key));
        DWORD type = 0, size = 0;
        // With no data buffer the call reports only the type and the size in bytes.
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size));
        RegCloseKey(key);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        // Five letters and the terminating zero.
        EXPECT_EQ(6u, size);
    }
}

// Covers a kind below the table, the first one above it and one far off.
TEST_F(RegHelperTest, OtherRootKindsMeanTheLocalMachine)
{
    for (int kind : {-1, 3, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(HKEY_LOCAL_MACHINE, CRegHelper(kind).GetRoot());
    }
}

// Each reader accepts exactly one type: GetDword takes REG_DWORD and GetString takes REG_SZ. An
// expandable string is refused too, not expanded.
TEST_F(RegHelperTest, ReadsFailOnMissingKeysValuesAndOtherTypes)
{
    const Root& root = kRoots[1];
    DWORD dword = 7;
    SetRaw(root, "Dword", REG_DWORD, &dword, sizeof dword);
    // The sizes count the terminating zero: 2 + 1 here, 6 + 1 for the next value.
    SetRaw(root, "Text", REG_SZ, "12", 3);
    SetRaw(root, "Expand", REG_EXPAND_SZ, "%TEMP%", 7);
    SetRaw(root, "Binary", REG_BINARY, &dword, sizeof dword);
    // Has the right type but only two of the four bytes, so the type alone must not be enough.
    SetRaw(root, "ShortDword", REG_DWORD, &dword, 2);

    CRegHelper reg(root.kind);
    struct Row {
        const char* subKey;
        const char* name;
        // Which of the two readers should succeed on this value; at most one does.
        bool dwordRead;
        bool stringRead;
    } rows[] = {
        {root.subKey, "Dword", true, false},
        {root.subKey, "Text", false, true},
        {root.subKey, "Expand", false, false},
        {root.subKey, "Binary", false, false},
        {root.subKey, "ShortDword", false, false},
        {root.subKey, "Missing", false, false},
        {"Software\\ZJTest\\NoSuchKey", "Dword", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The marker shows that a failed read leaves the caller's variable as it was.
        DWORD value = 0x5A5A5A5A;
        EXPECT_EQ(row.dwordRead, !!reg.GetDword(row.subKey, row.name, &value));
        if (!row.dwordRead) {
            EXPECT_EQ(0x5A5A5A5Au, value);
        }
        char text[32] = "untouched";
        EXPECT_EQ(row.stringRead, !!reg.GetString(row.subKey, row.name, text, sizeof text));
        if (!row.stringRead) {
            EXPECT_STREQ("untouched", text);
        }
    }
}

// The longest text that can be read has 2047 characters, or 2048 bytes with its zero. Writing
// longer ones still succeeds, as the ASSERT on SetString requires.
TEST_F(RegHelperTest, ReadsStringsBelow2048Characters)
{
    const Root& root = kRoots[1];
    CRegHelper reg(root.kind);
    // Larger than the longest text of 3000, so a refusal comes from the reader's own limit and not
    // from this size.
    static char buffer[4096];
    struct Row {
        size_t length;
        bool read;
    } rows[] = {{0, true}, {2047, true}, {2048, false}, {3000, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        std::string text(row.length, 'x');
        ASSERT_TRUE(reg.SetString(root.subKey, "Long", text.c_str()));
        // With no zero left in the buffer, the comparison below also notices a missing terminator.
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(row.read, !!reg.GetString(root.subKey, "Long", buffer, sizeof buffer));
        if (row.read) {
            EXPECT_EQ(text, buffer);
        }
    }
}

TEST_F(RegHelperTest, NeverWritesPastTheCallersBuffer)
{
    const Root& root = kRoots[1];
    CRegHelper reg(root.kind);
    ASSERT_TRUE(reg.SetString(root.subKey, "Text", "0123456789"));
    // Written by another program without the zero: still one text.
    SetRaw(root, "NoZero", REG_SZ, "abc", 3);

    // The size includes the terminator: 11 holds all ten digits, 5 leaves room for "0123", and 1
    // holds just the zero. A cut text still counts as a successful read.
    struct Row {
        const char* name;
        DWORD size;
        const char* expected;
    } rows[] = {
        {"Text", 11, "0123456789"}, {"Text", 5, "0123"}, {"Text", 1, ""}, {"NoZero", 8, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        char buffer[16];
        memset(buffer, '#', sizeof buffer);
        EXPECT_TRUE(reg.GetString(root.subKey, row.name, buffer, row.size));
        EXPECT_STREQ(row.expected, buffer);
        // Bytes from the stated size onwards are outside what the reader was given and must keep
        // their marker.
        for (DWORD i = row.size; i < sizeof buffer; i++)
            EXPECT_EQ('#', buffer[i]) << "byte " << i;
    }
    char one = '#';
    // A size of 0 has no room even for the terminator, so this is a failure and not an empty text.
    EXPECT_FALSE(reg.GetString(root.subKey, "Text", &one, 0));
    EXPECT_EQ('#', one);
}

// Missing subkeys, a missing output and a missing text to write are each refused with a false
// result.
TEST_F(RegHelperTest, RefusesNullArguments)
{
    CRegHelper reg(1);
    DWORD value;
    char text[8];
    EXPECT_FALSE(reg.GetDword(nullptr, "x", &value));
    EXPECT_FALSE(reg.GetDword("Software", "x", nullptr));
    EXPECT_FALSE(reg.GetString(nullptr, "x", text, sizeof text));
    EXPECT_FALSE(reg.GetString("Software", "x", nullptr, 8));
    EXPECT_FALSE(reg.SetString(kRoots[1].subKey, "x", nullptr));
    EXPECT_FALSE(reg.SetDword(nullptr, "x", 1));
}

// After Close() the object can still be called, but both writing and reading report failure.
TEST_F(RegHelperTest, ClosedHelperDoesNothing)
{
    CRegHelper reg(1);
    reg.Close();
    EXPECT_FALSE(reg.SetDword(kRoots[1].subKey, "x", 1));
    DWORD value;
    EXPECT_FALSE(reg.GetDword(kRoots[1].subKey, "x", &value));
}
