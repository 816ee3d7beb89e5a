// Reads the stand-in's settings; see StandInSettings.h.
#include "StandInSettings.h"

#include <stdlib.h>

const char StandInSettings::kKey[] = "Software\\ZJ Stand-ins\\rasapi32";

namespace {

void ReadDword(HKEY key, LPCSTR name, DWORD* value)
{
    DWORD data = 0, size = sizeof data, type = 0;
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
        *value = data;
}

void ReadText(HKEY key, LPCSTR name, std::string* value)
{
    char data[256];
    // One byte is held back for the terminator, which stored text may lack. Text over 255 bytes
    // fails the query and the default stays.
    DWORD size = sizeof data - 1, type = 0;
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        data[size < sizeof data ? size : sizeof data - 1] = '\0';
        *value = data;
    }
}

}  // namespace

StandInSettings StandInSettings::Read()
{
    StandInSettings s;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return s;
    ReadText(key, "DeviceName", &s.deviceName);
    ReadDword(key, "ExtraDevices", &s.extraDevices);
    ReadDword(key, "EntrySize", &s.entrySize);
    ReadDword(key, "DialError", &s.dialError);
    ReadDword(key, "DialRefused", &s.dialRefused);
    ReadDword(key, "DropAfterMs", &s.dropAfterMs);
    ReadDword(key, "StatusError", &s.statusError);
    DWORD hangs = 0;
    ReadDword(key, "HangUpHangs", &hangs);
    s.hangUpHangs = hangs != 0;
    ReadText(key, "IpAddress", &s.ipAddress);
    RegCloseKey(key);
    // Any size but the older one, say 100, becomes sizeof(RASENTRY).
    if (s.entrySize != kRasEntrySize2000)
        s.entrySize = sizeof(RASENTRY);
    return s;
}

WORD ModemPort()
{
    char text[16];
    // Unset gives 0 and too long gives the size needed, 16 or more; both end in 2103, as does
    // "70000".
    DWORD n = GetEnvironmentVariableA("ZJ_MODEM_PORT", text, sizeof text);
    int port = n > 0 && n < sizeof text ? atoi(text) : 0;
    return port > 0 && port < 65536 ? static_cast<WORD>(port) : 2103;
}
