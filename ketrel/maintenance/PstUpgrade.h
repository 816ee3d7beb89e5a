// Writes a firmware image into the card through its boot loader on the
// card's COM port, or a PRL file through the modem library, reporting each
// step to a window by posted messages (UpgradeMessages.h). Every step runs
// on the calling (user-interface) thread, which keeps dispatching window
// messages while it waits; only the port's reader runs beside it. No window
// of its own, so tests drive it with a hidden one.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include <afx.h>

#include "UpgradePort.h"

// What the PRL download needs of the main window; the program's own is used
// when none is set.
class IPrlUpgradeHost {
public:
    virtual ~IPrlUpgradeHost() = default;
    // Asks the user for the service programming code until the modem takes
    // it; false when the user gives up.
    virtual bool PromptMslUnlock() = 0;
    // The modem was reset: the connection manager starts over.
    virtual void OnModemReset() = 0;
};

class CPstUpgrade {
public:
    // Status codes posted with UM_FW_STATUS and UM_PRL_STATUS.
    enum Status {
        StatusNoFile = 0,
        StatusNoPort = 1,
        StatusInitModem = 2,
        StatusInitModemFailed = 3,
        StatusInitLoader = 4,
        StatusInitLoaderFailed = 5,
        StatusVerifyFlash = 6,
        StatusNoSpace = 7,
        StatusStartFailed = 8,
        StatusEndFailed = 9,
        StatusErasing = 10,
        StatusEraseFailed = 11,
        StatusProgramming = 12,
        StatusProgramFailed = 13,
        StatusSynchronizing = 14,
        StatusUploading = 15,
        StatusSyncFailed = 16,
        StatusVerifying = 17,
        StatusChecksumError = 18,
        StatusUpgraded = 19,
        StatusUploadingPrl = 20,
        StatusLostModem = 21,
        StatusBadPrl = 22,
        StatusUploadingPrlWait = 23,
        StatusResetting = 24,
        StatusResetFailed = 25,
        StatusProgress = 26,
        StatusPending = 27,
        StatusFindingPort = 28,
        StatusNoPortFound = 29,
        StatusUnlocking = 30,
        StatusUnlockFailed = 31,
    };

    static const DWORD kMaxChunk = 2047;

    CPstUpgrade();
    ~CPstUpgrade();

    // 0 done; 4 no window, or the file cannot be opened; 5 a step failed.
    int DownloadFirmware(LPCSTR lpszPath, HWND hWnd);
    // As above for a PRL file. bLocked and strCode: what the dialog asked
    // when the PRL was locked; the code is tried first, and wiped from
    // strCode at once.
    int DownloadPrl(LPCSTR lpszPath, HWND hWnd, BOOL bLocked, CString& strCode);

    static CString ReadImageVersion(LPCSTR lpszPath);
    static CString ReadPrlId(LPCSTR lpszPath);

    // "\\.\" and the card's COM port, from the registry entries that the
    // card's installation leaves for this Windows version code.
    static CString FindModemPort(int nOsCode);

    // Seams for tests: the port to use instead of searching; a cap on every
    // reply wait, in seconds (0: none); the pause after a good download.
    void SetPortName(LPCSTR lpszPortName) { m_strPortOverride = lpszPortName; }
    void SetWaitCap(DWORD dwSeconds) { m_dwWaitCap = dwSeconds; }
    void SetFinalPause(DWORD dwMilliseconds) { m_dwFinalPauseMs = dwMilliseconds; }
    void SetHost(IPrlUpgradeHost* pHost) { m_pHost = pHost; }

    // The reader's side of the handover.
    bool CanTakePortData() const { return !m_bDataReady.load(std::memory_order_acquire); }
    void OnPortData(const BYTE* pData, DWORD nCount);

    // The status cell the messages point at.
    const LONG* StatusCell() const { return &m_nStatus; }

private:
    CPstUpgrade(const CPstUpgrade&) = delete;
    CPstUpgrade& operator=(const CPstUpgrade&) = delete;

    void PostStatus(LONG nStatus, UINT nMessage);
    bool WaitForReply(LPCSTR lpszText, DWORD dwSeconds);
    // 0x06 or 0x15 of the boot loader, or 0 when nothing came in time.
    BYTE WaitForBlockReply();
    void EmptyReceiveBuffer();
    bool SendText(LPCSTR lpszText);
    int RunFirmwareSteps(HANDLE hFile, DWORD dwSize);
    int SendImage(HANDLE hFile, DWORD dwSize);
    int WritePrl(const std::vector<BYTE>& list);
    DWORD Seconds(DWORD dwSeconds) const;
    IPrlUpgradeHost& Host();

    std::atomic<BYTE> m_bDataReady{0};
    HWND m_hWnd = NULL;
    LONG m_nStatus = 0;
    UINT m_nStatusMessage = 0;
    BYTE m_sendBuffer[2048];
    BYTE m_receiveBuffer[2048];
    std::unique_ptr<CUpgradePort> m_pPort;
    CString m_strPortOverride;
    DWORD m_dwWaitCap = 0;
    DWORD m_dwFinalPauseMs = 10000;
    IPrlUpgradeHost* m_pHost = nullptr;
};
