// The two forms of the main window (full and compact) with the strip and
// the panel that move between them and the places that go with each; the
// windows the commands opened and their closers; and the end of the
// Windows session.
#include "DlgKetrel.h"
#include "DlgKetrelLog.h"
#include "maintenance/VIFMgr.h"

#include "AutoConnectHold.h"
#include "DataPane.h"
#include "config/DlgCodePrompt.h"
#include "DlgCompact.h"
#include "IndicatorBar.h"
#include "SignalPanel.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "config/DlgAbout.h"
#include "config/DlgModemConfig.h"
#include "config/DlgPref.h"
#include "config/DlgProvision.h"
#include "maintenance/DlgBinUpgrade.h"
#include "maintenance/DebugCapture.h"
#include "maintenance/DlgDebugTool.h"
#include "maintenance/DlgDevDebug.h"
#include "maintenance/DlgEriUpgr.h"
#include "maintenance/QEExtIo.h"
#include "maintenance/DlgFwUpdate.h"
#include "maintenance/DlgGps.h"
#include "maintenance/DlgGpsSettings.h"
#include "maintenance/DlgLoopback.h"
#include "maintenance/DlgProtoStats.h"
#include "maintenance/DlgUpdate.h"
#include "maintenance/DlgUpdateDL.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "messaging/DlgSpeedDial.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/ConnMgrDlgHost.h"
#include "session/DlgConnMgr.h"
#include <new>

using namespace mainwndlog;

