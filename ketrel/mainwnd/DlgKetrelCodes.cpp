// The hidden codes: Ctrl+D asks for one; a service code opens the Mobile
// IP factory-defaults menu, switches SMS debugging on or leads to the
// remote-access account dialogs, and any other entry may be a debug code.
// The codes are settings (CServiceCodes) and never reach the log.
#include "DlgKetrel.h"

#include "AutoConnectHold.h"
#include "config/DlgCodePrompt.h"
#include "ServiceCodes.h"
#include "SkinMenuButton.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "config/QeYmrHelper.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

namespace {

const int kLogLow = 0;
const int kLogMedium = 1;
const int kCodeLength = 20;
// The service programming code: six digits.
const int kMslLength = 6;
const int kAdvancedButton = 3;

}  // namespace

void CDlgKetrel::PromptServiceCode()
{
    CAutoConnectHold hold(m_pConnMgr);
    CDlgCodePrompt prompt;
    if (RunCodePrompt(prompt, IDS_ADVANCED_PASSWORD_PROMPT, kCodeLength, FALSE) != IDOK)
        return;
    CString entry = prompt.m_strCode;
    entry.MakeLower();
    switch (CServiceCodes::ServiceCode(entry)) {
    case CServiceCodes::CodeFactoryDefaults: {
        CMenu menu;
        if (!menu.LoadMenu(IDR_SERVICE_MENU))
            return;
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        if (CMenu* pPopup = menu.GetSubMenu(0))
            pPopup->TrackPopupMenu(0, rcWindow.left, rcWindow.top, this);
        menu.DestroyMenu();
        return;
    }
    case CServiceCodes::CodeSmsDebug:
        m_bSmsDebug = true;
        LOG("SMS Debug enabled", kLogMedium);
        return;
    case CServiceCodes::CodeYmrShortcut:
        if (g_pAppData->m_prefs.m_pri.m_bRemoteAccess) {
            LOG("Shortcut for Ymr programming dialog activated.", kLogLow);
            if (g_pAppData->m_Ymr.GetYmrMode() != 1 && PromptMslUnlock()) {
                CQeYmrHelper helper;
                helper.PromptCredentials(1, 1);
            }
            return;
        }
        break;
    default:
        break;
    }
    ApplyDebugCode(entry);
}

void CDlgKetrel::ApplyDebugCode(LPCSTR lpszText)
{
    switch (CServiceCodes::DebugCode(lpszText)) {
    case CServiceCodes::CodeDebugSwitch:
        m_bDebugSwitch = TRUE;
        m_bAdvancedItems = false;
        break;
    case CServiceCodes::CodeAdvancedItems:
        m_bAdvancedItems = true;
        m_bDebugSwitch = FALSE;
        break;
    default:
        return;
    }
    // Created disabled; once enabled it stays so.
    if (m_pMenuButtons[kAdvancedButton])
        m_pMenuButtons[kAdvancedButton]->SetEnabled(true);
    UpdateMenus();
}

bool CDlgKetrel::PromptMslUnlock()
{
    for (;;) {
        if (m_pConnMgr)
            m_pConnMgr->EnableAutoConnect(FALSE);
        CDlgCodePrompt prompt(this);
        if (RunCodePrompt(prompt, IDS_SERVICE_CODE_PROMPT, kMslLength, FALSE) != IDOK) {
            if (m_pConnMgr)
                m_pConnMgr->EnableAutoConnect(TRUE);
            return false;
        }
        CString entry = prompt.m_strCode;
        prompt.m_strCode.Empty();
        DWORD dwCode = strtoul(entry, NULL, 10);
        bool bWellFormed = entry.GetLength() == kMslLength && entry.SpanIncluding("0123456789") == entry &&
                           (dwCode != 0 || entry == "000000");
        entry.Empty();
        // Automatic connection stays forbidden on success: the caller allows
        // it again when its own dialog closes.
        if (bWellFormed && VyxPstMSLUnlock(dwCode, g_pAppData->m_nApiTimeout) == VYX_RC_OK)
            return true;
        ShowMessageBoxId(IDS_LOCK_CODE_WRONG, CString(), MB_OK | MB_ICONEXCLAMATION);
    }
}
