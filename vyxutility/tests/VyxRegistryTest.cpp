// CVyxRegistry against the registry of the Wine prefix. Each test works
// below a key of its own process under HKEY_CURRENT_USER and removes it.
#include <gtest/gtest.h>

#include "VyxUtility.h"

#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

// Gives each test an empty place in the registry and ways to look at it through plain system
// calls, so that CVyxRegistry is not checked by itself. All tests of a process share one path,
// which is why it is removed both before and after each of them.
class VyxRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Process 1234 works below Software\ZJTest\VyxRegistry1234, so test processes running side
        // by side do not disturb each other.
        m_path = "Software\\ZJTest\\VyxRegistry" + std::to_string(GetCurrentProcessId());
        // A run that was cut short never reached TearDown, and its process number may come round
        // again.
        SHDeleteKeyA(HKEY_CURRENT_USER, m_path.c_str());
    }
    // SHDeleteKey takes the subkeys along, which a plain RegDeleteKey would refuse to do.
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, m_path.c_str()); }

    // Returns a new string each time. A c_str() taken from it is valid only to the end of the full
    // expression, which is enough for passing it to a call.
    std::string Path(const char* below = nullptr) const
    {
        return below ? m_path + "\\" + below : m_path;
    }
    // A key that exists but cannot be opened for reading also counts as missing here.
    bool KeyExists(const std::string& path) const
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // The value as the system stores it: its type and bytes.
    std::vector<BYTE> RawValue(const char* name, DWORD* type) const
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return {};
        // A value of more than 256 bytes makes the query fail and comes back empty, just like a
        // missing one, so this serves small values only.
        BYTE data[256];
        DWORD size = sizeof data;
        LONG result = RegQueryValueExA(key, name, nullptr, type, data, &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return {};
        return std::vector<BYTE>(data, data + size);
    }

    std::string m_path;
};

// Plays a registry where this user may not create keys: Wine does not check
// the rights, so the refusal comes through the class's own slot.
class RefusingRegistry : public CVyxRegistry {
public:
    // OpenC reaches this override through the virtual call. It sets the error code itself because
    // the base class, which would do so, is never called.
    BOOL Create(LPCSTR, LPCSTR, CreateOptions, CreatePermissions, LPSECURITY_ATTRIBUTES,
                CreationDisposition*) override
    {
        m_nCreates++;
        m_lErrorCode = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    // Shows whether OpenC tried to create the key at all, and that it did not try twice.
    int m_nCreates = 0;
};

// ...and one where an existing key may not be opened with the access asked.
class NoWriteRegistry : public CVyxRegistry {
public:
    BOOL Open(LPCSTR lpszName, CreatePermissions permissions) override
    {
        // Only requests that include writing are refused; a read-only one goes on to the real
        // Open.
        if (permissions & KEY_SET_VALUE) {
            m_lErrorCode = ERROR_ACCESS_DENIED;
            return FALSE;
        }
        return CVyxRegistry::Open(lpszName, permissions);
    }
};

// ...and one that reports a value too large for any buffer (a size that
// would wrap to nothing once the reader adds its byte).
class HugeValueRegistry : public CVyxRegistry {
public:
    BOOL QueryValue(LPCSTR lpszName, KeyValueTypes& type, LPBYTE pData,
                    DWORD& dwDataSize) override
    {
        // The real query runs first, so a missing value still fails in the usual way.
        if (!CVyxRegistry::QueryValue(lpszName, type, pData, dwDataSize))
            return FALSE;
        // A null buffer is the question for the size, and only that answer is falsified. MAXDWORD
        // + 1 wraps to 0 in a DWORD, so a reader that adds a byte unchecked would allocate
        // nothing.
        if (!pData)
            dwDataSize = MAXDWORD;
        return TRUE;
    }
};

}  // namespace

TEST_F(VyxRegistryTest, OpenCCreatesAMissingKeyAndOpensItWithTheAccessAsked)
{
    CVyxRegistry key;
    // Neither New nor Sub exists yet, so both levels have to be created by the one call.
    ASSERT_TRUE(key.OpenC(Path("New\\Sub").c_str(), HKEY_CURRENT_USER, CVyxRegistry::permissionRead));
    EXPECT_EQ(0, key.GetErrorCode());
    EXPECT_TRUE(KeyExists(Path("New\\Sub")));
    EXPECT_STREQ(Path("New\\Sub").c_str(), key.GetKeyName());
    EXPECT_STREQ("HKEY_CURRENT_USER", key.GetRegistryName());
    // Opened for reading: a write is refused by the key itself.
    EXPECT_FALSE(key.SetValue("x", (DWORD)1));
    // The error code follows the latest call: it was 0 after OpenC and now holds the refusal of
    // the write.
    EXPECT_EQ(ERROR_ACCESS_DENIED, key.GetErrorCode());
}

