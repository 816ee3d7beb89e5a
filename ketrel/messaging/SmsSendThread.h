// The thread that sends one message: it walks the recipients, has each
// copy stored in the modem, lets the modem send what is stored and waits
// for the send statuses. It holds no message data of its own: every step
// runs on the user-interface thread through ISmsSendSteps (the compose
// window answers them from its window procedure), so the recipient slots,
// the Outbox and the preferences are only ever touched there.
#pragma once

#include <windows.h>

#include <atomic>

class ISmsSendSteps {
public:
    enum StoreResult { kStored, kSkipped, kRefused };
    virtual ~ISmsSendSteps() {}
    // Has the copy of one recipient slot stored in the modem.
    virtual int StoreCopy(int nSlot) = 0;
    // Asks the modem to send the stored copies; TRUE when it accepted.
    virtual BOOL SendStoredCopies() = 0;
    // Copies stored and still without a send status.
    virtual int CountWaiting() = 0;
    // No status came in time: the waiting copies count as failed.
    virtual void ExpireWaiting() = 0;
    // The end, posted: the id of a failure text, or 0.
    virtual void PostDone(UINT nStringId) = 0;
};

class CSmsSendThread {
public:
    // How long the modem may stay silent about the copies it sends.
    static DWORD s_dwStatusLimitMs;

    CSmsSendThread();
    // Cancels and waits for a thread still running.
    ~CSmsSendThread();

    BOOL Start(ISmsSendSteps* pSteps);
    BOOL IsRunning() const { return m_hThread != NULL; }
    // Asks the thread to stop at its next step; it posts PostDone(0).
    void Cancel();
    BOOL IsCancelled() const { return m_bCancel; }
    // A send status came: the thread looks again at once.
    void Wake();
    // Waits until the thread has ended, answering the messages it sends
    // to this thread's windows meanwhile, and releases it.
    void Join();

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Run();
    // TRUE when the modem accepted the stored copies and each has a status.
    BOOL SendAndWait();

    ISmsSendSteps* m_pSteps;
    HANDLE m_hThread;
    HANDLE m_hWake;
    std::atomic<bool> m_bCancel;
};
