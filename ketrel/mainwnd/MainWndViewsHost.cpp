// See MainWndViewsHost.h.
#include "MainWndViewsHost.h"

#include <string.h>

#include "DlgKetrel.h"
#include "maintenance/DlgDevDebug.h"
#include "maintenance/DlgFwUpdate.h"
#include "maintenance/DlgGps.h"
#include "maintenance/DlgGpsSettings.h"
#include "maintenance/QEExtIo.h"

// Turns the pump's raw DWORD blocks into typed records and gives them to the views that are open
// at that moment. A GPS window counts as open only if its object exists and has a window handle,
// since the object can be there without one. One position record serves both GPS windows. Debug
// text and firmware codes go to static methods, so they need no window pointer from here.
void CMainWndViewsHost::UpdatePosition(const DWORD* pPosition)
{
    GpsPositionRecord record;
    memcpy(&record, pPosition, sizeof record);
    if (m_pDlg->m_pGpsDlg && m_pDlg->m_pGpsDlg->GetSafeHwnd())
        m_pDlg->m_pGpsDlg->UpdatePosition(record);
    if (m_pDlg->m_pGpsSettingsDlg && m_pDlg->m_pGpsSettingsDlg->GetSafeHwnd())
        m_pDlg->m_pGpsSettingsDlg->ShowProtocol(record);
}

void CMainWndViewsHost::UpdateGpsSettings(const DWORD* pSettings)
{
    GpsTextRecord record;
    // Copies the full size of the record, so pSettings must point to at least that many bytes.
    memcpy(&record, pSettings, sizeof record);
    if (m_pDlg->m_pGpsSettingsDlg && m_pDlg->m_pGpsSettingsDlg->GetSafeHwnd())
        m_pDlg->m_pGpsSettingsDlg->UpdateSettings(record);
}

void CMainWndViewsHost::OnDigitalStatus(const DWORD* pStatus)
{
    // The raw block is passed on without a copy, and is dropped when no external I/O object
    // exists.
    if (m_pDlg->m_pExtIo)
        m_pDlg->m_pExtIo->OnDigitalStatus(pStatus);
}

void CMainWndViewsHost::OnAnalogStatus(const DWORD* pStatus)
{
    if (m_pDlg->m_pExtIo)
        m_pDlg->m_pExtIo->OnAnalogStatus(pStatus);
}

void CMainWndViewsHost::OnDebugText(LPCSTR lpszText, int nLength)
{
    CDlgDevDebug::QueueDebugText(lpszText, nLength);
}

// Only the second word is used; the first is left unnamed because nothing here reads it.
void CMainWndViewsHost::OnFwUpdateInfo(DWORD, DWORD dwWord8)
{
    CDlgFwUpdate::ShowFwUpdateInfo(dwWord8);
}
