// The settings' field table, their limits and fallbacks, and the conversion
// of the file's decimal texts. The Mobile IP fallbacks come from the caller,
// so no built-in secret sits in the code that reads the file.
#include "YmrConfig.h"

#include <climits>
#include <cstring>

namespace {

// YmrField values index this table directly, so each row must stand at its enum position; two
// swapped rows would load and save fields under each other's keys.
const YmrFieldInfo kFields[YMR_FIELD_COUNT] = {
    {"Connectivity", "Ymr_MODE", YMR_KIND_MODE, 0},
    {"Install", "Split_Tunneling", YMR_KIND_FLAG, 0},
    {"Install", "Macara_Client", YMR_KIND_FLAG, 0},
    {"Install", "Auto_Connect", YMR_KIND_FLAG, 0},
    {"Install", "Auto_Connect_Default", YMR_KIND_FLAG, 0},
    {"Install", "MS_Bindings", YMR_KIND_FLAG, 0},
    {"GUI_TEXT", "Corporate_Realm", YMR_KIND_TEXT, 127},
    {"GUI_TEXT", "Software_update_server", YMR_KIND_TEXT, 127},
    {"GUI_TEXT", "Corporate_support_number", YMR_KIND_TEXT, 25},
    {"GUI_TEXT", "Corporate_support_string", YMR_KIND_TEXT, 127},
    {"MIP_Params", "Primary_Home_Agent", YMR_KIND_TEXT, 15},
    {"MIP_Params", "Secondary_Home_Agent", YMR_KIND_TEXT, 15},
    {"MIP_Params", "Home_Agent_Secret", YMR_KIND_TEXT, 16},
    {"DUN_SETTINGS", "Use_proxy_server", YMR_KIND_FLAG, 0},
    {"DUN_SETTINGS", "PREFERRED_DNS", YMR_KIND_TEXT, 15},
    {"DUN_SETTINGS", "ALTERNATE_DNS", YMR_KIND_TEXT, 15},
    {"DUN_SETTINGS", "PREFERRED_WINS", YMR_KIND_TEXT, 15},
    {"DUN_SETTINGS", "ALTERNATE_WINS", YMR_KIND_TEXT, 15},
    {"DUN_SETTINGS", "PROXY_ADDRESS", YMR_KIND_TEXT, 127},
    {"DUN_SETTINGS", "PROXY_PORT", YMR_KIND_TEXT, 127},
};

// Decimal as the file has always been read: leading blanks and a sign, digits
// up to the first other character, 0 without digits. Saturates, never wraps.
int ParseDecimal(const char* s)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        // The cap sits one above INT_MAX so that the negative side can reach INT_MIN, and capping
        // after each digit keeps the next multiplication far inside long long. "99999999999" ends
        // as 2147483647 and "-99999999999" as -2147483648.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The cut matters for fallbacks, which come here without a check against maxLength; SetText has
// already measured the caller's text.
void CopyText(char* to, const char* from)
{
    size_t count = strlen(from);
    if (count > YMR_VALUE_SIZE - 1)
        count = YMR_VALUE_SIZE - 1;
    memcpy(to, from, count);
    to[count] = '\0';
}

}  // namespace

const YmrFieldInfo& YmrFieldInfoOf(YmrField field)
{
    return kFields[field];
}

YmrConfig::YmrConfig(const YmrDefaults& defaults) : m_defaults(defaults)
{
    for (int i = 0; i < YMR_FIELD_COUNT; ++i) {
        YmrField field = static_cast<YmrField>(i);
        // This 1 holds until the first Load: a file without the key, or a null text, turns it into
        // 0.
        m_values[i] = field == YMR_AUTO_CONNECT_DEFAULT ? 1 : 0;
        CopyText(m_texts[i], Fallback(field));
    }
}

int YmrConfig::SetValue(YmrField field, int value)
{
    // Negative modes pass this test: -2 is stored, though FileText would write it as "0", while 4
    // is refused and the previous mode stays.
    if (kFields[field].kind == YMR_KIND_MODE && value > 3)
        return 0;
    m_values[field] = value;
    return 1;
}

int YmrConfig::SetText(YmrField field, const char* text)
{
    size_t length = strlen(text);
    // A refused text does not leave the old one in place, as a refused mode does; the fallback
    // overwrites it.
    if (length == 0 || length > kFields[field].maxLength) {
        CopyText(m_texts[field], Fallback(field));
        return 0;
    }
    CopyText(m_texts[field], text);
    return 1;
}

int YmrConfig::GetValue(YmrField field) const
{
    return m_values[field];
}

const char* YmrConfig::GetText(YmrField field) const
{
    return m_texts[field];
}

void YmrConfig::Load(const char* text, size_t length)
{
    char value[YMR_VALUE_SIZE];
    for (int i = 0; i < YMR_FIELD_COUNT; ++i) {
        YmrField field = static_cast<YmrField>(i);
        const YmrFieldInfo& info = kFields[i];
        // A missing key reads as "", which becomes 0 for modes and flags and the fallback for
        // texts. Values arrive cut to 127 characters, so a 200-character Corporate_Realm loads as
        // its first 127, while the same text given to SetText is refused.
        YmrGetProfileString(info.section, info.key, "", value, text, length);
        switch (info.kind) {
        case YMR_KIND_MODE:
            // The answer is ignored, so a file with mode 7 leaves the mode from before the load.
            SetValue(field, ParseDecimal(value));
            break;
        case YMR_KIND_FLAG:
            SetValue(field, ParseDecimal(value) != 0 ? 1 : 0);
            break;
        case YMR_KIND_TEXT:
            SetText(field, value);
            break;
        }
    }
}

const char* YmrConfig::FileText(YmrField field, int value)
{
    static const char* const kDigits[] = {"0", "1", "2", "3"};
    if (kFields[field].kind == YMR_KIND_MODE)
        return value >= 1 && value <= 3 ? kDigits[value] : "0";
    // A flag set to 2 stays 2 in memory but is written as "0", and so loads as 0 next time.
    return value == 1 ? "1" : "0";
}

const char* YmrConfig::Fallback(YmrField field) const
{
    switch (field) {
    case YMR_PRIMARY_HOME_AGENT:
        return m_defaults.primaryHomeAgent.c_str();
    case YMR_SECONDARY_HOME_AGENT:
        return m_defaults.secondaryHomeAgent.c_str();
    case YMR_HOME_AGENT_SECRET:
        return m_defaults.homeAgentSecret.c_str();
    default:
        return "";
    }
}
