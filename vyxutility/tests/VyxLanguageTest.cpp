// The language choice against the prefix's registry: the default user's
// Windows language and the maker's Language key. What the test changes there
// it puts back.
#include <gtest/gtest.h>

#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <shlwapi.h>

#include <string>

namespace {

const char kInternational[] = ".Default\\Control Panel\\International";
// Kept apart from the full key because writing kMakerKey also creates this parent, which TearDown
// must then remove if it was not there before.
const char kMakerParent[] = "Software\\Corvane Inc";
const char kMakerKey[] = "Software\\Corvane Inc\\Language";
const char kChoiceKey[] = "Software\\" VYX_LANGUAGE_KEY;

bool KeyExists(HKEY root, const char* path)
{
    // Opens for reading and never creates, so asking does not bring about the key whose absence
    // the tests check.
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The text value, or nullptr-like "absent" flag.
bool ReadText(HKEY root, const char* path, const char* name, std::string* text)
{
    char buffer[256] = "";
    // One byte less than the buffer, whose rest is zero: a value stored without a terminator still
    // ends properly, at 255 characters at most. A longer value makes the query fail and counts as
    // absent.
    DWORD size = sizeof buffer - 1;
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)buffer, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    *text = buffer;
    return true;
}

void WriteText(HKEY root, const char* path, const char* name, const char* text)
{
    HKEY key;
    // Opens the key or creates it with its parents, even when text is null. That is how a test
    // gets a key without the value. ASSERT_EQ returns from the function, which therefore has to be
    // void.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(root, path, &key));
    if (text)
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
    else
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

class VyxLanguageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // All the old state is read before the first delete below. The key and its value are
        // remembered separately, because a key without the value gives another answer than no key
        // at all.
        m_hadLanguage = ReadText(HKEY_USERS, kInternational, "sLanguage", &m_language);
        m_hadParent = KeyExists(HKEY_LOCAL_MACHINE, kMakerParent);
        m_hadMaker = ReadText(HKEY_LOCAL_MACHINE, kMakerKey, "Current Language", &m_maker);
        m_hadMakerKey = KeyExists(HKEY_LOCAL_MACHINE, kMakerKey);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, kMakerKey);
        SHDeleteKeyA(HKEY_CURRENT_USER, kChoiceKey);
    }
    void TearDown() override
    {
        // A null text deletes the value, so one that was absent before the test is absent again
        // afterwards.
        WriteText(HKEY_USERS, kInternational, "sLanguage",
                  m_hadLanguage ? m_language.c_str() : nullptr);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, kMakerKey);
        // The key is written back only if it existed. A key left behind would take the choice away
        // from the Windows language.
        if (m_hadMakerKey)
            WriteText(HKEY_LOCAL_MACHINE, kMakerKey, "Current Language",
                      m_hadMaker ? m_maker.c_str() : nullptr);
        // RegDeleteKeyA refuses a key that still has subkeys, so this has to follow the deletion
        // of kMakerKey.
        if (!m_hadParent)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kMakerParent);  // only when empty
        SHDeleteKeyA(HKEY_CURRENT_USER, kChoiceKey);
    }

    bool m_hadLanguage = false, m_hadParent = false, m_hadMaker = false, m_hadMakerKey = false;
    std::string m_language, m_maker;
};

}  // namespace

TEST_F(VyxLanguageTest, MapsTheWindowsLanguageWhenTheMakerKeyIsMissing)
{
    struct Row {
        const char* windows;  // nullptr: no value
        const char* expected;
    };
    // Variants fold into one abbreviation, as "FRC" into "fra" and "CHT" into "chs". The values of
    // 0, 2 and 7 letters all end as "enu".
    const Row rows[] = {
        {"DEU", "deu"}, {"CHT", "chs"}, {"NLD", "nld"},   {"ENGLISH", "enu"}, {"esn", "esn"},
        {"FRC", "fra"}, {"ITA", "ita"}, {"ENG", "enu"},   {"", "enu"},        {nullptr, "enu"},
        {"DE", "enu"},  // the length counts before mapping
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.windows ? row.windows : "(none)");
        WriteText(HKEY_USERS, kInternational, "sLanguage", row.windows);
        EXPECT_STREQ(row.expected, VyxGetCurrentLanguageAbbr());
        // Reading creates nothing: a created maker key would answer "enu" from
        // then on, whatever Windows says.
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMakerKey));
    }
}

TEST_F(VyxLanguageTest, OnceTheMakerKeyExistsOnlyItsValueCounts)
{
    // Windows says German throughout, so "deu" in any row would show that the maker key had been
    // passed over.
    WriteText(HKEY_USERS, kInternational, "sLanguage", "DEU");
    struct Row {
        const char* maker;  // nullptr: the key without the value
        const char* expected;
    };
    // The blank in " FR" counts towards the three characters and is dropped afterwards, which
    // leaves "fr". "German" has six and falls back to "enu".
    const Row rows[] = {{nullptr, "enu"}, {"ita", "ita"}, {"FRA", "fra"}, {" FR", "fr"},
                        {"German", "enu"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maker ? row.maker : "(none)");
        WriteText(HKEY_LOCAL_MACHINE, kMakerKey, "Current Language", row.maker);
        EXPECT_STREQ(row.expected, VyxGetCurrentLanguageAbbr());
    }
}

TEST_F(VyxLanguageTest, SetterTakesOnlyThreeLettersAndTheGetterIgnoresIt)
{
    // With Windows on German and no maker key, the last check can tell the getter's "deu" from the
    // stored "fra".
    WriteText(HKEY_USERS, kInternational, "sLanguage", "DEU");
    std::string stored;
    EXPECT_FALSE(VyxSetCurrentLanguageAbbr("de"));
    EXPECT_FALSE(VyxSetCurrentLanguageAbbr(nullptr));
    // A refused abbreviation must not even create the key.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kChoiceKey));

    EXPECT_TRUE(VyxSetCurrentLanguageAbbr("fra"));
    ASSERT_TRUE(ReadText(HKEY_CURRENT_USER, kChoiceKey, "strCurrentLanguageAbbr", &stored));
    EXPECT_EQ("fra", stored);
    EXPECT_STREQ("deu", VyxGetCurrentLanguageAbbr());
}
