// The Options dialog's link to the main window; see PrefMainWindowLink.h.
#include "PrefMainWindowLink.h"
#include "maintenance/VIFMgr.h"

#include "DlgKetrel.h"
#include "IndicatorBar.h"
#include "app/AppData.h"
#include "messaging/DlgPhonebook.h"
#include "session/ObjConnMgr.h"

namespace {

const DWORD kAutoAnswerIndicator = 0x01;
const DWORD kSoundOffIndicator = 0x20;

}  // namespace

// Empty unless set from outside, and then SetTimeFromNetwork goes to the main window.
std::function<void()> CPrefMainWindowLink::s_clockSeam;

BOOL CPrefMainWindowLink::IsCallActive()
{
    return m_dlg.m_pConnMgr && m_dlg.m_pConnMgr->IsCallActive();
}

// TRUE means only that the request was queued, not that the synchronisation ran; FALSE means the
// phone book has no window to take it.
BOOL CPrefMainWindowLink::PostOutlookSync()
{
    CDlgPhonebook* pBook = m_dlg.m_pPhoneBookDlg;
    if (!pBook || !pBook->GetSafeHwnd())
        return FALSE;
    pBook->PostMessage(UM_PHONEBOOK_SYNC_OUTLOOK, 0, 0);
    return TRUE;
}

void CPrefMainWindowLink::SetTimeFromNetwork()
{
    if (s_clockSeam)
        s_clockSeam();
    else
        m_dlg.SetTimeFromNetwork();
}

// Both indicators are set on each call, so an option switched off also clears its indicator.
void CPrefMainWindowLink::SetApplyIndicators(BOOL bAutoAnswer, BOOL bIncomingSoundOff)
{
    m_dlg.SetIndicator(kAutoAnswerIndicator, bAutoAnswer);
    m_dlg.SetIndicator(kSoundOffIndicator, bIncomingSoundOff);
}

void CPrefMainWindowLink::RefreshAfterApply()
{
    m_dlg.RepaintStatus();
    m_dlg.ApplyTopMost();
}

void CPrefMainWindowLink::ResetConnState()
{
    if (m_dlg.m_pConnMgr)
        m_dlg.m_pConnMgr->SetConnState(0, -1, NULL);
}

void CPrefMainWindowLink::SetContinuousDtmf(BOOL bContinuous)
{
    // Every nonzero BOOL is stored as 1.
    if (m_dlg.m_pConnMgr)
        m_dlg.m_pConnMgr->m_bDtmfMode = bContinuous ? 1 : 0;
}

// Both stored counts are cleared even when there is no indicator bar to update. g_pAppData must
// exist by the time this is called.
void CPrefMainWindowLink::VoiceMailCleared()
{
    g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting = 0;
    g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting2 = 0;
    if (m_dlg.m_pIndicatorBar)
        m_dlg.m_pIndicatorBar->UpdateVoiceMail(0);
}

// Needs g_pAppData and its m_vifMgr; the main window is passed along with the request.
void CPrefMainWindowLink::StartUpdateCheck()
{
    g_pAppData->m_vifMgr->StartCheck(&m_dlg, 1);
}

bool CPrefMainWindowLink::LockPhone()
{
    return m_dlg.LockPhone();
}
