// Starts and stops a simulated modem for a test: its own port (chosen by the
// modem, read back from a port file) and its own state file, so tests run in
// parallel without meeting. The test holds the modem's owner connection; if
// the test dies, the connection closes and the modem ends with it.
#pragma once

#include <cstdint>
#include <string>

#include "ModemControl.h"

class CModemDevice {
public:
    CModemDevice() = default;
    ~CModemDevice();
    CModemDevice(const CModemDevice&) = delete;
    CModemDevice& operator=(const CModemDevice&) = delete;

    // The device program (Linux path): $ZJ_MODEM_DEVICE, or the path built in.
    static std::string ProgramPath();
    // A state file path of its own under /tmp (Linux path), not yet created.
    static std::string NewStatePath(const std::string& tag);
    // Deletes the state file and the files the modem keeps beside it.
    static void RemoveFiles(const std::string& statePath);

    // False, with the reason, when the modem did not come up in time.
    bool Start(const std::string& statePath, std::string* error = nullptr);
    // Orderly end: the modem saves its state and is gone when this returns true.
    bool Stop();
    // Closes the owner connection; the modem then ends by itself.
    void Drop();

    bool IsRunning() const { return m_port != 0; }
    uint16_t Port() const { return m_port; }
    CModemControl& Control() { return m_control; }

private:
    bool WaitGone(uint32_t timeoutMs);

    uint16_t m_port = 0;
    std::string m_statePath;
    CModemControl m_control;
#ifndef _WIN32
    int m_pid = -1;
#endif
};
