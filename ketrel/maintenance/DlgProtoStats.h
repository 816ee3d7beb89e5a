// The Protocol Statistics window: eight pages of the modem's counters in a
// property sheet over a hidden tab control, the visible page refreshed every
// two seconds. A pacing thread only posts the page its messages; the page
// reads the modem on the user-interface thread. Closing stops the thread
// and waits for it before the pages go.
#pragma once

#include <afxdlgs.h>

#include <atomic>

#include "PPPstCounterPages.h"
#include "PPPstErrors.h"
#include "PPPstNetwork.h"
#include "PPPstNetwork2.h"
#include "resource.h"

class CDlgProtoStats : public CDialog {
public:
    enum { IDD = IDD_PROTO_STATS };
    enum { kPollMs = 2000, kIdlePollMs = 1000 };

    explicit CDlgProtoStats(CWnd* pParent = NULL);
    ~CDlgProtoStats() override;

    // Called by a page that becomes the visible one.
    void SetActivePage(CPPPstPage* pPage);
    CPPPstPage* GetActivePage() const { return m_pActivePage; }
    const protostats::StopFlag& GetStopFlag() const { return m_bStop; }
    // Sets the stop flag and waits for the polling thread's end.
    void StopPollThread();
    BOOL IsPolling() const { return m_hThread != NULL; }
    CPropertySheet& Sheet() { return m_sheet; }

    // Whether the modem session is ready; tests put their own answer here.
    static BOOL (*s_pfnIsSessionReady)();

    CPPPstNetwork m_pageNetwork;
    CPPPstNetwork2 m_pageNetwork2;
    CPPPstRlp m_pageRlp;
    CPPPstRlp3 m_pageRlp3;
    CPPPstIPICMP m_pageIpIcmp;
    CPPPstPPP m_pagePpp;
    CPPPstTCP m_pageTcp;
    CPPPstErrors m_pageErrors;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // Called for Reset and Close.
    afx_msg void OnReset();
    afx_msg void OnCloseButton();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static DWORD WINAPI ProtoStatsPollThread(LPVOID pParam);
    void Poll();
    void StartPollThread();
    // False once the stop flag is set during the wait.
    bool Pause(DWORD dwMs);

    CPropertySheet m_sheet;
    CPPPstPage* m_pActivePage = nullptr;
    // The visible page's window, for the thread, which touches no page.
    std::atomic<HWND> m_hActivePage{NULL};
    protostats::StopFlag m_bStop{0};
    HANDLE m_hStop = NULL;
    HANDLE m_hThread = NULL;
};