TEST_F(VyxRegistryTest, OpenCFailsWithTheCreationsErrorWhenCreatingIsRefused)
{
    RefusingRegistry key;
    EXPECT_FALSE(key.OpenC(Path("Denied").c_str(), HKEY_CURRENT_USER));
    EXPECT_EQ(ERROR_ACCESS_DENIED, key.GetErrorCode());
    EXPECT_EQ(1, key.m_nCreates);
    EXPECT_FALSE(KeyExists(Path("Denied")));

    // A key that exists needs no creating.
    HKEY made;
    // The key is made with the system call, since RefusingRegistry cannot create one.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, Path("There").c_str(), &made));
    RegCloseKey(made);
    // A new object starts with a count of 0, so the earlier refusal does not blur the check.
    RefusingRegistry existing;
    EXPECT_TRUE(existing.OpenC(Path("There").c_str(), HKEY_CURRENT_USER));
    EXPECT_EQ(0, existing.m_nCreates);
}

TEST_F(VyxRegistryTest, OpenCFailsWhenTheKeyDoesNotOpenWithTheAccessAsked)
{
    NoWriteRegistry key;
    // The default access includes writing, which this class refuses. The same object and path
    // succeed below when only reading is asked for.
    EXPECT_FALSE(key.OpenC(Path("ReadOnly").c_str(), HKEY_CURRENT_USER));
    EXPECT_EQ(ERROR_ACCESS_DENIED, key.GetErrorCode());
    EXPECT_TRUE(key.OpenC(Path("ReadOnly").c_str(), HKEY_CURRENT_USER,
                          CVyxRegistry::permissionRead));
}

