// The download's COM port. Reads never block (the largest interval time-out
// with no totals), so the reader polls: a short pause before reading a few
// bytes lets a short reply arrive whole, which the download's text search
// needs. The reader hands a chunk over only when the last one was taken.
#include "UpgradePort.h"

#include "PstUpgrade.h"

namespace {

const DWORD kStopWaitMs = 2000;
const DWORD kShortReplyBytes = 40;
const DWORD kShortReplyPauseMs = 50;
const DWORD kIdleMs = 1;

}  // namespace

int CUpgradePort::Open(LPCSTR lpszPortName, DWORD dwBaudRate, LPTHREAD_START_ROUTINE pfnReader)
{
    Close();
    m_strPortName = lpszPortName;
    m_hPort = CreateFileA(lpszPortName, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (m_hPort == INVALID_HANDLE_VALUE)
        return 5;

    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    timeouts.ReadIntervalTimeout = MAXDWORD;
    bool bSet = GetCommState(m_hPort, &dcb) != FALSE;
    if (bSet) {
        dcb.BaudRate = dwBaudRate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fNull = FALSE;
        bSet = SetCommState(m_hPort, &dcb) && SetCommTimeouts(m_hPort, &timeouts);
    }
    m_bStop = false;
    m_hThread = bSet ? CreateThread(NULL, 0, pfnReader, this, 0, NULL) : NULL;
    if (!m_hThread) {
        CloseHandle(m_hPort);
        m_hPort = INVALID_HANDLE_VALUE;
        return 5;
    }
    m_bOpen = true;
    return 0;
}

int CUpgradePort::Write(const void* pData, DWORD nCount)
{
    if (!m_bOpen)
        return 5;
    DWORD nWritten = 0;
    if (!WriteFile(m_hPort, pData, nCount, &nWritten, NULL) || nWritten != nCount)
        return 5;
    return 0;
}

void CUpgradePort::Close()
{
    if (!m_bOpen)
        return;
    m_bStop = true;
    if (m_hThread) {
        // A reader that does not end in time may still be reading: the
        // port stays open under it rather than closing beneath a read.
        if (WaitForSingleObject(m_hThread, kStopWaitMs) == WAIT_OBJECT_0) {
            CloseHandle(m_hPort);
            m_hPort = INVALID_HANDLE_VALUE;
        }
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    m_bOpen = false;
}

DWORD WINAPI CUpgradePort::ReaderThread(LPVOID pParam)
{
    CUpgradePort* pPort = static_cast<CUpgradePort*>(pParam);
    while (!pPort->m_bStop) {
        DWORD dwErrors = 0;
        COMSTAT stat;
        memset(&stat, 0, sizeof stat);
        ClearCommError(pPort->m_hPort, &dwErrors, &stat);
        if (stat.cbInQue == 0 || !pPort->m_pOwner->CanTakePortData()) {
            Sleep(kIdleMs);
            continue;
        }
        if (stat.cbInQue < kShortReplyBytes)
            Sleep(kShortReplyPauseMs);
        DWORD nRead = 0;
        if (ReadFile(pPort->m_hPort, pPort->m_readBuffer, CPstUpgrade::kMaxChunk, &nRead, NULL) && nRead)
            pPort->m_pOwner->OnPortData(pPort->m_readBuffer, nRead);
    }
    return 0;
}
