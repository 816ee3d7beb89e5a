// See MainWndConnHost.h.
#include "MainWndConnHost.h"
#include "messaging/LogList.h"

#include "DlgKetrel.h"
#include "PaneHost.h"
#include "StatusMessageBoard.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "config/DlgMIPPassword.h"
#include "config/MipPasswordStep.h"
#include "config/QeYmrHelper.h"
#include "session/ObjConnMgr.h"

// Passes the connection manager's requests on to the main window, its data and voice panes, its
// provisioning helper and a few application-wide objects. m_pDlg is borrowed and used untested, so
// the main window has to outlive this object. Panes, application data, the utility object and the
// connection manager may be absent; a call that needs one then does nothing or answers a fallback.
// Asking for the Mobile IP password runs the other way too: the step started here calls back into
// a small prompt object that opens the dialogs.
void CMainWndConnHost::UpdateMenus()
{
    m_pDlg->UpdateMenus();
}

void CMainWndConnHost::ResetHeartbeat()
{
    m_pDlg->ResetHeartbeat();
}

void CMainWndConnHost::ShowScratchPad(int nFlag)
{
    m_pDlg->ShowScratchPad(nFlag != 0);
}

void CMainWndConnHost::SetViewMode(int nMode)
{
    m_pDlg->SetViewMode(nMode);
}

void CMainWndConnHost::SetSwitchFlag(BOOL bSet)
{
    m_bSwitchFlag = bSet != FALSE;
    m_pDlg->UpdateMenus();
}

HWND CMainWndConnHost::GetStatusDisplayWnd()
{
    return m_pDlg->GetStatusDisplayWnd();
}

void CMainWndConnHost::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    m_pDlg->ShowTimedMessage(lpszText, nMode, dwDuration);
}

// Takes the same path as ShowTimedMessage; the added KindLarge argument is the sole difference, so
// a change to timing or mode handling in the main window affects both.
void CMainWndConnHost::ShowLargeMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    m_pDlg->ShowTimedMessage(lpszText, nMode, dwDuration, CStatusMessageBoard::KindLarge);
}

void CMainWndConnHost::ClearTimedMessage(BOOL bForced)
{
    m_pDlg->ClearTimedMessage(bForced);
}

void CMainWndConnHost::UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag)
{
    // Without a data pane the new button state is dropped, not kept for a pane made later.
    if (CDataPane* pPane = m_pDlg->GetDataPane())
        pPane->UpdateState(nButton, bEnable, bFlag);
}

// The manager names the entry it dials: the list shows it, and the pane
// follows the choice.
void CMainWndConnHost::FillConnectionList(LPCSTR lpszSelect)
{
    CDataPane* pPane = m_pDlg->GetDataPane();
    if (!pPane || !pPane->ConnectionList())
        return;
    CString strShown;
    pPane->ConnectionList()->GetWindowText(strShown);
    // The comparison is case-sensitive: with "Office" shown, "office" counts as a different entry
    // and is selected. lpszSelect has to be a real string, not null.
    if (strShown != lpszSelect)
        pPane->SelectConnection(lpszSelect);
    // Runs even when the list already showed the entry, so the pane follows the manager's choice
    // in both cases.
    pPane->OnConnectionSelected();
}

// The caller gets a reference and can write through it. Without a pane host it refers to a spare
// byte in this object, so the write still has a valid target, but nothing here copies that byte
// into a pane host made later. Don't hold the reference while the pane host may go away.
BYTE& CMainWndConnHost::DataPaneAutoFlag()
{
    return m_pDlg->m_pPaneHost ? m_pDlg->m_pPaneHost->m_bAutoFlag : m_bNoAutoFlag;
}

// Works like DataPaneAutoFlag but with a spare byte of its own, so the two flags stay apart while
// there is no pane host.
BYTE& CMainWndConnHost::DataPaneSecondFlag()
{
    return m_pDlg->m_pPaneHost ? m_pDlg->m_pPaneHost->m_bSecondFlag : m_bNoSecondFlag;
}

void CMainWndConnHost::SetPaneMode(int nMode)
{
    if (m_pDlg->m_pPaneHost)
        m_pDlg->m_pPaneHost->SetMode(nMode);
}

