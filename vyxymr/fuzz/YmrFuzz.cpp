// libFuzzer target over everything VyxYmr does with the bytes of ymr.cfg:
// unscrambling, the settings check, the key lookup, loading the settings and
// editing the text. Besides crashes it checks that reader and writer agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YmrConfig.h"
#include "YmrProfile.h"
#include "YmrScramble.h"

namespace {

const unsigned char kKey = 0xA7;

void Require(bool condition)
{
    if (!condition)
        abort();
}

std::string Lookup(const std::string& text, YmrField field)
{
    const YmrFieldInfo& info = YmrFieldInfoOf(field);
    char out[YMR_VALUE_SIZE];
    memset(out, 'x', sizeof out);
    size_t length = YmrGetProfileString(info.section, info.key, "", out, text.data(), text.size());
    Require(memchr(out, '\0', sizeof out) != nullptr);
    Require(length == strlen(out));
    return out;
}

void CheckLoad(const std::string& text)
{
    YmrConfig config(YmrDefaults{"192.0.2.1", "192.0.2.2", "fuzzsecret"});
    config.Load(text.data(), text.size());
    for (int i = 0; i < YMR_FIELD_COUNT; ++i) {
        YmrField field = static_cast<YmrField>(i);
        const YmrFieldInfo& info = YmrFieldInfoOf(field);
        if (info.kind == YMR_KIND_TEXT) {
            size_t length = strlen(config.GetText(field));
            Require(length >= 1 || field < YMR_PRIMARY_HOME_AGENT || field > YMR_HOME_AGENT_SECRET);
            Require(length <= info.maxLength);
        } else if (info.kind == YMR_KIND_FLAG) {
            int value = config.GetValue(field);
            Require(value == 0 || value == 1);
        } else {
            Require(config.GetValue(field) <= 3);
        }
    }
}

// Writes one key and checks that it reads back and no other key moved.
void CheckWrite(const std::string& text, YmrField field, std::string value)
{
    value = value.c_str();  // what a caller's zero-terminated text can hold
    std::string before[YMR_FIELD_COUNT];
    for (int i = 0; i < YMR_FIELD_COUNT; ++i)
        before[i] = Lookup(text, static_cast<YmrField>(i));
    bool wasSettings = YmrIsSettingsText(text.data(), text.size());

    std::string edited = text;
    const YmrFieldInfo& info = YmrFieldInfoOf(field);
    bool clean = true;
    for (unsigned char c : value)
        clean = clean && (c >= 0x20 || c == '\t');
    bool written = YmrWriteProfileString(edited, info.section, info.key, value.c_str());
    // Refused only for a control character or a text that would grow too large.
    Require(written == clean || text.size() + value.size() + 64 > YMR_MAX_TEXT);
    if (!written) {
        Require(edited == text);
        return;
    }
    for (int i = 0; i < YMR_FIELD_COUNT; ++i) {
        std::string now = Lookup(edited, static_cast<YmrField>(i));
        if (i == field)
            Require(now == value.substr(0, YMR_VALUE_SIZE - 1));
        else
            Require(now == before[i]);
    }
    Require(!wasSettings || YmrIsSettingsText(edited.data(), edited.size()));
}

void Check(const std::string& text)
{
    YmrIsSettingsText(text.data(), text.size());
    CheckLoad(text);
    if (text.empty())
        return;
    // The first bytes choose the fields; the tail gives a value.
    std::string value = text.substr(text.size() / 2, 40);
    for (size_t i = 0; i < 3 && i < text.size(); ++i) {
        YmrField field = static_cast<YmrField>(static_cast<unsigned char>(text[i]) % YMR_FIELD_COUNT);
        CheckWrite(text, field, i == 0 ? std::string("1") : value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > YMR_MAX_TEXT)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);  // the input as an unscrambled text, so plain seeds work
    YmrScramble(&bytes[0], bytes.size(), kKey);
    Check(bytes);  // and as the bytes of a file on disk
    return 0;
}