TEST_F(VyxRegistryTest, TypedValuesComeBackAsTheyWent)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));

    // The numbers sit where a wrong conversion shows: 0xFFFFFFFE and 4000000000 exceed the largest
    // signed value, 2147483647, and -70000 does not fit into 16 bits.
    ASSERT_TRUE(key.SetValue("dword", (DWORD)0xFFFFFFFE));
    // The cast picks the overload under test; a plain -2 would go to the one for int.
    ASSERT_TRUE(key.SetValue("short", (short)-2));
    ASSERT_TRUE(key.SetValue("int", -70000));
    ASSERT_TRUE(key.SetValue("uint", 4000000000u));
    ASSERT_TRUE(key.SetValue("bool", true));
    ASSERT_TRUE(key.SetValue("long", -5L));
    ASSERT_TRUE(key.SetValue("double", 2.5));
    ASSERT_TRUE(key.SetValue("text", "h\xE9llo"));
    CStringArray list;
    list.Add("one");
    list.Add("");
    list.Add("three");
    ASSERT_TRUE(key.SetValue("list", list));
    CByteArray bytes;
    // The 0 would cut the data short if it were handled as text, and 255 would turn negative if
    // bytes were taken as signed.
    for (BYTE b : {0, 1, 255})
        bytes.Add(b);
    ASSERT_TRUE(key.SetValue("bytes", bytes));

    // Each variable starts with something other than the value written, so a read that reports
    // success without storing anything is noticed.
    DWORD dword = 0;
    short s = 0;
    int i = 0;
    UINT u = 0;
    bool b = false;
    long l = 0;
    double d = 0;
    CString text;
    CStringArray listBack;
    CByteArray bytesBack;
    EXPECT_TRUE(key.GetValue("dword", dword));
    EXPECT_EQ(0xFFFFFFFEu, dword);
    EXPECT_TRUE(key.GetValue("short", s));
    EXPECT_EQ(-2, s);
    EXPECT_TRUE(key.GetValue("int", i));
    EXPECT_EQ(-70000, i);
    EXPECT_TRUE(key.GetValue("uint", u));
    EXPECT_EQ(4000000000u, u);
    EXPECT_TRUE(key.GetValue("bool", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(key.GetValue("long", l));
    EXPECT_EQ(-5L, l);
    EXPECT_TRUE(key.GetValue("double", d));
    EXPECT_EQ(2.5, d);
    EXPECT_TRUE(key.GetValue("text", text));
    EXPECT_STREQ("h\xE9llo", text);
    EXPECT_TRUE(key.GetValue("list", listBack));
    // An assertion and not an expectation, because the lines after it index the list and must not
    // run on a shorter one.
    ASSERT_EQ(3, listBack.GetSize());
    EXPECT_STREQ("one", listBack[0]);
    EXPECT_STREQ("", listBack[1]);
    EXPECT_STREQ("three", listBack[2]);
    EXPECT_TRUE(key.GetValue("bytes", bytesBack));
    ASSERT_EQ(3, bytesBack.GetSize());
    EXPECT_EQ(255, bytesBack[2]);
}

TEST_F(VyxRegistryTest, StoresEachTypeInItsRegistryForm)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    RECT rect = {1, 2, 3, 4};
    ASSERT_TRUE(key.SetValue("rect", rect));
    // Four LONGs in little-endian order make 16 bytes; a left of -1 becomes four bytes of 255
    // followed by twelve zeros.
    ASSERT_TRUE(key.SetValue("negative", RECT{-1, 0, 0, 0}));
    ASSERT_TRUE(key.SetValue("long", -5L));
    ASSERT_TRUE(key.SetValue("double", 2.5));
    ASSERT_TRUE(key.SetValue("bool", true));
    ASSERT_TRUE(key.SetValue("short", (short)-1));

    // Expected type and bytes of one stored value. Changing any of these forms would make values
    // that are already stored unreadable or different.
    struct Row {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Row rows[] = {
        {"rect", REG_BINARY, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"negative", REG_BINARY, {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"long", REG_SZ, {'-', '5', 0}},
        {"double", REG_SZ, {'2', '.', '5', '0', '0', '0', '0', '0', 0}},
        {"bool", REG_DWORD, {1, 0, 0, 0}},
        {"short", REG_DWORD, {255, 255, 255, 255}},
    };
    // The text forms include their terminator, so "-5" takes three bytes. A double is written with
    // six decimals, which loses finer digits. The short -1 is widened with its sign to 0xFFFFFFFF.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DWORD type = 0;
        // RawValue also fills type, so the comparison of the type has to come after this line.
        EXPECT_EQ(row.bytes, RawValue(row.name, &type));
        EXPECT_EQ(row.type, type);
    }

    RECT back = {};
    EXPECT_TRUE(key.GetValue("rect", back));
    // Checking the first and the last member is enough to show that the order of the four is kept.
    EXPECT_EQ(1, back.left);
    EXPECT_EQ(4, back.bottom);
}

TEST_F(VyxRegistryTest, FailedReadsLeaveNumbersAndListsButEmptyTexts)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    // One byte less than the 16 of a RECT.
    BYTE shortRect[15] = {};
    ASSERT_TRUE(key.SetValue("short rect", CVyxRegistry::typeBinary, shortRect, sizeof shortRect));
    char longText[3000];
    // 2999 letters and a terminator, well above the 2048 bytes a text read has room for.
    memset(longText, 'a', sizeof longText - 1);
    longText[sizeof longText - 1] = 0;
    ASSERT_TRUE(key.SetValue("long text", longText));

    // The sevens stand for the caller's old contents; a failed read must leave them alone.
    RECT rect = {7, 7, 7, 7};
    EXPECT_FALSE(key.GetValue("short rect", rect));
    EXPECT_EQ(7, rect.left);
    DWORD dword = 9;
    EXPECT_FALSE(key.GetValue("missing", dword));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.GetErrorCode());
    EXPECT_EQ(9u, dword);
    CStringArray list;
    list.Add("kept");
    // The list may be cleared only once the data is at hand, otherwise its old entry would be lost
    // here.
    EXPECT_FALSE(key.GetValue("missing", list));
    EXPECT_EQ(1, list.GetSize());
    CString text("old");
    EXPECT_FALSE(key.GetValue("missing", text));
    // Texts differ from numbers and lists: the old contents do not survive a failed read, so a
    // caller cannot keep a default in the variable.
    EXPECT_STREQ("", text);
    // Texts are read into 2048 bytes: a longer one fails, never overruns.
    text = "old";
    EXPECT_FALSE(key.GetValue("long text", text));
    EXPECT_EQ(ERROR_MORE_DATA, key.GetErrorCode());
    EXPECT_STREQ("", text);
}

