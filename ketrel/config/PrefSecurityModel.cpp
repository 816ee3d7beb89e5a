// The Security page's decisions; see PrefSecurityModel.h.
#include "PrefSecurityModel.h"

#include "VyxCdma1x.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Keeps the auto-lock mode in the modem and the update check in the preferences, with one page
// over both. Init reads the mode and selects it, Fill replaces that selection only from defaults,
// and Save writes back what is marked. Changing the lock code stands apart: it goes to the modem
// at once and sets no changed bit.
const int kLogMedium = 1;
const int kLogError = 3;
const char kLogSource[] = "PPPrefSecurity";

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// Wipes a code's characters before the text goes.
void Wipe(CString& str)
{
    if (!str.IsEmpty()) {
        // Emptying the string alone would release the buffer with the digits still in it, and a
        // plain memset could be optimised away.
        SecureZeroMemory(str.GetBuffer(0), str.GetLength());
        str.ReleaseBuffer(0);
    }
    str.Empty();
}

}  // namespace

void CPrefSecurityModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_bShowUpdateCheck = flags.bUpdateCheck;
    m_bReload = TRUE;
    LoadAutoLock(dwTimeout);
}

void CPrefSecurityModel::LoadAutoLock(DWORD dwTimeout)
{
    if (m_bReload) {
        WORD wMode = 0;
        if (VyxGetAutoLock(&wMode, dwTimeout) == 0) {
            // Cleared only on success, so after a failed read the next call asks the modem again.
            m_bReload = FALSE;
            m_nCurrentMode = wMode;
        } else {
            m_nCurrentMode = -1;
            CUtility::LogMessage("Get AutoLock failed!", kLogSource, kLogError, __LINE__);
        }
    }
    // -1 means nothing selected; a mode of 2 from the modem ends up there.
    m_nLockSel = m_nCurrentMode >= 0 && m_nCurrentMode <= 1 ? m_nCurrentMode : -1;
}

void CPrefSecurityModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD)
{
    m_bUpdateCheck = prefs.m_nAutoUpdateCheck != 0;
    if (bFromDefaults)
        m_nLockSel = prefs.m_nLockMode >= 0 && prefs.m_nLockMode <= 1 ? prefs.m_nLockMode : -1;
}

BOOL CPrefSecurityModel::Save(UserPrefs& prefs, PrefApplyContext& context)
{
    BOOL bFail = FALSE;
    // A restored page is marked even with nothing selected, and -1 cast to WORD would send 65535.
    if (IsMarked(kLockMode) && m_nLockSel >= 0) {
        VYX_RCODE rc = VyxSetAutoLock((WORD)m_nLockSel, 3 * context.dwTimeout);
        if (rc != 0) {
            bFail = TRUE;
            CUtility::LogMessage("Set AutoLock failed(%i)!", kLogSource, kLogError, __LINE__, (int)rc);
        }
    }
    if (IsMarked(kUpdateCheck))
        prefs.m_nAutoUpdateCheck = m_bUpdateCheck ? 1 : 0;
    m_dwChanged = 0;
    return !bFail;
}

void CPrefSecurityModel::ChangeLockCode(IPrefUi& ui, DWORD dwTimeout)
{
    CString strOld, strNew, strAgain;
    // The first Cancel stops the chain, so later prompts do not appear and the modem is not
    // called.
    BOOL bAsked = ui.PromptCode(IDS_PREF_AUTHENTICATION, IDS_PREF_LOCK_OLD, TRUE, TRUE, 4, strOld) &&
                  ui.PromptCode(IDS_PREF_AUTHENTICATION, IDS_PREF_LOCK_NEW, TRUE, TRUE, 4, strNew) &&
                  ui.PromptCode(IDS_PREF_AUTHENTICATION, IDS_PREF_LOCK_AGAIN, TRUE, TRUE, 4, strAgain);
    if (bAsked) {
        if (strNew != strAgain) {
            ui.Inform(Text(IDS_PREF_LOCK_MISMATCH));
        } else {
            WORD wStatus = 0;
            VYX_RCODE rc = VyxChangeLockPIN(strOld, strNew, &wStatus, 3 * dwTimeout);
            CUtility::LogMessage("Set Lockcode (%i)", kLogSource, kLogMedium, __LINE__, (int)wStatus);
            // Success needs both a zero return code and a status of 1; either one alone is told as
            // a failure.
            ui.Inform(Text(rc == 0 && wStatus == 1 ? IDS_PREF_LOCK_SET : IDS_PREF_LOCK_FAILED));
        }
    }
    // Reached on every path, since a Cancel at the second or third prompt leaves codes already
    // typed.
    Wipe(strOld);
    Wipe(strNew);
    Wipe(strAgain);
}
