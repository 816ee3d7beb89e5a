// The card's COM port during a firmware download, with a thread that reads
// whatever arrives and hands it to the download one chunk at a time.
#pragma once

#include <windows.h>

#include <atomic>

#include <afx.h>

class CPstUpgrade;

class CUpgradePort {
public:
    explicit CUpgradePort(CPstUpgrade* pOwner) : m_pOwner(pOwner) {}
    ~CUpgradePort() { Close(); }

    // 0 when the port is open at the baud rate given, 8N1, DTR and RTS on,
    // with reads that return at once and its reader running; else 5.
    int Open(LPCSTR lpszPortName, DWORD dwBaudRate, LPTHREAD_START_ROUTINE pfnReader = ReaderThread);
    // 0 when every byte was written, else 5.
    int Write(const void* pData, DWORD nCount);
    // Stops the reader (waiting up to 2 s) and closes the port.
    void Close();
    bool IsOpen() const { return m_bOpen; }

    static DWORD WINAPI ReaderThread(LPVOID pParam);

private:
    CUpgradePort(const CUpgradePort&) = delete;
    CUpgradePort& operator=(const CUpgradePort&) = delete;

    HANDLE m_hPort = INVALID_HANDLE_VALUE;
    HANDLE m_hThread = NULL;
    bool m_bOpen = false;
    std::atomic<bool> m_bStop{false};
    CPstUpgrade* m_pOwner;
    CString m_strPortName;
    BYTE m_readBuffer[2048];
};
