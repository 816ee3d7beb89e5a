// Loading the settings object from the text: number conversion, fallbacks
// that come from the caller, and what mode and flag setters write.
#include <gtest/gtest.h>

#include <string>

#include "YmrConfig.h"

namespace {

const YmrDefaults kDefaults{"192.0.2.1", "192.0.2.2", "testsecret"};

void Load(YmrConfig& config, const std::string& text)
{
    config.Load(text.data(), text.size());
}

}  // namespace

TEST(YmrConfigTest, NumbersAsTheFileHasAlwaysBeenRead)
{
    // Only values over 3 are refused, so the negative rows, INT_MIN included, are stored as
    // parsed.
    struct Case {
        const char* value;
        int mode;  // before the mode setter's limit
    } cases[] = {
        {"2", 2},     {"  3", 3},         {"+1", 1},   {"-2", -2},  {"2x", 2},
        {"x2", 0},    {"", 0},            {"- 1", 0},  {"\t1", 1},  {"0003", 3},
        {"99999999999", -1},  // saturates far over 3: refused, previous kept
        {"-99999999999", -2147483647 - 1},
    };
    YmrConfig config(kDefaults);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // -1 marks the previous mode; without this reset the refused row would find the 3 left by
        // "0003" instead of the expected -1.
        config.SetValue(YMR_MODE, -1);
        Load(config, std::string("[Connectivity]\r\nYmr_MODE=") + c.value + "\r\n");
        EXPECT_EQ(c.mode, config.GetValue(YMR_MODE));
    }
}

TEST(YmrConfigTest, FallbacksComeFromTheDefaultsGiven)
{
    YmrConfig config(kDefaults);
    EXPECT_STREQ("192.0.2.1", config.GetText(YMR_PRIMARY_HOME_AGENT));
    EXPECT_STREQ("testsecret", config.GetText(YMR_HOME_AGENT_SECRET));
    EXPECT_EQ(1, config.GetValue(YMR_AUTO_CONNECT_DEFAULT));

    EXPECT_EQ(1, config.SetText(YMR_HOME_AGENT_SECRET, "other"));
    // Seventeen characters are one over the secret's limit of 16, so the fallback replaces "other"
    // instead of leaving it.
    EXPECT_EQ(0, config.SetText(YMR_HOME_AGENT_SECRET, "seventeen-chars!!"));
    EXPECT_STREQ("testsecret", config.GetText(YMR_HOME_AGENT_SECRET));

    // Without text every key counts as missing, so the flag drops from the constructor's 1 to 0
    // while the home agents return to the given defaults.
    config.Load(nullptr, 0);
    EXPECT_STREQ("192.0.2.2", config.GetText(YMR_SECONDARY_HOME_AGENT));
    EXPECT_EQ(0, config.GetValue(YMR_AUTO_CONNECT_DEFAULT));
}

TEST(YmrConfigTest, FileTextOfModesAndFlags)
{
    // Modes outside 1 to 3 and flags other than 1 come out as "0": mode 4, mode -1 and flag 2 each
    // take that path.
    struct Case {
        YmrField field;
        int value;
        const char* text;
    } cases[] = {
        {YMR_MODE, 0, "0"},  {YMR_MODE, 1, "1"},  {YMR_MODE, 3, "3"},  {YMR_MODE, 4, "0"},
        {YMR_MODE, -1, "0"}, {YMR_MS_BINDINGS, 1, "1"}, {YMR_MS_BINDINGS, 2, "0"},
        {YMR_USE_PROXY_SERVER, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ": " + std::to_string(c.value));
        EXPECT_STREQ(c.text, YmrConfig::FileText(c.field, c.value));
    }
}
