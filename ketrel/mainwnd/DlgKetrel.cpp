// The main window: captioned with the application title (a second copy of
// the program finds it by that caption), host of the notification pump's
// window and of the 500 ms timer, and the exit path of the program.
#include "DlgKetrel.h"

#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "session/ModemCallbackGate.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"

std::atomic<CDlgKetrel*> g_pDlgKetrel(NULL);

static const UINT kConnMgrWindowId = 641;
static const UINT kPumpWindowId = 642;
static const UINT kTimerPeriod = 500;

BEGIN_MESSAGE_MAP(CDlgKetrel, CDialog)
    ON_MESSAGE(UM_SHOW_INSTANCE, OnShowInstance)
END_MESSAGE_MAP()

CDlgKetrel::CDlgKetrel(CWnd* pParent)
    : CDialog(IDD, pParent), m_pDlgDebugTool(NULL), m_bDebugSwitch(FALSE), m_pConnMgr(NULL)
{
    g_pDlgKetrel = this;
}

CDlgKetrel::~CDlgKetrel()
{
    // The modem library's thread reads the pointer: a callback under way
    // may still hold this window.
    g_pDlgKetrel = NULL;
    CModemCallbackGate::WaitForCallbacks();
    delete m_pConnMgr;
}

BOOL CDlgKetrel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CUtility::GetAppTitle());
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), this, kPumpWindowId);
    // No modem session yet: the timer opens it.
    m_pConnMgr = new (std::nothrow) CObjConnMgr;
    if (m_pConnMgr) {
        m_pConnMgr->Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), this, kConnMgrWindowId);
        m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
    }
    if (g_pAppData)
        g_pAppData->StartWindowTimer(&g_pAppData->m_nMainTimerId, kTimerPeriod, this);
    return TRUE;
}

void CDlgKetrel::OnCancel()
{
    RunExitSteps();
    CDialog::OnCancel();
}

void CDlgKetrel::RunExitSteps()
{
    if (g_pAppData) {
        g_pAppData->StopWindowTimer(&g_pAppData->m_nMainTimerId, this);
        g_pAppData->m_bShuttingDown = TRUE;
    }
}

LRESULT CDlgKetrel::OnShowInstance(WPARAM, LPARAM)
{
    ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow();
    return 0;
}
