// What the tests of the dial-up stand-ins and of the program's dial-up
// layer share: the stand-ins' settings in the registry, the phone-book
// file, and a window that records the "RasDialEvent" messages RAS posts.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The settings key of a stand-in ("rasapi32" or "netcfgx"), emptied.
void ResetStandIn(const char* dll);
void SetStandInValue(const char* dll, const char* name, DWORD value);
void SetStandInText(const char* dll, const char* name, const char* text);

// While it lives, COM creates CLSID_CNetCfg from our netcfgx.dll in the
// system folder, whatever a test before left registered; the entry found
// comes back at the end.
class CNetCfgStandInRegistration {
public:
    CNetCfgStandInRegistration();
    ~CNetCfgStandInRegistration();

private:
    std::string m_previous;
};

// The all-users rasphone.pbk and its removal.
std::string PhoneBookPath();
void RemovePhoneBook();
// One value of an entry's section, as the file holds it.
std::string PhoneBookValue(const std::string& entry, const char* key);

// Where the loaded library lives, or "" when it is not loaded.
std::string LoadedModulePath(const char* module);
// The program folder (the test program's own).
std::string ProgramFolder();
// The system folder, where the dial-up stand-ins are installed.
std::string SystemFolder();

// Pumps this thread's messages until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// A message-only window that records what it is sent.
class CMessageRecorder {
public:
    CMessageRecorder();
    ~CMessageRecorder();
    HWND Handle() const { return m_hWnd; }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const std::vector<Message>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }
    // The dial states in the order they came, with their errors.
    std::vector<std::pair<DWORD, DWORD>> DialStates() const;
    bool WaitForDialState(DWORD state, DWORD timeoutMs);
    bool WaitForMessage(UINT message, DWORD timeoutMs, Message* got = nullptr);

    static UINT DialEventMessage();

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd;
    std::vector<Message> m_messages;
};
