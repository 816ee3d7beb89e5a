// The modem's COM port, opened the way the modem expects: 8N1, CTS output
// flow control, DTR and RTS on, reads that return at once.
#pragma once

#include <windows.h>

class CSerialPort {
public:
    CSerialPort() : m_hPort(INVALID_HANDLE_VALUE), m_bOpen(FALSE) {}
    ~CSerialPort() { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // lpszName is a device name such as "\\.\COM3".
    BOOL Open(LPCSTR lpszName, DWORD dwBaud);
    BOOL IsOpen() const { return m_bOpen; }
    BOOL Write(const char* pData, DWORD cb);
    // Up to cbMax - 1 bytes, zero-terminated; the count read, or -1.
    int Read(char* pBuffer, DWORD cbMax);
    void Close();

private:
    HANDLE m_hPort;
    BOOL m_bOpen;
};