namespace {

enum { kViewFull = 1, kViewCompact = 2, kPaneData = 1 };
const int kQuitCode = 2;
// The Connection Manager dialog's own "close now" request.
const UINT kCloseRequest = WM_USER + 91;
const char kWindowNameKey[] = "Software\\Corvane Inc";
const char kWindowNameValue[] = "Window Name";

// Runs the window's stop step while it still exists, destroys it, deletes
// the object and forgets it.
template <class T, class Stop>
void CloseWindow(T*& pDlg, Stop stop)
{
    if (pDlg && pDlg->GetSafeHwnd()) {
        stop(*pDlg);
        pDlg->DestroyWindow();
    }
    delete pDlg;
    pDlg = NULL;
}

template <class T>
void CloseWindow(T*& pDlg)
{
    CloseWindow(pDlg, [](T&) {});
}

template <class T>
void PostCancel(T* pDlg)
{
    if (pDlg && pDlg->GetSafeHwnd())
        pDlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// The check's result comes back to this window as UM_VIF_CHECK_RESULT.
void CDlgKetrel::StartUpdateCheck()
{
    if (g_pAppData)
        g_pAppData->m_vifMgr->StartCheck(this, 0);
}

void CDlgKetrel::SetViewMode(int nMode)
{
    int nNew = nMode;
    bool bChange = nMode != m_nViewMode;
    if (nMode == 0) {
        nNew = m_nViewMode == kViewFull ? kViewCompact : m_nViewMode == kViewCompact ? kViewFull : m_nViewMode;
        bChange = true;
    }
    bool bHaveCompact = nNew == kViewCompact ? MakeCompactWindow() : m_pCompact && m_pCompact->GetSafeHwnd();
    // Without its window the compact form cannot be shown.
    if (nNew == kViewCompact && !bHaveCompact)
        return;
    m_nViewMode = nNew;
    // The strip and the panel move while the window they leave still
    // shows them: they keep which of their icons are shown.
    if (nNew == kViewCompact) {
        MovePanelsTo(m_pCompact, m_pCompact->m_pSkinBitmaps);
        ShowWindow(SW_HIDE);
        ShowIndicatorBar(true);
        ShowSignalPanel(true);
        if (bChange)
            PlaceWindowLike(m_pCompact, this);
        m_pCompact->ShowWindow(SW_SHOW);
        m_pCompact->SetForegroundWindow();
    } else if (nNew == kViewFull) {
        MovePanelsTo(this, m_pSkinBitmaps);
        if (bHaveCompact)
            m_pCompact->ShowWindow(SW_HIDE);
        if (bChange && bHaveCompact)
            PlaceWindowLike(this, m_pCompact);
        // A window that was minimised some other way comes back too.
        ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow();
    }
}

// Moving makes the strip's icons anew: only a window that changes hosts
// is moved.
void CDlgKetrel::MovePanelsTo(CWnd* pHost, CPaletteBitmap* const* ppSkin)
{
    HWND hHost = pHost->GetSafeHwnd();
    if (m_pSignalPanel && m_pSignalPanel->GetSafeHwnd() && ::GetParent(m_pSignalPanel->GetSafeHwnd()) != hHost)
        m_pSignalPanel->Rehome(pHost, ppSkin[0]);
    if (m_pIndicatorBar && m_pIndicatorBar->GetSafeHwnd() && ::GetParent(m_pIndicatorBar->GetSafeHwnd()) != hHost)
        m_pIndicatorBar->Rehome(pHost, ppSkin[0], ppSkin[1], ppSkin[2]);
}

CPoint CDlgKetrel::ShiftIntoWorkArea(const CRect& rcWindow, const CRect& rcWork)
{
    CPoint shift(0, 0);
    if (rcWindow.right > rcWork.right)
        shift.x = rcWork.right - rcWindow.right;
    if (rcWindow.left < rcWork.left)
        shift.x = rcWork.left - rcWindow.left;
    if (rcWindow.bottom > rcWork.bottom)
        shift.y = rcWork.bottom - rcWindow.bottom;
    if (rcWindow.top < rcWork.top)
        shift.y = rcWork.top - rcWindow.top;
    return shift;
}

void CDlgKetrel::PlaceWindowLike(CWnd* pTarget, CWnd* pSource)
{
    // With "Compact View" each window keeps a place of its own.
    if (g_pAppData && !g_pAppData->m_prefs.m_user.m_nCompactView && pTarget && pSource) {
        CRect rcSource;
        pSource->GetWindowRect(&rcSource);
        pTarget->SetWindowPos(NULL, rcSource.left, rcSource.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcWork, rcTarget;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
        pTarget->GetWindowRect(&rcTarget);
        CPoint shift = ShiftIntoWorkArea(rcTarget, rcWork);
        pTarget->SetWindowPos(NULL, rcTarget.left + shift.x, rcTarget.top + shift.y, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SaveWindowPositions();
}

void CDlgKetrel::SaveWindowPositions()
{
    if (!g_pAppData)
        return;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    CRect rc;
    if (GetSafeHwnd()) {
        GetWindowRect(&rc);
        global.m_nXCoord = rc.left;
        global.m_nYCoord = rc.top;
    }
    if (m_pCompact && m_pCompact->GetSafeHwnd()) {
        m_pCompact->GetWindowRect(&rc);
        global.m_nXCoordComp = rc.left;
        global.m_nYCoordComp = rc.top;
    }
}

void CDlgKetrel::CloseCallLogDlg()
{
    CloseWindow(m_pCallLogDlg);
}

void CDlgKetrel::CloseDebugToolDlg()
{
    CDlgDebugTool* pDlg = m_pDebugToolDlg;
    if (!pDlg)
        return;
    // A debug session under way ends first.
    if (pDlg->GetSafeHwnd())
        pDlg->ToggleLogging();
    // No writer may find the window once it starts to go.
    DebugCaptureRing::Instance().SetWindow(m_pDebugToolDlg, NULL);
    CloseWindow(pDlg);
}

BOOL CDlgKetrel::OpenDebugToolDlg(BOOL bShow)
{
    if (!m_pDebugToolDlg) {
        CDlgDebugTool* pDlg = new (std::nothrow) CDlgDebugTool;
        if (!pDlg)
            return FALSE;
        if (!pDlg->Create(CDlgDebugTool::IDD, GetDesktopWindow())) {
            delete pDlg;
            return FALSE;
        }
        DebugCaptureRing::Instance().SetWindow(m_pDebugToolDlg, pDlg);
    }
    if (bShow) {
        m_pDebugToolDlg->ShowWindow(SW_SHOW);
        m_pDebugToolDlg->SetActiveWindow();
        m_pDebugToolDlg->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    return TRUE;
}

LRESULT CDlgKetrel::OnCloseDebugTool(WPARAM, LPARAM)
{
    CloseDebugToolDlg();
    return 0;
}

void CDlgKetrel::CloseSmsManagerDlg()
{
    CloseWindow(m_pSmsManagerDlg);
}

void CDlgKetrel::ClosePhoneBookDlg()
{
    // One made hidden for a caller-name lookup goes too.
    if (!m_pPhoneBookDlg)
        m_pPhoneBookDlg = CDlgPhonebook::GetInstance();
    CloseWindow(m_pPhoneBookDlg);
}

void CDlgKetrel::CloseSpeedDialDlg()
{
    CloseWindow(m_pSpeedDialDlg);
}

void CDlgKetrel::CloseProtoStatsDlg()
{
    // The polling thread is waited for before its window goes.
    CloseWindow(m_pProtoStatsDlg, [](CDlgProtoStats& dlg) { dlg.StopPollThread(); });
}

LRESULT CDlgKetrel::OnCloseProtoStats(WPARAM, LPARAM)
{
    CloseProtoStatsDlg();
    return 0;
}

void CDlgKetrel::CloseUpdateDownloadDlg()
{
    CloseWindow(m_pUpdateDlDlg);
}

void CDlgKetrel::CloseCompactWnd()
{
    // The strip and the panel are the main window's: they leave a compact
    // window that goes.
    if (m_pCompact && m_pCompact->GetSafeHwnd() && m_nViewMode == kViewCompact) {
        MovePanelsTo(this, m_pSkinBitmaps);
        m_nViewMode = kViewFull;
    }
    CloseWindow(m_pCompact);
}

void CDlgKetrel::DestroyCommandWindows()
{
    CloseCallLogDlg();
    CloseProtoStatsDlg();
    CloseUpdateDownloadDlg();
    CloseSpeedDialDlg();
    CloseWindow(m_pGpsDlg);
    if (m_pExtIo)
        m_pExtIo->CloseViews();
    CloseWindow(m_pDevDebugDlg);
    CloseWindow(m_pFwUpdateDlg);
    CloseSmsManagerDlg();
    ClosePhoneBookDlg();
    CloseDebugToolDlg();
}

void CDlgKetrel::CloseModelessDialogs()
{
    PostCancel(m_pCodePromptDlg);
    if (m_pConnMgrDlg && m_pConnMgrDlg->GetSafeHwnd())
        m_pConnMgrDlg->PostMessage(kCloseRequest, 0, 0);
    PostCancel(m_pPrefDlg);
    m_pPrefDlg = NULL;
    PostCancel(m_pProvisionDlg);
    PostCancel(m_pUpdateResultDlg);
    PostCancel(m_pUpdateMenuDlg);
    PostCancel(m_pBinUpgradeDlg);
    PostCancel(m_pEriUpgradeDlg);
    PostCancel(m_pModemConfigDlg);
    PostCancel(m_pAboutDlg);
    // The GPS settings end as if confirmed; the GPS view, kept modeless,
    // goes with its object rather than being forgotten while it lives.
    if (m_pGpsSettingsDlg && m_pGpsSettingsDlg->GetSafeHwnd())
        m_pGpsSettingsDlg->PostMessage(WM_COMMAND, IDOK, 0);
    m_pGpsSettingsDlg = NULL;
    CloseWindow(m_pGpsDlg);
    PostCancel(m_pFwUpdateDlg);
    // A running loopback test stops with the program.
    if (m_pLoopbackDlg)
        m_pLoopbackDlg->StopTest();
}

namespace {

// The Connection Manager's Connect button says and allows what the data
// pane's does: with a call up it ends the call rather than starting one.
class CPaneConnMgrDlgHost : public CConnMgrDlgHost {
public:
    explicit CPaneConnMgrDlgHost(CDataPane* pPane) : m_pPane(pPane) {}

    CString GetConnectText() override
    {
        CWnd* pConnect = Connect();
        if (!pConnect)
            return CConnMgrDlgHost::GetConnectText();
        CString strText;
        pConnect->GetWindowText(strText);
        return strText;
    }
    BOOL IsConnectEnabled() override
    {
        CWnd* pConnect = Connect();
        return pConnect ? pConnect->IsWindowEnabled() : CConnMgrDlgHost::IsConnectEnabled();
    }
    int GetDataCallState() override
    {
        return m_pPane && m_pPane->GetSafeHwnd() ? m_pPane->GetState() : CConnMgrDlgHost::GetDataCallState();
    }
    // A connection's properties may change the active Mobile IP profile:
    // the data pane's list shows the one really active.
    void FillMipProfiles() override
    {
        if (m_pPane && m_pPane->GetSafeHwnd())
            m_pPane->FillMipProfiles();
    }

private:
    CWnd* Connect() const { return m_pPane && m_pPane->GetSafeHwnd() ? m_pPane->GetDlgItem(IDC_DATA_CONNECT) : NULL; }
    CDataPane* m_pPane;
};

}  // namespace

void CDlgKetrel::OpenConnectionManager()
{
    CAutoConnectHold hold(m_pConnMgr);
    CPaneConnMgrDlgHost host(GetDataPane());
    CDlgConnMgr dlg(this, &host);
    m_pConnMgrDlg = &dlg;
    INT_PTR nResult = dlg.DoModal();
    m_pConnMgrDlg = NULL;
    RefillConnectionList();
    SetPaneMode(kPaneData);
    HWND hList = FindPaneControl(IDC_DATA_CONNECTION);
    if (nResult != IDOK || !hList || !::IsWindowEnabled(hList))
        return;
    // The data pane follows the new selection as if the user had made it.
    ::SendMessageA(hList, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)dlg.m_strSelectedName);
    ::SendMessageA(::GetParent(hList), WM_COMMAND, MAKEWPARAM(IDC_DATA_CONNECTION, CBN_SELCHANGE), (LPARAM)hList);
}

void CDlgKetrel::SaveWindowName(CString strTitle)
{
    HKEY hKey;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kWindowNameKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return;
    ::RegSetValueExA(hKey, kWindowNameValue, 0, REG_SZ, (const BYTE*)(LPCSTR)strTitle,
                     (DWORD)strTitle.GetLength() + 1);
    ::RegCloseKey(hKey);
}

LRESULT CDlgKetrel::OnQueryEndSession(WPARAM)
{
    LOG("WPROC: QUERYENDSESSION", MEDIUM);
    // The connection manager asks on every tick while it ends the calls:
    // a question the exit steps put to the user is asked once at a time.
    static bool s_bAsking = false;
    if (s_bAsking)
        return 0;
    if (!m_bExitDone) {
        s_bAsking = true;
        bool bExit = DoExit(FALSE) != FALSE;
        s_bAsking = false;
        if (!bExit)
            return 0;
        m_bExitDone = true;
    }
    if (g_pAppData) {
        g_pAppData->Cleanup();
        // Only what changed is written: a store whose file did not load
        // keeps that file as it is.
        if (g_pAppData->m_bSaveAtExit && g_pAppData->m_bFilesLoaded) {
            for (CSMSBox* pStore : {g_pAppData->m_pInbox, g_pAppData->m_pOutbox})
                if (pStore && pStore->m_bDirty)
                    pStore->Save();
        }
    }
    ::PostQuitMessage(kQuitCode);
    Default();
    return 1;
}
