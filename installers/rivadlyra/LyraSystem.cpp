// The system's side of the installer; see LyraSystem.h.
#include "LyraSystem.h"

#include "LyraRules.h"
#include "res/resource.h"

#include <iphlpapi.h>
#include <setupapi.h>

namespace lyra {

namespace {
// Carries out against Windows what the install flows ask for: prompts, waits, adapter and device
// queries, device removal, and finding, starting or closing the adapter manager. Message texts,
// the manager's window class and title, and the card address come from the module's string table
// through String. Paths gathers the folders and card address that the flows work with. The calls
// keep no state between them beyond the module handle, and each releases the handles it opens.
const DWORD kAdapterListBytes = 4096;
const int kMaxAdapters = 20;
const DWORD kDescriptionBytes = MAX_PATH;
// Allows three reads of a description in total: the first and two after growing.
const int kDescriptionGrowths = 2;
const DWORD kVdhcpAskAdapters = 1;

typedef DWORD(WINAPI* GetAdaptersInfoFn)(PIP_ADAPTER_INFO, PULONG);

// A registry text read into a buffer of size bytes, terminated within it
// even when the value lacks its zero.
bool ReadRegText(HKEY root, const char* key, const char* name, char* text, DWORD size) {
    HKEY hkey;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &hkey) != ERROR_SUCCESS) return false;
    // The whole buffer is offered: Wine adds the missing zero itself and
    // asks for more room when it has none. What came back is cut to size - 1.
    DWORD got = size;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(hkey, name, NULL, &type, (BYTE*)text, &got);
    RegCloseKey(hkey);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // The returned size counts the zero when the value has one, so this write normally lands just
    // after it. A value that fills the buffer loses its last byte instead.
    text[got < size ? got : size - 1] = '\0';
    return true;
}
}  // namespace

// An id that is not in the table gives an empty string, and a text longer than 1023 characters is
// cut.
std::string CLyraSystem::String(UINT id) const {
    char text[1024];
    int n = LoadStringA(m_module, id, text, sizeof text);
    return std::string(text, n > 0 ? n : 0);
}

int CLyraSystem::ShowBox(UINT textId, UINT style) {
    return MessageBoxA(NULL, String(textId).c_str(), String(IDS_LYRA_CAPTION).c_str(),
                       style | MB_SETFOREGROUND | MB_TOPMOST);
}

void CLyraSystem::Wait(DWORD ms) { Sleep(ms); }

bool CLyraSystem::ListAdapters(std::vector<std::string>* descriptions) {
    // From the system folder only: a planted iphlpapi.dll beside the setup
    // program must never be loaded.
    char path[MAX_PATH];
    // The 16 characters held back leave room for the 13 of \iphlpapi.dll and the zero, so the
    // append cannot overrun path.
    UINT n = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16) return false;
    lstrcatA(path, "\\iphlpapi.dll");
    HMODULE iphlp = LoadLibraryA(path);
    if (!iphlp) return false;
    GetAdaptersInfoFn getInfo = (GetAdaptersInfoFn)(void*)GetProcAddress(iphlp, "GetAdaptersInfo");
    bool ok = false;
    if (getInfo) {
        ULONG size = kAdapterListBytes;
        std::vector<BYTE> buf(size);
        DWORD rc = getInfo((PIP_ADAPTER_INFO)buf.data(), &size);
        // On overflow the call has put the needed size into size, so one retry is enough unless
        // the list grows in between; in that case the method returns false.
        if (rc == ERROR_BUFFER_OVERFLOW) {
            buf.resize(size);
            rc = getInfo((PIP_ADAPTER_INFO)buf.data(), &size);
        }
        if (rc == ERROR_SUCCESS) {
            ok = true;
            int count = 0;
            // Follows the links inside buf and stops after 20 adapters. Each description is
            // terminated within its field and copied, so nothing points into buf afterwards.
            for (PIP_ADAPTER_INFO a = (PIP_ADAPTER_INFO)buf.data(); a && count < kMaxAdapters; a = a->Next, ++count) {
                a->Description[sizeof a->Description - 1] = '\0';
                descriptions->push_back(a->Description);
            }
        }
    }
    FreeLibrary(iphlp);
    return ok;
}

