// The continuous loopback test: one packet through the modem per timer
// tick, its echo compared, and counts of messages, bytes, drops and the
// throughput.
#pragma once

#include <afxwin.h>

#include "resource.h"

// The packet of a test: the text cut to 1990 bytes, or, when there is none,
// 1991 digits 0 to 9 over and over.
CString LoopbackPacket(const CString& strData);
// Whole seconds since the start, at least one.
DWORD LoopbackSeconds(DWORD dwStartTick, DWORD dwNowTick);

class CDlgLoopback : public CDialog {
public:
    enum { IDD = IDD_LOOPBACK };
    enum { kBufferSize = 2100, kPacketMax = 1990, kPatternLength = 1991 };

    explicit CDlgLoopback(CWnd* pParent = NULL);
    ~CDlgLoopback() override;

    // Ends a running test: the main window's end calls it too.
    void StopTest();
    bool IsRunning() const { return m_bRunning; }

    CString m_strData;
    CString m_strResponse;
    double m_dBytesSent = 0;
    double m_dBytesReceived = 0;
    UINT m_nMessagesReceived = 0;
    UINT m_nMessagesSent = 0;
    UINT m_nTotalTime = 0;
    UINT m_nDelay = 0;
    UINT m_nDropped = 0;
    double m_dThroughput = 0;
    UINT m_nFailures = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnStartStop();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StartTest();
    void ShowFields();
    void EnableFields(BOOL bEnable);

    bool m_bRunning = false;
    UINT_PTR m_nTimer = 0;
    DWORD m_dwStartTick = 0;
    char m_sendBuffer[kBufferSize];
    char m_receiveBuffer[kBufferSize];
    int m_nPacketLength = 0;
    WORD m_wAnswerLength = 0;
};