void CMainWndConnHost::EnableConnect(BOOL bEnable)
{
    if (CDataPane* pPane = m_pDlg->GetDataPane())
        pPane->EnableConnect(bEnable);
}

// Digits that link dialling sends are only shown, never keyed again.
void CMainWndConnHost::ShowVoiceKey(char ch)
{
    if (m_pDlg->m_pPaneHost)
        m_pDlg->m_pPaneHost->VoicePane().OnKey(ch, ch, true, false);
}

void CMainWndConnHost::SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry)
{
    // The global is read once into a local, so the pointer tested is also the one called.
    if (CUtility* pUtility = g_pUtility)
        pUtility->SetCompressionActive(bActive, nKind, lpszEntry);
}

void CMainWndConnHost::AddCallLogEntry(const CallLogRecord& record)
{
    // Without application data the record is dropped. The test doesn't cover m_callLog, which has
    // to exist whenever the application data does.
    if (g_pAppData)
        g_pAppData->m_callLog->AddCallLogEntry(record);
}

// The boxes are the main window's: its caption, owner and auto-connect hold.
void CMainWndConnHost::ShowCallMessage(LPCSTR lpszText, BYTE, int)
{
    // The bring-forward byte and the pane mode of the interface have no effect here.
    m_pDlg->ShowMessageBox(lpszText, "", MB_OK | MB_ICONEXCLAMATION);
}

void CMainWndConnHost::ShowMessageBox(LPCSTR lpszText)
{
    m_pDlg->ShowMessageBox(lpszText, "", MB_OK);
}

void CMainWndConnHost::PostConnectError(LPCSTR lpszText, UINT nIconFlags)
{
    m_pDlg->PostConnectError(lpszText, nIconFlags);
}

void CMainWndConnHost::QueryEndSession()
{
    // Posted, so the caller's work returns before the main window handles the request.
    m_pDlg->PostMessage(UM_QUERYENDSESSION, 0, 0);
}

void CMainWndConnHost::DisplayMIPError()
{
    // The request comes back to the connection manager through the global pointer; with no manager
    // nothing is shown.
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->DisplayMIPError();
}

void CMainWndConnHost::CloseModelessDialogs()
{
    m_pDlg->CloseModelessDialogs();
}

void CMainWndConnHost::UpdateCompression()
{
    m_pDlg->UpdateCompression();
}

void CMainWndConnHost::UpdateMipList()
{
    m_pDlg->UpdateMipList();
}

void CMainWndConnHost::ClearYmrCredentials()
{
    CQeYmrHelper helper;
    helper.ClearCredentials();
}

namespace {

// The prompts of a Mobile IP call, owned by the main window.
class CMainWndMipPrompts : public IMipPasswordPrompts {
public:
    // Borrows the main window. The object lives on the stack of AskMobileIpPassword and is gone
    // when the password step returns.
    explicit CMainWndMipPrompts(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}
    BOOL AskPassword() override
    {
        CDlgMIPPassword dialog(m_pDlg);
        // DoModal holds the step until the dialog closes. Cancel counts as FALSE, and so does a
        // dialog that could not be created, since DoModal then returns something other than IDOK.
        return dialog.DoModal() == IDOK;
    }
    int PromptCredentials() override
    {
        CQeYmrHelper helper;
        return helper.PromptCredentials(0, 0);
    }
    void RefreshMipList() override { m_pDlg->UpdateMipList(); }

private:
    CDlgKetrel* m_pDlg;
};

}  // namespace

// Copies the settings the step needs into a plain state record and leaves the decision to
// RunMipPasswordStep. With no application data or no connection manager it answers FALSE before
// any prompt can open.
BOOL CMainWndConnHost::AskMobileIpPassword(BOOL bAutoConnected)
{
    if (!g_pAppData || !m_pDlg->m_pConnMgr)
        return FALSE;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    MipPasswordStepState state;
    state.bRemoteAccess = pri.m_bRemoteAccess;
    // The mode is asked for only while remote access is on; otherwise the step sees 0, whatever
    // mode is still configured.
    state.nYmrMode = pri.m_bRemoteAccess ? g_pAppData->m_Ymr.GetYmrMode() : 0;
    state.bDmu = pri.m_bDmu;
    state.bAutoConnected = bAutoConnected;
    state.dwTimeout = g_pAppData->m_nApiTimeout;
    CMainWndMipPrompts prompts(m_pDlg);
    // m_datMIP is dereferenced here, so it must be set. The state and prompts are locals: the step
    // must not keep references to them after it returns.
    return RunMipPasswordStep(state, *g_pAppData->m_datMIP, m_pDlg->m_pConnMgr->m_cachedPwd, prompts);
}

