// The library's debug file (VyxApiOpenDebugFile): while open, one line per
// call and per notification, with the time, so a user can send what the
// modem and the program said to each other.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

class CDebugFile {
public:
    static CDebugFile& Global();
    // The same lines sent to a COM port, for a debug tool listening there.
    static CDebugFile& Port();

    // False when the file cannot be created; an open file is closed first.
    bool Open(const char* path);
    // A COM port at this speed, 8 data bits, no parity, one stop bit.
    bool OpenPort(const char* path, LONG baud);
    void Close();

    void Called(const char* name, DWORD result);
    void Notified(DWORD id);

private:
    CDebugFile();
    void Write(const std::string& line);
    void Take(HANDLE file);

    CRITICAL_SECTION m_lock;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::atomic<bool> m_open{false};  // read without the lock
};