TEST_F(VyxRegistryTest, ReadsAValueLongerThanTheKeyHadWhenOpened)
{
    // The key's longest value was 0 bytes at Open; the value written since
    // must still be read whole.
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    // This length is noted at Open and not brought up to date by later writes, so it cannot serve
    // as the buffer size for reading.
    EXPECT_EQ(0u, key.GetLongestValueDataLength());
    CByteArray bytes;
    bytes.SetSize(300);
    // Only the last byte is marked, so a read that stops early cannot pass.
    bytes[299] = 42;
    ASSERT_TRUE(key.SetValue("grown", bytes));
    CByteArray back;
    EXPECT_TRUE(key.GetValue("grown", back));
    ASSERT_EQ(300, back.GetSize());
    EXPECT_EQ(42, back[299]);
}

TEST_F(VyxRegistryTest, AValueTooLargeForABufferFailsWithoutTouchingTheResult)
{
    HugeValueRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    CByteArray bytes;
    // Sixteen bytes are just the size of a RECT, so the last read below can fail only because of
    // the false size and not because of the data.
    bytes.SetSize(16);
    ASSERT_TRUE(key.SetValue("value", bytes));

    CByteArray data;
    data.Add(5);
    EXPECT_FALSE(key.GetValue("value", data));
    // The refusal has to come from the reader's own size check or allocation, since the value
    // itself exists and is small.
    EXPECT_EQ(ERROR_NOT_ENOUGH_MEMORY, key.GetErrorCode());
    ASSERT_EQ(1, data.GetSize());
    EXPECT_EQ(5, data[0]);
    CStringArray list;
    list.Add("kept");
    EXPECT_FALSE(key.GetValue("value", list));
    // The entry from before is still there, so the failure came before the list was emptied.
    EXPECT_EQ(1, list.GetSize());
    RECT rect = {7, 7, 7, 7};
    EXPECT_FALSE(key.GetValue("value", rect));
    EXPECT_EQ(7, rect.left);
}

TEST_F(VyxRegistryTest, RefusesNullNamesWithInvalidParameter)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    DWORD dword = 0;
    CString text;
    CVyxRegistry::KeyValueTypes type = CVyxRegistry::typeNone;
    DWORD size = sizeof dword;
    // The typed null selects the overloads that take a name. A literal 0 could also be taken for a
    // string ID.
    const LPCSTR none = nullptr;
    struct Row {
        const char* what;
        BOOL result;
    };
    // All the calls run while this array is being filled, from top to bottom; the loop only looks
    // at the stored results. The error code checked after it is therefore that of the last row.
    const Row rows[] = {
        {"Create", key.Create(none)},
        {"DeleteKey", key.DeleteKey(none)},
        {"DeleteKey recursive empty", key.DeleteKey("", TRUE)},
        {"GetValue", key.GetValue(none, dword)},
        {"SetValue", key.SetValue(none, "x")},
        {"SetValue no data", key.SetValue("x", CVyxRegistry::typeBinary, nullptr, 0)},
        {"QueryValue", key.QueryValue(none, type, (LPBYTE)&dword, size)},
        {"Save", key.Save(none)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(row.result);
    }
    EXPECT_EQ(ERROR_INVALID_PARAMETER, key.GetErrorCode());
    EXPECT_FALSE(key.GetValue(none, text));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, key.GetErrorCode());
}

TEST_F(VyxRegistryTest, EnumeratesSubkeysAndValues)
{
    CVyxRegistry key;
    // The same object is opened three times. The first two calls only create the subkeys; the
    // third leaves it on their parent.
    ASSERT_TRUE(key.OpenC(Path("A").c_str(), HKEY_CURRENT_USER));
    ASSERT_TRUE(key.OpenC(Path("B").c_str(), HKEY_CURRENT_USER));
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    ASSERT_TRUE(key.SetValue("one", (DWORD)1));
    ASSERT_TRUE(key.SetValue("two", "2"));
    // The counts are a snapshot, so they must be fetched again after the values have been written.
    ASSERT_TRUE(key.QueryInfo());
    EXPECT_EQ(2u, key.GetNumberOfSubkeys());
    EXPECT_EQ(2u, key.GetNumberOfValues());

    std::vector<std::string> keys;
    CString name, className;
    // The index rises until the call fails. The error code then tells the normal end,
    // ERROR_NO_MORE_ITEMS, from a real failure.
    for (DWORD i = 0; key.EnumerateKeys(i, name, className); i++)
        keys.push_back((LPCSTR)name);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), keys);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, key.GetErrorCode());

    std::vector<std::string> values;
    CVyxRegistry::KeyValueTypes type;
    std::vector<DWORD> types;
    for (DWORD i = 0; key.EnumerateValues(i, name, type); i++) {
        values.push_back((LPCSTR)name);
        types.push_back(type);
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), values);
    EXPECT_EQ((std::vector<DWORD>{REG_DWORD, REG_SZ}), types);

    char raw[8];
    DWORD rawSize = sizeof raw;
    // This form returns the system's error code and not a BOOL. With subkeys at 0 and 1, index 2
    // is the first one past the end.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, key.EnumerateKeys(2, raw, &rawSize));
}

