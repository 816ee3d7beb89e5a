// Every string number of the program's resource header resolves to a
// text, and the texts that users and other programs know word for word
// are those.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <regex>
#include <string>

#include "resource.h"

namespace {

// LoadStringA returns the number of characters copied, and 0 when the module holds no string of
// that number. A missing string and an empty one therefore both come back as an empty text, which
// is what the first test looks for.
std::string Load(UINT nId)
{
    // Texts of up to 1023 characters fit with their closing zero. LoadStringA cuts a longer one,
    // which would then fail a word for word comparison.
    char buffer[1024];
    int nLength = LoadStringA(GetModuleHandleA(NULL), nId, buffer, sizeof buffer);
    return std::string(buffer, nLength > 0 ? (size_t)nLength : 0);
}

TEST(StringTable, EveryStringNumberResolves)
{
    std::ifstream header(KETREL_RES_DIR "/resource.h");
    ASSERT_TRUE(header.is_open());
    // Numbers have to be written in decimal: of 0x10 the pattern would catch just the 0 and look
    // up the wrong string.
    const std::regex define(R"(#define\s+(IDS_\w+)\s+(\d+))");
    std::string line;
    int nChecked = 0;
    while (std::getline(header, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, define))
            continue;
        SCOPED_TRACE(line);
        EXPECT_FALSE(Load((UINT)std::stoul(match[2].str())).empty());
        nChecked++;
    }
    // Without this count the test would pass with nothing checked, for instance if the names or
    // the layout of the defines changed and the pattern matched no line.
    EXPECT_GT(nChecked, 150);
}

TEST(StringTable, TextsAreWordForWord)
{
    const struct {
        UINT nId;
        const char* text;
    } cases[] = {
        {IDS_INIT_CONNECTIONS, "Initializing connections.\nPlease wait"},
        {IDS_DUN_FAILED_KETREL, "Dial-Up Networking failed. (Please verify and restart Ketrel)"},
        {IDS_DUN_FAILED, "Dial-Up Networking failed. (Please verify and restart)"},
        {IDS_INCORRECT_MODEM, "Incorrect modem has been detected.  \r\nPlease verify and try again."},
        {IDS_EXIT_VOICE_FMT,
         "You have requested to exit %s.\nProceeding shall terminate any calls currently in place, and you "
         "shall\nnot receive any notifications of incoming calls.\n\nWould you like to exit?"},
        {IDS_TIP_UNREAD_SMS_FMT, "%i unread SMS"},
        {IDS_TIP_URGENT_FMT, " (%i urgent)"},
        {IDS_SEARCHING_FMT, "Searching for %s %s...\r\n\r\n%s"},
        {IDS_SPINNER_4, "\\"},
        {IDS_LINK_DIAL_SEND, "\"Send\" for next link."},
        {IDS_NUMERIC_PAGE_FMT, "%s  -  Press \"SEND\" to callback number."},
        {IDS_MODEM_NOT_FOUND, "Unable to find modem.  Please ensure that the modem driver is properly installed."},
        {IDS_TIP_VIEW_TOGGLE, "Toggle Full/Compact view"},
        {IDS_WARNING, "Warning"},
        {IDS_ATTENTION, "ATTENTION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(c.text, Load(c.nId));
    }
}

}  // namespace
