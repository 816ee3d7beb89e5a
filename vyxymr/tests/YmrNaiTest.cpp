// The network access identifier check against the corporate realm.
#include "YmrTest.h"

using YmrNaiTest = YmrTest;

TEST_F(YmrNaiTest, CheckTable)
{
    auto check = Fn<decltype(&Ymr_CheckIsValidNAI)>("Ymr_CheckIsValidNAI");
    ASSERT_NE(nullptr, check);
    // This is the longest user part allowed; one more "u" makes 65 and is refused, with or without
    // a realm.
    const std::string user64(64, 'u');
    // The first "@" splits the name, so "abc@corp@x" is user "abc" and realm "corp@x": valid for
    // that realm, refused for "corp". With an empty realm, "abc@" passes because nothing follows
    // the "@".
    struct Case {
        const char* realm;
        std::string nai;
        int requireRealm;
        int valid;
    } cases[] = {
        {"corp", "abc@corp", 0, 1},
        {"corp", "abc@corp", 1, 1},
        {"corp", "ab@corp", 0, 0},
        {"corp", "abc@Corp", 0, 0},
        {"corp", "abc@corp2", 0, 0},
        {"corp", "abc@cor", 0, 0},
        {"corp", "a-bc@corp", 0, 0},
        {"corp", "a bc@corp", 0, 0},
        {"corp", "a.b_c9@corp", 0, 1},
        {"corp", "abc", 0, 1},
        {"corp", "abc", 1, 0},
        {"corp", "", 0, 0},
        {"corp", "@corp", 0, 0},
        {"corp", "abc@corp@x", 0, 0},
        {"corp@x", "abc@corp@x", 0, 1},
        {"corp", user64 + "@corp", 0, 1},
        {"corp", user64 + "u@corp", 0, 0},
        {"corp", user64, 1, 0},
        {"corp", user64 + "u", 0, 0},
        {"", "abc@", 0, 1},
        {"", "abc@x", 0, 0},
        {"", "abc", 0, 1},
    };
    std::string path = PathOf("ymr.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE("realm \"" + std::string(c.realm) + "\", \"" + c.nai + "\", " +
                     std::to_string(c.requireRealm));
        WriteSettings(path, "[GUI_TEXT]\r\nCorporate_Realm=" + std::string(c.realm) + "\r\n");
        ASSERT_EQ(1, Init(path));
        // Stopping here keeps a realm that failed to load from showing up as a wrong answer of the
        // check.
        ASSERT_EQ(c.realm, GetText("Ymr_GetCorpRealm"));
        EXPECT_EQ(c.valid, check(c.nai.c_str(), c.requireRealm));
        EXPECT_EQ(1, Close());
    }
}

// Letters of the ANSI code page count as letters, as the user types them.
TEST_F(YmrNaiTest, LettersOfTheCodePageCount)
{
    auto check = Fn<decltype(&Ymr_CheckIsValidNAI)>("Ymr_CheckIsValidNAI");
    ASSERT_NE(nullptr, check);
    // What counts as a letter depends on the system's ANSI code page, so the test only runs where
    // 0xE9 is one.
    if (!IsCharAlphaNumericA('\xE9'))
        GTEST_SKIP() << "the ANSI code page has no letter at 0xE9";
    EXPECT_EQ(1, check("r\xE9n\xE9", 0));
    // Three characters meet the minimum length, so only the sign in the middle can cause the
    // refusal.
    EXPECT_EQ(0, check("r\xD7n", 0)) << "0xD7 is the multiplication sign in code page 1252";
}
