// The position viewer's decisions, kept apart from its form so that they
// are tested without a browser.
#include "ViewerRules.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t length = strlen(prefix);
    return text.size() >= length && _strnicmp(text.c_str(), prefix, length) == 0;
}

// "host:8080" or "host:8080/base": a colon followed by digits only.
bool IsHostWithPort(const std::string& text)
{
    size_t colon = text.find(':');
    size_t end = text.find('/', colon);
    if (end == std::string::npos)
        end = text.size();
    if (colon == 0 || end == colon + 1)
        return false;
    for (size_t i = colon + 1; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

std::string LoginPageAddress(const std::string& setting)
{
    size_t first = setting.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = setting.find_last_not_of(" \t");
    std::string base = setting.substr(first, last - first + 1);
    for (unsigned char c : base) {
        // Spaces or control characters inside would let the value carry more
        // than an address.
        if (c <= ' ' || c == 0x7F)
            return std::string();
    }

    std::string rest;
    std::string scheme;
    if (StartsWithNoCase(base, "https://")) {
        scheme = "https://";
        rest = base.substr(8);
    } else if (StartsWithNoCase(base, "http://")) {
        scheme = "http://";
        rest = base.substr(7);
    } else if (base.find(':') < base.find_first_of("/?#") && !IsHostWithPort(base)) {
        // Another scheme ("file:", "javascript:") opens nothing.
        return std::string();
    } else {
        scheme = "https://";
        rest = base;
    }
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty() || rest[0] == '/' || rest.find_first_of("?#") != std::string::npos)
        return std::string();
    return scheme + rest + GEOVANE_LOGIN_PATH;
}

std::string ReadTrackingSiteSetting()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, GEOVANE_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::string();
    std::string value;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, GEOVANE_TRACKING_SITE, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0) {
        // One more byte than asked, zeroed, for a value stored without its
        // terminating zero.
        std::string buffer(size + 1, '\0');
        DWORD got = size;
        if (RegQueryValueExA(key, GEOVANE_TRACKING_SITE, nullptr, &type,
                             reinterpret_cast<BYTE*>(&buffer[0]), &got) == ERROR_SUCCESS &&
            type == REG_SZ && got <= size)
            value.assign(buffer.c_str());
    }
    RegCloseKey(key);
    return value;
}

TitleAction ActionForTitle(const std::wstring& title)
{
    if (title == L"Track...")
        return TitleAction::Maximise;
    if (title == L"Geovane-Login")
        return TitleAction::Restore;
    return TitleAction::None;
}

bool IsBrowserRightClick(const MSG& msg, HWND browserWindow)
{
    if (msg.message != WM_RBUTTONDOWN && msg.message != WM_RBUTTONDBLCLK)
        return false;
    return browserWindow != nullptr && msg.hwnd != nullptr && IsChild(browserWindow, msg.hwnd);
}
