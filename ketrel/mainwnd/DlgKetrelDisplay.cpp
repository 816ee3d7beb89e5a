// The main window's side of the status display, the indicator strip, the
// signal panel, the tray icon and the compact window: making them, and the
// operations through which the notification pump and the connection
// manager reach them. Each one does nothing while its window is missing.
#include "DlgKetrel.h"

#include "DlgCompact.h"
#include "IndicatorBar.h"
#include "SignalPanel.h"
#include "SkinPiece.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "resource.h"

namespace {

template <class T>
void DeleteWnd(T*& pWnd)
{
    delete pWnd;
    pWnd = NULL;
}

}  // namespace

void CDlgKetrel::CreateDisplayWindows()
{
    // A hidden window is work for nothing until the user first asks for
    // the compact view: the object takes the context menu now, the window
    // comes with the first showing.
    if (!m_pCompact)
        m_pCompact = new CDlgCompact;
    m_pStatusDisplay = new CStatusDisplay(m_pSkinBitmaps[0], ControlClientRect(this, IDC_PH_STATUS));
    m_pStatusDisplay->CreateAt(this, IDC_STATUS_DISPLAY);
    m_pIndicatorBar = new CIndicatorBar(m_pSkinBitmaps[0], m_pSkinBitmaps[1], m_pSkinBitmaps[2],
                                        ControlClientRect(this, IDC_PH_INDICATORS));
    if (m_pIndicatorBar->CreateAt(this, IDC_INDICATOR_BAR))
        m_pIndicatorBar->CreateIndicators();
    m_pSignalPanel = new CSignalPanel(this, m_pSkinBitmaps[0], ControlClientRect(this, IDC_PH_SIGNAL));
    m_pSignalPanel->CreateAt(this);
}

bool CDlgKetrel::MakeCompactWindow()
{
    if (!m_pCompact)
        return false;
    if (m_pCompact->GetSafeHwnd())
        return true;
    // The exit has closed what the window would stand on.
    if (IsShuttingDown())
        return false;
    if (!m_pCompact->Create(CDlgCompact::IDD, GetDesktopWindow()))
        return false;
    m_pCompact->ShowWindow(SW_HIDE);
    ApplyTopMostTo(m_pCompact);
    return true;
}

void CDlgKetrel::DeleteDisplayWindows()
{
    DeleteWnd(m_pIndicatorBar);
    DeleteWnd(m_pSignalPanel);
    DeleteWnd(m_pStatusDisplay);
    DeleteWnd(m_pCompact);
}

void CDlgKetrel::UpdateRssi()
{
    if (m_pSignalPanel)
        m_pSignalPanel->UpdateRssi();
}

void CDlgKetrel::UpdateRoaming()
{
    if (m_pSignalPanel)
        m_pSignalPanel->UpdateRoaming();
}

void CDlgKetrel::Update1xIndicator()
{
    if (m_pSignalPanel)
        m_pSignalPanel->Update1xIndicator();
}

void CDlgKetrel::RepaintStatus()
{
    if (!m_pStatusDisplay)
        return;
    m_pStatusDisplay->RequestRepaint();
    m_pStatusDisplay->PostMessage(UM_STATECHANGED, 0, 0);
}

void CDlgKetrel::SetIndicator(DWORD dwMask, BOOL bOn)
{
    if (m_pIndicatorBar)
        m_pIndicatorBar->SetIndicator((WORD)dwMask, bOn ? 1 : 0);
}

void CDlgKetrel::UpdateCompression()
{
    if (m_pIndicatorBar)
        m_pIndicatorBar->UpdateCompression();
}

void CDlgKetrel::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration, int nKind)
{
    if (m_pStatusDisplay)
        m_pStatusDisplay->ShowTimedMessage(lpszText, nMode, nKind,
                                           g_pAppData ? g_pAppData->m_pFontSansBold : NULL, (int)dwDuration, 0, 0);
}

void CDlgKetrel::ClearTimedMessage(BOOL bForced)
{
    if (m_pStatusDisplay)
        m_pStatusDisplay->ClearTimedMessage(bForced ? 1 : 0);
}

HWND CDlgKetrel::GetStatusDisplayWnd()
{
    return m_pStatusDisplay ? m_pStatusDisplay->GetSafeHwnd() : NULL;
}

void CDlgKetrel::ShowSignalPanel(bool bShow)
{
    if (m_pSignalPanel && m_pSignalPanel->GetSafeHwnd())
        m_pSignalPanel->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgKetrel::ShowIndicatorBar(bool bShow)
{
    if (m_pIndicatorBar && m_pIndicatorBar->GetSafeHwnd())
        m_pIndicatorBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgKetrel::ShowIndicators(BOOL bShow)
{
    if (m_pIndicatorBar)
        m_pIndicatorBar->ShowIndicators(bShow != FALSE);
}

void CDlgKetrel::SetIdleText(LPCSTR lpszText)
{
    if (m_pStatusDisplay)
        m_pStatusDisplay->SetIdleText(lpszText ? lpszText : "");
}

void CDlgKetrel::LoadTrayIcons()
{
    m_trayIcons.LoadTrayIcons();
}

void CDlgKetrel::UpdateTray()
{
    m_trayIcons.UpdateTray();
}

void CDlgKetrel::RemoveTrayIcon()
{
    // The icon goes into the tray only once its icons are loaded; before
    // that there is nothing to remove, and the shell stays unloaded.
    if (m_trayIcons.IsLoaded())
        m_trayIcons.TrayNotify(NIM_DELETE, m_hIcon, CString());
}