TEST_F(VyxRegistryTest, DeletesATreeBelowTheOpenKey)
{
    // Tree gets branches of different depth, so that the deletion must descend several levels, and
    // Keep stands beside it to show that neighbours are spared.
    for (const char* below : {"Tree\\A\\A1", "Tree\\A\\A2\\Deep", "Tree\\B", "Keep"}) {
        CVyxRegistry maker;
        ASSERT_TRUE(maker.OpenC(Path(below).c_str(), HKEY_CURRENT_USER));
        ASSERT_TRUE(maker.SetValue("v", (DWORD)1));
    }
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));

    // Without recursion a key with subkeys stays.
    EXPECT_FALSE(key.DeleteKey("Tree"));
    // The deepest key is checked because a refused deletion must not have removed parts of the
    // tree on its way.
    EXPECT_TRUE(KeyExists(Path("Tree\\A\\A2\\Deep")));

    EXPECT_TRUE(key.DeleteKey("Tree", TRUE));
    // Success resets the error code that the refused attempt has left behind.
    EXPECT_EQ(0, key.GetErrorCode());
    EXPECT_FALSE(KeyExists(Path("Tree")));
    EXPECT_TRUE(KeyExists(Path("Keep")));
    // The object's own key is still open and usable.
    EXPECT_TRUE(key.SetValue("after", (DWORD)2));
}

TEST_F(VyxRegistryTest, DeletesFromTheRootAndReopensTheParentOfItsOwnKey)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path("Gone\\Child").c_str(), HKEY_CURRENT_USER));
    // The leading backslash makes the name count from the root and not from the open key. The tree
    // deleted here contains the key the object itself has open.
    EXPECT_TRUE(key.DeleteKey(("\\" + Path("Gone")).c_str(), TRUE));
    EXPECT_FALSE(KeyExists(Path("Gone")));
    EXPECT_STREQ(("\\" + Path()).c_str(), key.GetKeyName());  // the parent as named
    // The object must now hold a usable handle on the parent, not the one of its deleted key.
    EXPECT_TRUE(key.SetValue("parent", (DWORD)3));
    DWORD type = 0;
    // The four bytes of the DWORD are looked up in the test's own key by system calls, which
    // proves that the write went to the parent.
    EXPECT_EQ(4u, RawValue("parent", &type).size());

}

TEST_F(VyxRegistryTest, NeverDeletesARootOrAKeyNamedWithoutItsParent)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    ASSERT_TRUE(key.SetValue("v", (DWORD)1));
    struct Row {
        const char* name;
        BOOL recursive;
    };
    // "Software" is not below the open key; from the root it lacks a parent.
    const Row rows[] = {{"\\", TRUE}, {"\\\\", TRUE}, {"\\", FALSE}, {"Software", TRUE}};
    // The names are refused before anything is deleted, with or without recursion, and each
    // refusal reports the same error.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(key.DeleteKey(row.name, row.recursive));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, key.GetErrorCode());
    }
    // A mistake here would take the user's whole Software branch with it, so its survival is
    // checked as well as that of the test's own key.
    EXPECT_TRUE(KeyExists("Software"));
    EXPECT_TRUE(KeyExists(Path()));

    // This name has a parent and passes the check of its form, so the error now comes from the
    // missing key.
    EXPECT_FALSE(key.DeleteKey("\\Software\\NotThere", TRUE));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.GetErrorCode());
}

TEST_F(VyxRegistryTest, ConnectsOnlyThisComputersUserKeys)
{
    CVyxRegistry key;
    // The user's keys cannot be had from another computer, so a server name together with this
    // root fails.
    EXPECT_FALSE(key.Connect(HKEY_CURRENT_USER, "server"));
    EXPECT_EQ(ERROR_INVALID_HANDLE, key.GetErrorCode());
    // The object counts as remote even though the connection failed; only the next Connect changes
    // that.
    EXPECT_TRUE(key.IsRemote());

    // A null computer name means this machine, whose real name the object then reports.
    EXPECT_TRUE(key.Connect(HKEY_LOCAL_MACHINE, nullptr));
    EXPECT_FALSE(key.IsRemote());
    EXPECT_STREQ("HKEY_LOCAL_MACHINE", key.GetRegistryName());
    char computer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    ::GetComputerNameA(computer, &size);
    EXPECT_STREQ(computer, key.GetComputerName());
    EXPECT_TRUE(key.Close());
    // Closing also forgets which root was connected.
    EXPECT_STREQ("", key.GetRegistryName());
}