bool CLyraSystem::QueryVdhcp(BYTE* reply, DWORD size, DWORD* returned) {
    HANDLE dev = CreateFileA("\\\\.\\VDHCP", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (dev == INVALID_HANDLE_VALUE) return false;
    *returned = 0;
    BOOL ok = DeviceIoControl(dev, kVdhcpAskAdapters, NULL, 0, reply, size, returned, NULL);
    CloseHandle(dev);
    return ok != FALSE;
}

// Works on present devices of all classes. Finding none and failing to remove the match both give
// kResultNotHere, so callers cannot tell them apart.
int CLyraSystem::RemoveDevice(const char* descriptionPrefix) {
    HDEVINFO devs = SetupDiGetClassDevsA(NULL, NULL, NULL, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (devs == INVALID_HANDLE_VALUE) return kResultNotHere;
    int result = kResultNotHere;
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devs, i, &dev); ++i) {
        std::vector<char> desc(kDescriptionBytes);
        DWORD needed = 0;
        BOOL got = FALSE;
        for (int grow = 0; grow <= kDescriptionGrowths; ++grow) {
            got = SetupDiGetDeviceRegistryPropertyA(devs, &dev, SPDRP_DEVICEDESC, NULL, (BYTE*)desc.data(),
                                                    (DWORD)desc.size(), &needed);
            // Grows only when the buffer was too small and a larger size was asked for; any other
            // error would just repeat itself.
            if (got || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= desc.size()) break;
            desc.resize(needed);
        }
        // A device without a readable description is passed over and does not end the search.
        if (!got) continue;
        // The stored text may lack its zero, so the comparison is limited to the bytes that were
        // both reported and held.
        DWORD len = needed < desc.size() ? needed : (DWORD)desc.size();
        if (!DescriptionBeginsWith(desc.data(), len, descriptionPrefix)) continue;
        if (SetupDiCallClassInstaller(DIF_REMOVE, devs, &dev)) result = kResultDone;
        // Stops at the first match even when its removal failed; a second device with the same
        // beginning needs another call.
        break;
    }
    SetupDiDestroyDeviceInfoList(devs);
    return result;
}

HWND CLyraSystem::FindKelvarin() const {
    return FindWindowA(String(IDS_LYRA_KELVARIN_CLASS).c_str(), String(IDS_LYRA_KELVARIN_TITLE).c_str());
}

bool CLyraSystem::IsKelvarinRunning() { return FindKelvarin() != NULL; }

// Starts the command registered under the Run key, and does nothing if the window already exists.
// That case returns kResultNotHere too, so the result means "started now", not "is running".
int CLyraSystem::LaunchKelvarin() {
    if (FindKelvarin()) return kResultNotHere;
    char command[MAX_PATH + 1];
    if (!ReadRegText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "LinkoraEnabler",
                     command, MAX_PATH + 1))
        return kResultNotHere;
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return kResultNotHere;
    // The handles are closed at once because nobody waits for the program; closing them does not
    // end it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return kResultDone;
}

int CLyraSystem::CloseKelvarin() {
    HWND wnd = FindKelvarin();
    if (!wnd) return kResultNotHere;
    // Posting returns without waiting, so kResultDone means the window was asked to close, not
    // that it has gone.
    PostMessageA(wnd, WM_CLOSE, 0, 0);
    return kResultDone;
}

LyraPaths CLyraSystem::Paths() const {
    LyraPaths paths;
    char dir[MAX_PATH + 1] = {0};
    UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
    // A length of MAX_PATH or more means the folder did not fit and dir holds no usable path, so
    // an empty one is stored.
    paths.windowsDir.assign(dir, n < MAX_PATH ? n : 0);
    n = GetSystemDirectoryA(dir, MAX_PATH);
    paths.systemDir.assign(dir, n < MAX_PATH ? n : 0);
    const char* profileList = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    char profiles[MAX_PATH + 1], allUsers[MAX_PATH + 1];
    // Both values are needed; if either is missing, allUsersDir stays empty.
    if (ReadRegText(HKEY_LOCAL_MACHINE, profileList, "ProfilesDirectory", profiles, sizeof profiles) &&
        ReadRegText(HKEY_LOCAL_MACHINE, profileList, "AllUsersProfile", allUsers, sizeof allUsers)) {
        paths.allUsersDir = AllUsersFolder(profiles, allUsers, [](const std::string& name, std::string* value) {
            char text[MAX_PATH + 1];
            DWORD got = GetEnvironmentVariableA(name.c_str(), text, sizeof text);
            // Zero means the variable is unset or empty, and a value as large as the buffer means
            // it did not fit. AllUsersFolder then keeps the %NAME% text.
            if (got == 0 || got >= sizeof text) return false;
            *value = text;
            return true;
        });
    }
    // A failed parse can leave the address unset or half written, so it is cleared to a defined
    // value.
    if (!ParseHardwareAddress(String(IDS_LYRA_CARD_ADDRESS).c_str(), paths.cardAddress))
        ZeroMemory(paths.cardAddress, sizeof paths.cardAddress);
    return paths;
}

}  // namespace lyra
