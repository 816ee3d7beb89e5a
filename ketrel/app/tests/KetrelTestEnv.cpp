// Shared helpers of the foundation's tests; see KetrelTestEnv.h.
#include "KetrelTestEnv.h"

namespace ketreltest {

namespace {

const char kGlobalKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\Global";

}  // namespace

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
