// The remote-access settings in memory: each field with its key in ymr.cfg,
// its limit and its fallback. Portable, so the loading from the settings text
// is tested and fuzzed natively.
#pragma once

#include <cstddef>
#include <string>

#include "YmrProfile.h"

// The fields in the order of the file, which is the order they are loaded in.
enum YmrField {
    YMR_MODE,
    YMR_SPLIT_TUNNELING,
    YMR_MACARA_CLIENT,
    YMR_AUTO_CONNECT,
    YMR_AUTO_CONNECT_DEFAULT,
    YMR_MS_BINDINGS,
    YMR_CORP_REALM,
    YMR_SW_UPDATE_SERVER,
    YMR_CORP_SUPPORT_NUM,
    YMR_CORP_SUPPORT_STRING,
    YMR_PRIMARY_HOME_AGENT,
    YMR_SECONDARY_HOME_AGENT,
    YMR_HOME_AGENT_SECRET,
    YMR_USE_PROXY_SERVER,
    YMR_PREFERRED_DNS,
    YMR_ALTERNATE_DNS,
    YMR_PREFERRED_WINS,
    YMR_ALTERNATE_WINS,
    YMR_PROXY_ADDRESS,
    YMR_PROXY_PORT,
    YMR_FIELD_COUNT
};

enum YmrKind {
    YMR_KIND_MODE,  // 0 to 3; a larger value is refused
    YMR_KIND_FLAG,  // any value kept; written as "1" or "0"
    YMR_KIND_TEXT   // 1 to maxLength characters, else the fallback
};

struct YmrFieldInfo {
    const char* section;
    const char* key;
    YmrKind kind;
    size_t maxLength;  // texts only
};

const YmrFieldInfo& YmrFieldInfoOf(YmrField field);

// The carrier's Mobile IP values that stand in for missing or refused ones.
// They are given when the library is built; see YmrBuildSettings.h.
struct YmrDefaults {
    std::string primaryHomeAgent;
    std::string secondaryHomeAgent;
    std::string homeAgentSecret;
};

class YmrConfig {
public:
    explicit YmrConfig(const YmrDefaults& defaults);

    // Mode and flags: answer 1, or 0 for a mode over 3, which is not stored.
    int SetValue(YmrField field, int value);
    // Texts: answer 1 for 1 to maxLength characters, else store the fallback
    // and answer 0. text must not be null.
    int SetText(YmrField field, const char* text);

    int GetValue(YmrField field) const;
    // The stored text; it stays ours and changes with the field's next setter.
    const char* GetText(YmrField field) const;

    // Sets every field from the settings text, also where its key is missing;
    // a null text counts as a file without keys.
    void Load(const char* text, size_t length);

    // What a mode or flag setter writes into the file.
    static const char* FileText(YmrField field, int value);

private:
    const char* Fallback(YmrField field) const;

    YmrDefaults m_defaults;
    int m_values[YMR_FIELD_COUNT];
    char m_texts[YMR_FIELD_COUNT][YMR_VALUE_SIZE];
};