TEST_F(VyxRegistryTest, OpenWithoutARootOpensBelowClassesRoot)
{
    HKEY made;
    // This key lies outside HKEY_CURRENT_USER, where the fixture does not clean up, so the test
    // removes it itself.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, ".zjvyxtest", &made));
    RegCloseKey(made);
    CVyxRegistry key;
    // Expectations and not assertions from here on: a failed assertion would leave the test before
    // the key is removed.
    EXPECT_TRUE(key.Open(".zjvyxtest", CVyxRegistry::permissionRead));
    EXPECT_STREQ("HKEY_CLASSES_ROOT", key.GetRegistryName());
    // The handle is given up before the key is deleted under it.
    key.Close();
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ".zjvyxtest");
}

TEST_F(VyxRegistryTest, StringIdFormsDoNothingWithoutTheString)
{
    CVyxRegistry key;
    ASSERT_TRUE(key.OpenC(Path().c_str(), HKEY_CURRENT_USER));
    // An ID for which no string is found; the calls below must fail without touching registry or
    // variable.
    const UINT kNoString = 77;
    EXPECT_FALSE(key.SetValue(kNoString, (DWORD)1));
    EXPECT_FALSE(key.SetDWORDValue(kNoString, 1));
    DWORD dword = 5;
    EXPECT_FALSE(key.GetValue(kNoString, dword));
    EXPECT_EQ(5u, dword);
    ASSERT_TRUE(key.QueryInfo());
    // Both writes were refused outright and did not end up under some substitute name.
    EXPECT_EQ(0u, key.GetNumberOfValues());

    // The library's own strings serve as names, from its language library.
    EXPECT_TRUE(key.SetValue(5104u, (DWORD)6));
    // The value was written by number and is read by text: string 5104 is "Arial". The 5 from
    // above turning into 6 shows that it was really read.
    EXPECT_TRUE(key.GetDWORDValue("Arial", dword));
    EXPECT_EQ(6u, dword);
}

TEST(VyxRegistryNames, NormalizesAndJoinsPaths)
{
    struct Row {
        const char* key;
        // TRUE strips a leading backslash; FALSE keeps one that is there but does not put one
        // before "Software\Foo". A trailing one goes in both cases.
        BOOL noLeading;
        const char* expected;
    };
    const Row rows[] = {
        {"Software\\Foo\\", FALSE, "Software\\Foo"},
        {"\\Foo\\", TRUE, "Foo"},
        {"\\Foo\\", FALSE, "\\Foo"},
        {"", FALSE, "\\"},
        {"", TRUE, ""},
        {"\\", TRUE, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " " << row.noLeading);
        EXPECT_STREQ(row.expected, CVyxRegistry::NormalizeKey(row.key, row.noLeading));
    }
    // Both parts bring a backslash at the joint and just one may remain.
    EXPECT_STREQ("Software\\Foo", CVyxRegistry::ConcatenateKeys("Software\\", "\\Foo"));
}

TEST(VyxRegistryNames, NamesTheRootKeys)
{
    struct Row {
        HKEY key;
        const char* name;
    };
    const Row rows[] = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
        {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}, {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
    };
    // Each name is checked in both directions, so the two conversions cannot drift apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString name;
        EXPECT_TRUE(CVyxRegistry::KeyToStr(row.key, name));
        EXPECT_STREQ(row.name, name);
        EXPECT_EQ(row.key, CVyxRegistry::StrToKey(row.name));
    }
    CString untouched("kept");
    // This is a valid system root that the conversion does not know; it must report failure and
    // leave the caller's string alone.
    EXPECT_FALSE(CVyxRegistry::KeyToStr(HKEY_PERFORMANCE_DATA, untouched));
    EXPECT_STREQ("kept", untouched);
    EXPECT_EQ(nullptr, CVyxRegistry::StrToKey("HKEY_PERFORMANCE_DATA"));
    // Names are compared with their case, so a lower-case spelling is unknown and gives null.
    EXPECT_EQ(nullptr, CVyxRegistry::StrToKey("hkey_users"));
}
