// Debug file writing. Lines are built from our own fixed texts and numbers;
// nothing from outside is used as a format.
#include "DebugFile.h"

#include <cstdio>

CDebugFile& CDebugFile::Global()
{
    static CDebugFile file;
    return file;
}

CDebugFile& CDebugFile::Port()
{
    static CDebugFile port;
    return port;
}

CDebugFile::CDebugFile()
{
    InitializeCriticalSection(&m_lock);
}

bool CDebugFile::Open(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    Take(file);
    Write("VyxCdma1x debug file");
    return true;
}

bool CDebugFile::OpenPort(const char* path, LONG baud)
{
    if (baud <= 0)
        return false;
    HANDLE port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return false;
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    GetCommState(port, &dcb);
    dcb.BaudRate = (DWORD)baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    COMMTIMEOUTS timeouts = {};
    timeouts.WriteTotalTimeoutConstant = 1000;  // a stalled reader never holds up the library
    if (!SetCommState(port, &dcb) || !SetCommTimeouts(port, &timeouts)) {
        CloseHandle(port);
        return false;
    }
    Take(port);
    Write("VyxCdma1x debug port");
    return true;
}

void CDebugFile::Take(HANDLE file)
{
    EnterCriticalSection(&m_lock);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = file;
    m_open = true;
    LeaveCriticalSection(&m_lock);
}

void CDebugFile::Close()
{
    EnterCriticalSection(&m_lock);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_open = false;
    LeaveCriticalSection(&m_lock);
}

// Most sessions have no debug file: a call then costs no line and no lock.
void CDebugFile::Called(const char* name, DWORD result)
{
    if (!m_open)
        return;
    Write(std::string("call ") + name + " -> " + std::to_string(result));
}

void CDebugFile::Notified(DWORD id)
{
    if (!m_open)
        return;
    Write("notification " + std::to_string(id));
}

// The line is made before the lock is taken: nothing in between can throw.
void CDebugFile::Write(const std::string& text)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", now.wHour, now.wMinute, now.wSecond,
             now.wMilliseconds);
    std::string line = stamp + text + "\r\n";
    EnterCriticalSection(&m_lock);
    if (m_file != INVALID_HANDLE_VALUE) {
        DWORD written;
        WriteFile(m_file, line.data(), (DWORD)line.size(), &written, nullptr);
    }
    LeaveCriticalSection(&m_lock);
}
