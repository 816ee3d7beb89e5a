// The call test: replays a dial string of keys (digits, Send, End, pauses)
// for a number of iterations on a worker thread, through the voice pane's
// keys. The worker only posts to the window; the window presses the keys.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <functional>

#include "resource.h"

class CDlgDialTest : public CDialog {
public:
    enum { IDD = IDD_DIAL_TEST };
    // Posted by the worker: the iteration (from 1), and a key to press
    // (13 Send, 27 End, or the digit, "#" or "*").
    enum { UM_DIAL_ITERATION = 1119, UM_DIAL_KEY = 1120 };

    explicit CDlgDialTest(CWnd* pParent = NULL);
    ~CDlgDialTest() override;

    // How a key reaches the voice pane: the character and its key message
    // (0 for a whole press). The data pane gives the main window's pane.
    std::function<void(char, UINT)> m_pressKey;

    CString m_strDialString;
    int m_nIterations = 0;
    bool IsRunning() const { return m_bRunning; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnStart();
    afx_msg void OnStop();
    afx_msg LRESULT OnIteration(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnKey(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static DWORD WINAPI DialTestThread(LPVOID pParam);
    void Run();
    // False when the stop flag was set during the wait.
    bool Pause(DWORD dwMs);
    void TryClose(int nResult);

    bool m_bRunning = false;
    std::atomic<bool> m_bStop{false};
    HANDLE m_hStop = NULL;
    HANDLE m_hThread = NULL;
};
