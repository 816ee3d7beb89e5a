// The Device Debug console: commands to the modem's debug interpreter or as
// loopback packets, and the modem's debug texts, in a list that can also go
// to a log file. It lives from its first opening until the main window ends.
#pragma once

#include <afxwin.h>

#include <afxcmn.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "resource.h"

// Device debug texts received since the last debug command was sent.
extern std::atomic<int> g_devDebugMessageCount;

class CDlgDevDebug : public CDialog {
public:
    enum { IDD = IDD_DEV_DEBUG };
    enum { kBufferSize = 1996, kMaxRows = 500, kCommandMax = 1000 };
    enum RowKind { RowOutgoing, RowIncoming, RowLoopback, RowAnswer };

    explicit CDlgDevDebug(CWnd* pParent = NULL);
    ~CDlgDevDebug() override;

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override;

    // The modem library's thread: a copy of the text is queued under the
    // window's lock and the window is told; the row is added on its own
    // thread, so this thread never waits for the window.
    void OnDebugText(LPCSTR lpszText, int nLength);
    // The same for the open console; nothing when there is none.
    static void QueueDebugText(LPCSTR lpszText, int nLength);

    void AddRow(RowKind kind, const CString& strText, int nFlag = 0);
    int GetRowCount() const;
    // The log file's size as the window shows it.
    static long LogFileSize(const CString& strPath);

    CString m_strCommand;
    BOOL m_bAddToLog = FALSE;
    CString m_strLogFile;
    long m_lLogSize = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }

    afx_msg void OnSend();
    afx_msg void OnBrowse();
    afx_msg void OnViewLog();
    afx_msg void OnClearLog();
    afx_msg void OnClearScreen();
    afx_msg void OnAddToLog();
    afx_msg void OnClose();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDebugTextArrived(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void AppendToLog(const CString& strLine);
    void ShowLogSize();
    bool IsChecked(int nId) const;

    CListCtrl m_list;
    char m_sendBuffer[kBufferSize];
    char m_receiveBuffer[kBufferSize];
    int m_nRows = 0;
    std::mutex m_lock;
    std::deque<std::string> m_pending;
    bool m_bModeless = false;
};
