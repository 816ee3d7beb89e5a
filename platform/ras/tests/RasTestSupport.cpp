// Shared helpers of the dial-up tests; see RasTestSupport.h.
#include "RasTestSupport.h"

#include <shlwapi.h>

#include "StandInPlaces.h"
#include "ZjRas.h"

namespace {

// Prepares and observes the surroundings of the dial-up tests: registry settings, the COM
// registration, the phone-book file and window messages. Setters write under the key that
// ResetStandIn deletes, so a test resets first and sets afterwards. Waiting rests on PumpUntil,
// which dispatches the thread's messages to the recorder's window procedure and then asks a
// condition about what was recorded. A recorder therefore has to be used on the thread that
// created it.
std::string Key(const char* dll)
{
    return std::string("Software\\ZJ Stand-ins\\") + dll;
}

const char kRecorderClass[] = "ZjMessageRecorder";
const DWORD kPollMs = 20;

}  // namespace

void ResetStandIn(const char* dll)
{
    // Deletes the key with all below it. A key that is already missing is no problem, so the
    // result is ignored.
    SHDeleteKeyA(HKEY_CURRENT_USER, Key(dll).c_str());
}

static void SetValue(const char* dll, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    // Opens the key or creates it when a reset has removed it.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Key(dll).c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) == 0) {
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
}

void SetStandInValue(const char* dll, const char* name, DWORD value)
{
    SetValue(dll, name, REG_DWORD, &value, sizeof value);
}

void SetStandInText(const char* dll, const char* name, const char* text)
{
    // The size of a REG_SZ value includes the terminator: "abc" is stored as 4 bytes.
    SetValue(dll, name, REG_SZ, text, (DWORD)strlen(text) + 1);
}

static const char kNetCfgServerKey[] = "Software\\Classes\\CLSID\\" ZJ_NETCFG_CLSID "\\InprocServer32";

static void SetNetCfgServer(const std::string& path)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kNetCfgServerKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != 0)
        return;
    // A NULL name writes the key's default value, where COM looks for the library's path.
    RegSetValueExA(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), (DWORD)path.size() + 1);
    RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Both"), 5);
    RegCloseKey(key);
}

CNetCfgStandInRegistration::CNetCfgStandInRegistration()
{
    // The zeroed buffer with one byte held back keeps the path terminated, and a missing key
    // leaves it empty.
    char path[MAX_PATH] = "";
    DWORD size = sizeof path - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNetCfgServerKey, 0, KEY_READ, &key) == 0) {
        RegQueryValueExA(key, NULL, NULL, NULL, reinterpret_cast<BYTE*>(path), &size);
        RegCloseKey(key);
    }
    m_previous = path;
    SetNetCfgServer(SystemFolder() + "\\" ZJ_NETCFG_LIBRARY);
}

CNetCfgStandInRegistration::~CNetCfgStandInRegistration()
{
    // An empty path means none was found, and the key then stays as the constructor wrote it.
    if (!m_previous.empty())
        SetNetCfgServer(m_previous);
}

std::string PhoneBookPath()
{
    char folder[MAX_PATH] = "";
    DWORD size = sizeof folder - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key) == 0) {
        RegQueryValueExA(key, "Common AppData", NULL, NULL, reinterpret_cast<BYTE*>(folder), &size);
        RegCloseKey(key);
    }
    return std::string(folder) + "\\microsoft\\network\\Connections\\pbk\\rasphone.pbk";
}

void RemovePhoneBook()
{
    // Fails harmlessly when there is no phone book yet.
    DeleteFileA(PhoneBookPath().c_str());
}

std::string PhoneBookValue(const std::string& entry, const char* key)
{
    char value[1024];
    // A missing file, section or key gives the empty default. The full path matters, as a bare
    // file name would be sought in the Windows folder.
    GetPrivateProfileStringA(entry.c_str(), key, "", value, sizeof value, PhoneBookPath().c_str());
    return value;
}

std::string LoadedModulePath(const char* module)
{
    // This finds a library only if it is already loaded, and neither loads it nor adds a
    // reference. NULL stands for the running program, which ProgramFolder() relies on.
    HMODULE handle = GetModuleHandleA(module);
    char path[MAX_PATH] = "";
    if (handle)
        GetModuleFileNameA(handle, path, sizeof path);
    return path;
}

std::string ProgramFolder()
{
    std::string path = LoadedModulePath(NULL);
    return path.substr(0, path.find_last_of('\\'));
}

std::string SystemFolder()
{
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Asked after the queue is drained, so the condition sees what has just arrived, and at
        // least once even with a timeout of 0.
        if (done())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs)
            return false;
        // Some conditions come with no message (a connection that goes):
        // they are looked at again after a short while.
        DWORD slice = timeoutMs - waited < kPollMs ? timeoutMs - waited : kPollMs;
        MsgWaitForMultipleObjects(0, NULL, FALSE, slice, QS_ALLINPUT);
    }
}

CMessageRecorder::CMessageRecorder()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kRecorderClass;
    // Fails for each recorder after the first, as the class exists by then; the window is created
    // from it all the same.
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA(kRecorderClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    // The window keeps this address, so the recorder must stay where it was built.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageRecorder::~CMessageRecorder()
{
    DestroyWindow(m_hWnd);
}

UINT CMessageRecorder::DialEventMessage()
{
    return RegisterWindowMessageA(RASDIALEVENT);
}

LRESULT CALLBACK CMessageRecorder::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages sent during creation, before the constructor has stored the pointer.
    auto self = reinterpret_cast<CMessageRecorder*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // System messages below WM_USER are left out of the record.
    if (self && (message >= WM_USER || message == DialEventMessage()))
        self->m_messages.push_back({message, wParam, lParam});
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

std::vector<std::pair<DWORD, DWORD>> CMessageRecorder::DialStates() const
{
    std::vector<std::pair<DWORD, DWORD>> states;
    // RAS puts the state in wParam and the error in lParam.
    for (const Message& m : m_messages)
        if (m.message == DialEventMessage())
            states.emplace_back((DWORD)m.wParam, (DWORD)m.lParam);
    return states;
}

// Looks through the whole record, so a state that came before the call counts too; Clear() first
// to wait for a new one. The error beside the state is not looked at.
bool CMessageRecorder::WaitForDialState(DWORD state, DWORD timeoutMs)
{
    return PumpUntil(
        [&] {
            for (const auto& s : DialStates())
                if (s.first == state)
                    return true;
            return false;
        },
        timeoutMs);
}

bool CMessageRecorder::WaitForMessage(UINT message, DWORD timeoutMs, Message* got)
{
    return PumpUntil(
        [&] {
            for (const Message& m : m_messages)
                if (m.message == message) {
                    // The first match is copied out, so it outlives a later Clear().
                    if (got)
                        *got = m;
                    return true;
                }
            return false;
        },
        timeoutMs);
}
