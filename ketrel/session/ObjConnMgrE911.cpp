// Leaving the modem's emergency (E911) callback mode before an ordinary
// call, and telling the user why a Mobile IP data call failed.
#include "ObjConnMgr.h"

#include "IConnMgrHost.h"
#include "IMipStore.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

#ifndef UM_CONNECT_ERROR
// Main window: show the connection-error box; wParam the string id, lParam
// the error code (high word) and the icon flags (low word).
#define UM_CONNECT_ERROR (WM_USER + 61)
#endif

namespace {

const int kLogMedium = 1;
const int kLogHigh = 2;
const int kLogError = 3;
// The carrier that leaves emergency mode without asking.
const int kSilentE911Carrier = 5;
// The call ended because the network has data service off for the card.
const DWORD kEndReasonNoDataService = 7;
const WORD kErrDataDisabled = 5000;
const WORD kErrRemoteAccessLogin = 67;
const WORD kErrActivation = 89;
const UINT kExclamationIcon = 0x30;

void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, __FILE_NAME__, nLevel, nLine, nValue);
}

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

BOOL CObjConnMgr::ExitE911ModeIfNeeded(LPCSTR lpszNumber)
{
    // Emergency mode stays on for emergency calls.
    if (!m_bE911Mode || (g_pAppData && g_pAppData->IsEmergencyNumber(lpszNumber ? lpszNumber : "")))
        return TRUE;
    IConnMgrHost& host = GetHost();
    int nCarrier = g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0;
    if (nCarrier != kSilentE911Carrier &&
        host.ShowMessageBox(LoadText(IDS_EXIT_EMERGENCY_MODE), "", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return FALSE;

    VYX_RCODE rc = VyxSetE911Mode(0, CUtility::GetModemTimeout());
    if (rc == VYX_RC_OK) {
        Log("E911 Mode exiting", kLogMedium, __LINE__);
        return TRUE;
    }
    // Still in emergency mode: an ordinary call placed now would not go
    // where the user meant, so it is not placed.
    Log("Set E911Mode failed! (%i)", kLogError, __LINE__, (int)rc);
    host.ShowMessageBox(LoadText(IDS_E911_EXIT_FAILED), "", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CObjConnMgr::DisplayMIPError()
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bMobileIp)
        return;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    Log("DisplayMIPError()", kLogHigh, __LINE__);

    WORD wMessageId = 0, wCode = 0, wExtended = 0;
    if (!m_pMip || !m_pMip->GetMipErrCode(wMessageId, wCode, wExtended)) {
        if (m_nEndReason != kEndReasonNoDataService)
            return;
        wMessageId = IDS_MIP_DATA_DISABLED_FMT;
        wCode = kErrDataDisabled;
        Log("MIP ErrCode (%i)", kLogHigh, __LINE__, kErrDataDisabled);
    }
    IConnMgrHost& host = GetHost();
    if (wMessageId == 0 || host.IsIotaSessionActive())
        return;
    if (wCode != kErrDataDisabled)
        EnableAutoConnectSession(FALSE);
    if (g_pAppData->m_prefs.m_user.m_nWarnNetLost) {
        host.SetViewMode(1);
        host.SetPaneMode(1);
        CUtility::PlaySoundFile("ding.wav", 0, SND_ASYNC, 0, 0);
    }
    if (wCode == kErrDataDisabled) {
        host.ShowTimedMessage(LoadText(IDS_MIP_ERROR_5000), 2, 0);
        return;
    }

    if (pri.m_bRemoteAccess) {
        if (g_pAppData->m_bYmrReady && wCode == kErrRemoteAccessLogin) {
            CString strText;
            strText.Format(LoadText(IDS_MIP_ERROR_67_FMT), g_pAppData->m_Ymr.GetCorpSupportString(),
                           g_pAppData->m_Ymr.GetCorpSupportNum());
            if (host.ShowMessageBox(strText, LoadText(IDS_CONNECTION_ERROR), MB_RETRYCANCEL | MB_ICONEXCLAMATION) ==
                IDRETRY)
                DataCall_Start(pri.m_str1xEntryName, "", FALSE, FALSE);
            return;
        }
    } else if (wCode == kErrActivation) {
        CString strText = LoadText(IDS_MIP_ACTIVATION_ERROR) + "\r\n\r\n";
        CString strCode;
        strCode.Format(LoadText(IDS_ERROR_FMT), (int)wCode);
        strText += strCode;
        strCode.Format("-%i", (int)wExtended);
        strText += strCode;
        host.PostConnectError(strText, MB_ICONEXCLAMATION);
        return;
    }
    HWND hMain = host.GetMainWnd();
    if (hMain)
        ::PostMessage(hMain, UM_CONNECT_ERROR, wMessageId, MAKELPARAM(kExclamationIcon, wCode));
}
