// The COM port, one WriteFile or ReadFile per call.
#include "SerialPort.h"

// Owns one port handle and moves bytes through it synchronously. Open must succeed before Write or
// Read does anything; until then they report failure. A new Open first closes the previous port,
// and the handle is stored only once the port is fully set up, so a failed Open leaves the object
// closed.
BOOL CSerialPort::Open(LPCSTR lpszName, DWORD dwBaud)
{
    Close();
    HANDLE hPort = CreateFileA(lpszName, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (hPort == INVALID_HANDLE_VALUE)
        return FALSE;
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    // Zeroed read totals together with an interval of MAXDWORD make ReadFile return at once, even
    // with no bytes waiting.
    COMMTIMEOUTS timeouts = {};
    // Reads return what has arrived; the caller polls every 10 ms.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 18000;
    if (!GetCommState(hPort, &dcb)) {
        CloseHandle(hPort);
        return FALSE;
    }
    dcb.BaudRate = dwBaud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = TRUE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fParity = FALSE;
    dcb.fNull = FALSE;
    if (!SetCommState(hPort, &dcb) || !SetCommTimeouts(hPort, &timeouts)) {
        CloseHandle(hPort);
        return FALSE;
    }
    m_hPort = hPort;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CSerialPort::Write(const char* pData, DWORD cb)
{
    DWORD cbWritten = 0;
    // A write cut short by the timeout counts as a failure.
    return m_bOpen && WriteFile(m_hPort, pData, cb, &cbWritten, NULL) && cbWritten == cb;
}

int CSerialPort::Read(char* pBuffer, DWORD cbMax)
{
    // With no room for the terminator, cbMax - 1 would wrap to a huge count.
    if (cbMax == 0)
        return -1;
    pBuffer[0] = '\0';
    DWORD cbRead = 0;
    if (!m_bOpen || !ReadFile(m_hPort, pBuffer, cbMax - 1, &cbRead, NULL))
        return -1;
    pBuffer[cbRead] = '\0';
    return (int)cbRead;
}

void CSerialPort::Close()
{
    if (m_bOpen)
        CloseHandle(m_hPort);
    // Resetting both members lets Close run again, as it does in the destructor after an explicit
    // call.
    m_hPort = INVALID_HANDLE_VALUE;
    m_bOpen = FALSE;
}