// Menus and connect controls wait until the vehicle modem's call is up.
void CMainWndConnHost::SetZjConnecting()
{
    // Set before UpdateMenus so that the update can already see it. Nothing in this class clears
    // the flag again.
    m_pDlg->m_bMenusDisabled = true;
    m_pDlg->UpdateMenus();
}

// Unlike the overload with text alone, this one returns the main window's answer, so it suits
// questions with several buttons. A null caption becomes an empty string.
int CMainWndConnHost::ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return m_pDlg->ShowMessageBox(lpszText, lpszCaption ? lpszCaption : "", nType);
}

HWND CMainWndConnHost::GetMainWnd()
{
    // Gives NULL while the window is not yet created or already destroyed, so callers have to
    // allow for that.
    return m_pDlg->GetSafeHwnd();
}

void CMainWndConnHost::RepairConnectoids()
{
    m_pDlg->RepairConnectoids();
}

void CMainWndConnHost::CloseModemSession()
{
    m_pDlg->CloseModemSession();
}

BOOL CMainWndConnHost::IsUpdateDownloadOpen()
{
    // Tells whether the main window holds a download dialog object, not whether that dialog is
    // visible.
    return m_pDlg->m_pUpdateDlDlg != NULL;
}

void CMainWndConnHost::StartUpdateCheck()
{
    m_pDlg->StartUpdateCheck();
}

BOOL CMainWndConnHost::IsIotaSessionActive()
{
    return m_pDlg->m_IOTAHelper.IsSessionActive();
}

BOOL CMainWndConnHost::IsIotaCallPending()
{
    return m_pDlg->m_IOTAHelper.IsCallPending();
}

BOOL CMainWndConnHost::IsIotaPending()
{
    return m_pDlg->m_IOTAHelper.IsIOTAPending();
}

void CMainWndConnHost::SetIotaSessionEnded()
{
    m_pDlg->m_IOTAHelper.SetIOTASessionEnded();
}

void CMainWndConnHost::IotaTick()
{
    m_pDlg->m_IOTAHelper.IotaTick();
}

BOOL CMainWndConnHost::IsIotaDataCallBusy()
{
    return m_pDlg->m_IOTAHelper.IsDataCallBusy();
}

void CMainWndConnHost::DeferVoiceCall(LPCSTR lpszNumber, LPCSTR lpszName)
{
    m_pDlg->m_IOTAHelper.DeferVoiceCall(lpszNumber, lpszName);
}

void CMainWndConnHost::TerminateIota()
{
    m_pDlg->m_IOTAHelper.TerminateIOTA();
}

void CMainWndConnHost::SetIotaWaitForCallInit()
{
    m_pDlg->m_IOTAHelper.SetWaitForCallInit();
}

BOOL CMainWndConnHost::CheckIotaProfile()
{
    return m_pDlg->m_IOTAHelper.CheckIOTAProfile();
}

void CMainWndConnHost::DeferIotaDataCall(LPCSTR lpszEntry, LPCSTR lpszNumber)
{
    m_pDlg->m_IOTAHelper.DeferDataCall(lpszEntry, lpszNumber);
}

// The connection manager's own launch: a session from the menu's side.
void CMainWndConnHost::LaunchIota()
{
    // The two flags are the reverse of those CMainWndDataHost::LaunchIOTA passes, and the result
    // is dropped because the interface returns nothing.
    m_pDlg->m_IOTAHelper.LaunchIOTA(CString(), true, false);
}

void CMainWndConnHost::SetIotaSessionConnected()
{
    m_pDlg->m_IOTAHelper.SetIOTASessionConnected();
}

void CMainWndConnHost::RestoreIotaActiveProfile()
{
    m_pDlg->m_IOTAHelper.RestoreActiveProfile();
}
