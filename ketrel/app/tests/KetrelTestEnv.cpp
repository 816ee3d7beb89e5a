// Shared helpers of the foundation's tests; see KetrelTestEnv.h.
#include "KetrelTestEnv.h"

#include <stdio.h>

namespace ketreltest {

namespace {

const char kGlobalKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\Global";

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    // Shared as the log is, so a file the program still holds can be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD got;
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        data.append(buffer, got);
    CloseHandle(file);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(data.data(), 1, data.size(), file) == data.size();
    return fclose(file) == 0 && ok;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string SourceFile(const char* name)
{
    // Z: is the Linux root in every Wine prefix.
    std::string path = std::string("Z:") + KETREL_TEST_SOURCE_DIR + "/" + name;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

void SetLogSwitch(DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kGlobalKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) ==
        ERROR_SUCCESS) {
        RegSetValueExA(key, "log", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

}  // namespace ketreltest
