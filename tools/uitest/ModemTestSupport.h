// Windows-side tests of the modem library: each test attaches a simulated
// modem of its own (a Linux process with its own port and state file),
// opens the library's session on it and records what the callback receives.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ModemDevice.h"
#include "VyxCdma1x.h"

struct Received {
    std::vector<DWORD> words;  // the record's first words
    DWORD thread;               // the thread the callback ran on
    LARGE_INTEGER when;

    DWORD Id() const { return words[0]; }
    std::string Text(size_t offset) const;
};

// The callback and what it got. The library takes a plain function, so the
// recorder is one per test program; tests run one after another.
class CNotificationRecorder {
public:
    static CNotificationRecorder& Instance();
    static void WINAPI Callback(const DWORD* record);

    void Clear();
    size_t Count();
    std::vector<DWORD> Ids();
    // Waits until a record with this id has come since the last Clear.
    bool WaitFor(DWORD id, DWORD timeoutMs, Received* got = nullptr);
    // Runs inside the callback, on the library's thread, before recording.
    void SetHook(std::function<void(const DWORD*)> hook);

private:
    CNotificationRecorder();
    CRITICAL_SECTION m_lock;
    HANDLE m_arrived;
    std::vector<Received> m_received;
    std::function<void(const DWORD*)> m_hook;
};

// The open block the program builds, aimed at a simulated modem's port.
VYX_OPEN_BLOCK ModemOpenBlock(DWORD port);

// The modem as its installer leaves it in the registry, where ZJKetrel
// looks for it: the modem class entry with its description and COM port.
bool InstallModemEntry(const char* comPort = "COM3");
void RemoveModemEntry();

class ModemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The open block the program builds, aimed at this test's modem.
    VYX_OPEN_BLOCK Block() const;
    // Opens the session, registers the recorder and enables these kinds.
    void OpenSession(std::vector<DWORD> enable = {});
    CModemControl& Control() { return modem.Control(); }

    static double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to);
    static LARGE_INTEGER Now();

    std::string statePath;
    CModemDevice modem;
};
