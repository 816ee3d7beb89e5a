/*
 * Runs a modeless-style dialog whose worker thread paces the visible page with posted messages.
 * OnInitDialog builds the sheet and starts the thread; Poll then alternates a read message and a
 * show message to the window that SetActivePage last stored. The stop flag and the manual-reset
 * event are shared by both threads, and StopPollThread sets both and waits. Cancel, window
 * destruction and the destructor each go through that wait, so the thread has ended before the
 * object it points to is torn down.
 */
#include "DlgProtoStats.h"

#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ObjConnMgr.h"

namespace {

BOOL IsConnMgrSessionReady()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsSessionReady();
}

}  // namespace

BOOL (*CDlgProtoStats::s_pfnIsSessionReady)() = IsConnMgrSessionReady;

BEGIN_MESSAGE_MAP(CDlgProtoStats, CDialog)
    ON_BN_CLICKED(IDC_PST_RESET, OnReset)
    ON_BN_CLICKED(IDC_PST_CLOSE, OnCloseButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgProtoStats::CDlgProtoStats(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hStop = ::CreateEventA(NULL, TRUE, FALSE, NULL);
}

CDlgProtoStats::~CDlgProtoStats()
{
    // The order matters: the thread still uses m_hStop and this object, so it ends before the
    // event is closed. The sheet window goes here while the page members it refers to still exist.
    StopPollThread();
    if (m_sheet.m_hWnd && ::IsWindow(m_sheet.m_hWnd))
        m_sheet.DestroyWindow();
    if (m_hStop)
        ::CloseHandle(m_hStop);
}

BOOL CDlgProtoStats::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A stop leaves both the flag and the manual-reset event set; without clearing them a new
    // thread would quit at its first test.
    m_bStop = 0;
    if (m_hStop)
        ::ResetEvent(m_hStop);
    CPPPstPage* pages[] = {&m_pageNetwork, &m_pageNetwork2, &m_pageRlp, &m_pageRlp3,
                           &m_pageIpIcmp,  &m_pagePpp,      &m_pageTcp, &m_pageErrors};
    for (CPPPstPage* pPage : pages) {
        pPage->Init(this);
        m_sheet.AddPage(pPage);
    }
    m_sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT);
    if (CWnd* pPlace = GetDlgItem(IDC_PST_TAB)) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_sheet.MoveWindow(&rc);
    }
    StartPollThread();
    return TRUE;
}

void CDlgProtoStats::SetActivePage(CPPPstPage* pPage)
{
    // The pointer serves the user-interface thread, the window handle serves the polling thread. A
    // null page clears both, and Poll then posts nothing.
    m_pActivePage = pPage;
    m_hActivePage = pPage ? pPage->GetSafeHwnd() : NULL;
}

void CDlgProtoStats::StartPollThread()
{
    if (m_hThread || !m_hStop)
        return;
    m_hThread = ::CreateThread(NULL, 0, ProtoStatsPollThread, this, 0, NULL);
}

// The thread may be in a pause of up to two seconds; the event ends it.
void CDlgProtoStats::StopPollThread()
{
    while (m_hThread) {
        m_bStop = 1;
        if (m_hStop)
            ::SetEvent(m_hStop);
        // A timeout does not abandon the thread: the loop signals again and waits on, because the
        // thread holds a raw pointer to this dialog.
        if (::WaitForSingleObject(m_hThread, 2 * CUtility::GetModemTimeout()) == WAIT_TIMEOUT)
            continue;
        ::CloseHandle(m_hThread);
        m_hThread = NULL;
    }
}

DWORD WINAPI CDlgProtoStats::ProtoStatsPollThread(LPVOID pParam)
{
    static_cast<CDlgProtoStats*>(pParam)->Poll();
    return 0;
}

bool CDlgProtoStats::Pause(DWORD dwMs)
{
    return ::WaitForSingleObject(m_hStop, dwMs) == WAIT_TIMEOUT && !m_bStop;
}

// Posts only: the pages read the modem when their messages arrive.
void CDlgProtoStats::Poll()
{
    // The deadline is set once per round, so time spent before the pause counts towards the two
    // seconds. If 300 ms have gone, the pause is 1700 ms; after a long idle spell the rest is
    // negative and becomes 0.
    DWORD dwDeadline = ::GetTickCount() + kPollMs;
    while (!m_bStop) {
        if (!s_pfnIsSessionReady()) {
            if (!Pause(kIdlePollMs))
                break;
            continue;
        }
        HWND hPage = m_hActivePage;
        if (hPage && ::IsWindow(hPage))
            ::PostMessageA(hPage, CPPPstPage::UM_PST_READ, 0, 0);
        // The signed difference stays right when the tick count wraps.
        LONG nRest = (LONG)(dwDeadline - ::GetTickCount());
        if (!Pause(nRest > 0 ? (DWORD)nRest : 0))
            break;
        // A page switched away from during the pause gets no show message, since its read belonged
        // to the earlier round.
        if (hPage && hPage == m_hActivePage && ::IsWindow(hPage))
            ::PostMessageA(hPage, CPPPstPage::UM_PST_SHOW, 0, 0);
        dwDeadline = ::GetTickCount() + kPollMs;
    }
}

void CDlgProtoStats::OnReset()
{
    if (CPPPstPage* pPage = m_pActivePage)
        if (pPage->GetSafeHwnd())
            pPage->PostMessage(CPPPstPage::UM_PST_RESET);
}

void CDlgProtoStats::OnCloseButton()
{
    OnCancel();
}

// The main window destroys and deletes the window once this handler has
// returned; the thread has ended by then.
void CDlgProtoStats::OnCancel()
{
    m_bStop = 1;
    StopPollThread();
    CDlgKetrel* pMainWnd = g_pDlgKetrel;
    if (pMainWnd && pMainWnd->m_pProtoStatsDlg == this && pMainWnd->GetSafeHwnd())
        pMainWnd->PostMessage(UM_CLOSE_PROTO_STATS);
    else
        ShowWindow(SW_HIDE);
}

void CDlgProtoStats::OnDestroy()
{
    StopPollThread();
    m_pActivePage = nullptr;
    m_hActivePage = NULL;
    CDialog::OnDestroy();
}
