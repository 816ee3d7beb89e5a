// The session's cached passwords: which lookups answer, and that nothing
// answers from a slot that holds nothing.
#include <gtest/gtest.h>

#include "session/CachedPassword.h"

// Both slots are filled first, then each row is one lookup against them. A key has to match
// exactly, case included, unless takeKey is set; then the slot's own key is written back into the
// argument. A miss leaves key and password as they were.
TEST(CachedPassword, LookupsByKeyAndSlot)
{
    struct Row {
        const char* name;
        const char* key;  // the key asked for
        BOOL slot;
        BOOL takeKey;
        BOOL found;
        const char* keyAfter;
        const char* password;
    } rows[] = {
        {"same key", "ZJ 1X", FALSE, FALSE, TRUE, "ZJ 1X", "ras-pw"},
        {"case counts", "zj 1x", FALSE, FALSE, FALSE, "zj 1x", "untouched"},
        {"other key", "Office", FALSE, FALSE, FALSE, "Office", "untouched"},
        {"other key taken", "Office", FALSE, TRUE, TRUE, "ZJ 1X", "ras-pw"},
        {"empty key taken", "", TRUE, TRUE, TRUE, "user@realm", "mip-pw"},
        {"empty key not taken", "", TRUE, FALSE, FALSE, "", "untouched"},
        {"the other slot", "user@realm", FALSE, FALSE, FALSE, "user@realm", "untouched"},
    };
    CCachedPassword cache;
    cache.Set("ZJ 1X", "ras-pw", FALSE);
    cache.Set("user@realm", "mip-pw", TRUE);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Lookup can write to both strings, so each row gets fresh ones; the preset password shows
        // that a miss wrote nothing.
        CString key(row.key), password("untouched");
        EXPECT_EQ(row.found, cache.Lookup(key, password, row.slot, row.takeKey));
        EXPECT_STREQ(row.keyAfter, key);
        EXPECT_STREQ(row.password, password);
    }
}

// The row with an empty key and no takeKey matters most: an empty slot's key could compare equal
// to "", so a match of keys alone must not count as an answer.
TEST(CachedPassword, AnEmptySlotNeverAnswers)
{
    struct Row {
        const char* key;
        BOOL takeKey;
    } rows[] = {{"", FALSE}, {"", TRUE}, {"ZJ 1X", TRUE}, {"ZJ 1X", FALSE}};
    CCachedPassword cache;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + (row.takeKey ? " take" : ""));
        for (BOOL slot : {FALSE, TRUE}) {
            CString key(row.key), password("untouched");
            EXPECT_FALSE(cache.Lookup(key, password, slot, row.takeKey));
            EXPECT_STREQ(row.key, key);
            EXPECT_STREQ("untouched", password);
        }
    }
}

TEST(CachedPassword, SlotsAreApartAndClearEmptiesBothWithTheWarnings)
{
    CCachedPassword cache;
    cache.Set("ZJ 1X", "one", FALSE);
    cache.Set("user@realm", "two", TRUE);
    cache.Set("other@realm", "three", TRUE);
    CString key("ZJ 1X"), password;
    // The two later Set calls went to the other slot, so this one still gives "one".
    EXPECT_TRUE(cache.Lookup(key, password, FALSE, FALSE));
    EXPECT_STREQ("one", password);

    cache.m_bRoamingConfirmed = 1;
    cache.m_bChargesConfirmed = 1;
    cache.Clear();
    EXPECT_EQ(0, cache.m_bRoamingConfirmed);
    EXPECT_EQ(0, cache.m_bChargesConfirmed);
    for (BOOL slot : {FALSE, TRUE}) {
        CString anyKey("x");
        // With takeKey set, a slot that still held something would answer whatever the key, so a
        // refusal means the slot is empty.
        EXPECT_FALSE(cache.Lookup(anyKey, password, slot, TRUE));
    }
}
