// The helpers that follow the carrier values and the user's preferences:
// NAI and OTASP checks, the system-selection list, and the names shown for
// numbers. Each test has application data of its own.
#include <gtest/gtest.h>

#include <string>

#include "AppData.h"
#include "Utility.h"

namespace {

// gtest builds a new fixture object for each test, so a test may change the carrier and the
// preferences in m_data without putting them back.
class Carrier : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No modem here: the emergency numbers are the built-in ones.
        m_data.m_bEmergencyLoaded = 1;
        g_pAppData = &m_data;
    }
    // The global is cleared while m_data still exists, so it never points at the data of a fixture
    // that is gone.
    void TearDown() override { g_pAppData = NULL; }

    CAppData m_data;
};

}  // namespace

TEST_F(Carrier, NaiIsAnAddressForMostCarriersAndLettersForCarrier5)
{
    struct Row {
        int carrier;
        const char* text;
        BOOL valid;
    } rows[] = {
        {1, "me@corp.example", TRUE},
        {1, "me@c.x", TRUE},
        {1, "me@.example", FALSE},
        {1, "me.corp@example", FALSE},
        {1, "me.x@corp.example", TRUE},
        {1, "mecorp.example", FALSE},
        {1, "", FALSE},
        {2, "me@corp.example", TRUE},
        {5, "ab", TRUE},
        {5, "a", FALSE},
        {5, "5551234", FALSE},
        {5, "55P1234", FALSE},
        {5, "55x1234", TRUE},
        {5, "me@corp.example", TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.carrier) + " " + row.text);
        // IsValidNai takes only the text, so the carrier has to be set in the application data
        // before each call.
        m_data.m_prefs.m_pri.m_nCarrierId = row.carrier;
        EXPECT_EQ(row.valid, CUtility::IsValidNai(row.text));
    }
}

TEST_F(Carrier, OtaspNumbersBeginWith228OrAreTheCarriersDialString)
{
    m_data.m_prefs.m_pri.m_strOtaspDialString = "*22899";
    struct Row {
        const char* number;
        BOOL otasp;
    } rows[] = {
        {"*228", TRUE}, {"*2281", TRUE}, {"*22", FALSE}, {"228", FALSE},
        {"*22899", TRUE}, {"#22899", FALSE}, {"", FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(row.otasp, CUtility::IsOtaspNumber(row.number));
    }
    // "*22899" passes by its first four characters as well, so it takes a dial string without that
    // beginning to show that the carrier's own string is compared.
    m_data.m_prefs.m_pri.m_strOtaspDialString = "#777";
    EXPECT_TRUE(CUtility::IsOtaspNumber("#777"));
    // A carrier without a dial string of its own: only an empty text equals it.
    m_data.m_prefs.m_pri.m_strOtaspDialString = "";
    EXPECT_TRUE(CUtility::IsOtaspNumber(""));
    EXPECT_FALSE(CUtility::IsOtaspNumber("#777"));
}

TEST_F(Carrier, SystemSelectionMapsBothWaysByCarrier)
{
    // Carrier 5 has four choices, the values 4, 5, 2 and 3 at positions 0 to 3. Carrier 1 has two,
    // the values 2 and 3 at positions 0 and 1, and carrier -1 is expected to map 2 as carrier 1
    // does. A result of -1 means there is no counterpart.
    struct Row {
        int carrier;
        BOOL toPosition;
        int value;
        int mapped;
    } rows[] = {
        {5, TRUE, 2, 2},  {5, TRUE, 3, 3},   {5, TRUE, 4, 0},   {5, TRUE, 5, 1},  {5, TRUE, 1, -1},
        {5, FALSE, 0, 4}, {5, FALSE, 1, 5},  {5, FALSE, 2, 2},  {5, FALSE, 3, 3}, {5, FALSE, 4, -1},
        {1, TRUE, 2, 0},  {1, TRUE, 3, 1},   {1, TRUE, 4, -1},  {1, FALSE, 0, 2}, {1, FALSE, 1, 3},
        {1, FALSE, 2, -1}, {-1, TRUE, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.carrier) + (row.toPosition ? " to " : " from ") + std::to_string(row.value));
        m_data.m_prefs.m_pri.m_nCarrierId = row.carrier;
        int mapped = CUtility::MapSystemSelect(row.toPosition, row.value);
        EXPECT_EQ(row.mapped, mapped);
        // A result of -1 has no way back. Any other must return to its start: for carrier 5 the
        // value 4 gives position 0, and position 0 gives 4.
        if (mapped != -1) {
            EXPECT_EQ(row.value, CUtility::MapSystemSelect(!row.toPosition, mapped));
        }
    }
}

TEST_F(Carrier, NamesFromTheBuiltInTableThenTheFallback)
{
    m_data.m_prefs.m_user.m_strVoiceMail = "18005551234";
    m_data.m_prefs.m_global.m_strRunTime2 = "*86";
    // The return value tells a table hit from a fallback: "911" keeps its built-in name although
    // "Alice" is offered, while "5551234" returns FALSE and takes "Alice", or "(Unknown)" when the
    // fallback is empty.
    struct Row {
        const char* number;
        const char* fallback;
        BOOL known;
        const char* name;
    } rows[] = {
        {"", "", FALSE, "(Unknown)"},
        {"", "Alice", FALSE, "Alice"},
        {"911", "Alice", TRUE, "Emergency Number"},
        {"*911", "", TRUE, "Emergency Number"},
        {"18005551234", "Alice", TRUE, "Voice mail"},
        {"*86", "", TRUE, "Voice mail"},
        {"5551234", "Alice", FALSE, "Alice"},
        {"5551234", "", FALSE, "(Unknown)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.number) + "/" + row.fallback);
        // No row expects this text, so a lookup that leaves the name alone is noticed.
        CString name("unchanged");
        EXPECT_EQ(row.known, CUtility::LookupContactName(row.number, name, row.fallback, TRUE));
        EXPECT_STREQ(row.name, name);
    }
}
