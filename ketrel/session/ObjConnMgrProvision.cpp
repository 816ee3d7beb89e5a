// The connection manager between a call and the modem's provisioning:
// leaving emergency (E911) callback mode before an ordinary call, telling
// the user why a Mobile IP data call failed, the steps and the end of an
// over-the-air service programming call, and a new password for a dial-up
// entry stored everywhere the program keeps it. The carrier's Simple IP
// realm and default password are settings in the machine's carrier
// values, never texts of the program.
#include "ObjConnMgr.h"

#include "CarrierEntries.h"
#include "DunLayer.h"
#include "IConnMgrHost.h"
#include "IMipStore.h"
#include "ObjConnVoice.h"
#include "VyxCdma1x.h"
#include "ZjBackup.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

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
    CUtility::LogMessage(lpszText, kLogSource, nLevel, nLine, nValue);
}

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

const DWORD kFixedTimeoutMs = 5000;
const DWORD kPhoneNumberSize = 128;
// The carrier whose programming call also sets the Simple IP identity.
const int kSipIdentityCarrier = 5;
const char kSipRealmValue[] = "SIP Realm";
const char kSipPasswordValue[] = "SIP Default Password";
const int kCommitStep = 8;

struct OtaspStepRow {
    int nStep;
    UINT nTextId;
};

const OtaspStepRow kOtaspSteps[] = {
    {1, IDS_OTASP_SPL_UNLOCKED}, {2, IDS_OTASP_AKEY_EXCHANGE}, {3, IDS_OTASP_SSD_UPDATE},
    {4, IDS_OTASP_NAM_DOWNLOAD}, {5, IDS_OTASP_MDN_DOWNLOAD},  {6, IDS_OTASP_IMSI_DOWNLOAD},
    {7, IDS_OTASP_PRL_DOWNLOAD}, {kCommitStep, IDS_OTASP_COMMIT},
};

CString FormatText(UINT nFormatId, LPCSTR lpszArg)
{
    CString text;
    text.Format(LoadText(nFormatId), lpszArg);
    return text;
}

// A carrier value of the machine; FALSE when it is not set.
BOOL ReadCarrierSetting(LPCSTR lpszValue, CString& strValue)
{
    char text[256] = "";
    CRegHelper reg(0);
    BOOL bRead = reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszValue, text, sizeof text);
    strValue = text;
    SecureZeroMemory(text, sizeof text);
    return bRead;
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
        (host.ShowMessageBox(LoadText(IDS_EXIT_EMERGENCY_MODE), "", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK ||
         IsShuttingDown()))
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

CString CObjConnMgr::FormatOtaspStatus(int nStep, int nSuccess)
{
    CString strWord = LoadText(nSuccess ? IDS_OTASP_OK : IDS_OTASP_FAILED);
    if (!nSuccess && m_pVoice)
        m_pVoice->m_bProvisioningFailed = 1;
    if (nStep == 0)
        return "";
    for (const OtaspStepRow& row : kOtaspSteps) {
        if (row.nStep != nStep)
            continue;
        if (nStep == kCommitStep && m_pVoice)
            m_pVoice->m_bProvisioningCommitted = (BYTE)(nSuccess != 0);
        return FormatText(row.nTextId, strWord);
    }
    Log("Unknown e.OTA(%i", kLogError, __LINE__, nStep);
    return "";
}

void CObjConnMgr::OnOtaspCallEnded()
{
    if (!m_pVoice || !g_pAppData)
        return;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    IConnMgrHost& host = GetHost();
    BOOL bProgrammed = m_pVoice->m_bProvisioningCommitted && !m_pVoice->m_bProvisioningFailed;
    m_pVoice->PushStatusLine(FormatText(IDS_OTASP_PROGRAMMING, LoadText(bProgrammed ? IDS_OTASP_OK : IDS_OTASP_FAILED)));
    host.ShowTimedMessage(m_pVoice->GetStatusLine1() + "\r\n" + m_pVoice->GetStatusLine2(), 2, 0);
    if (!m_pVoice->m_bProvisioningCall)
        CUtility::PlayDing();

    if (pri.m_nCarrierId == kSipIdentityCarrier)
        SetSipIdentityAfterOtasp();

    host.RepairConnectoids();
    CUtility::GetSipCredentials();
    if (pri.m_bMobileIp)
        CUtility::GetSip2Credentials();
    if (!pri.m_bVoice)
        host.SetPaneMode(1);
    if (m_pZjBackup)
        m_pZjBackup->Restore();
    if (m_pVoice->m_bProvisioningCommitted) {
        // The modem resets after a commit; the main window's timer opens
        // the session again.
        Log("Ketrel Reset (OTASP)", kLogHigh, __LINE__);
        host.CloseModemSession();
    }
}

void CObjConnMgr::SetSipIdentityAfterOtasp()
{
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    char szNumber[kPhoneNumberSize] = "";
    VYX_RCODE rc = VyxGetPhoneNumber(szNumber, sizeof szNumber, 2 * CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        Log("Get PhoneNumber failed! (%i)", kLogError, __LINE__, (int)rc);
        return;
    }
    szNumber[sizeof szNumber - 1] = '\0';
    CString strRealm, strPassword;
    if (!ReadCarrierSetting(kSipRealmValue, strRealm) || strRealm.IsEmpty()) {
        Log("No Simple IP realm is set; the Simple IP identity stays", kLogError, __LINE__);
        return;
    }
    ReadCarrierSetting(kSipPasswordValue, strPassword);
    CString strUser = CString(szNumber) + "@" + strRealm;

    if (!pri.m_bDmu) {
        CUtility::SetSipCredentials(strUser, strPassword, 1);
        return;
    }
    rc = VyxPstSetSipUserId(strUser, kFixedTimeoutMs);
    if (rc == VYX_RC_OK) {
        CString strLine = "Set SipUserId: " + strUser;
        strLine.Replace("%", "%%");
        Log(strLine, kLogMedium, __LINE__);
    } else {
        Log("Set SipUserId failed! (%i)", kLogError, __LINE__, (int)rc);
    }
    WORD wNam = 0;
    rc = VyxPstGetCurrentNam(&wNam, kFixedTimeoutMs);
    if (rc != VYX_RC_OK) {
        Log("Get PstCurrNam failed! (%i)", kLogError, __LINE__, (int)rc);
        return;
    }
    if (wNam != 0)
        return;
    MipAccount account;
    if (m_pMip && m_pMip->GetProfile(1, account)) {
        account.strNai = strUser;
        m_pMip->StoreProfile(account);
        Log("Set NAI 1 = SIP UID", kLogMedium, __LINE__);
    } else {
        Log("Set NAI 1 failed", kLogError, __LINE__);
    }
}

BOOL CObjConnMgr::UpdateEntryPassword(LPCSTR lpszEntry, LPCSTR lpszPassword)
{
    if (!g_pAppData || !lpszEntry || !lpszPassword)
        return FALSE;
    CObArray& list = g_pAppData->m_dunEntryList;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    INT_PTR nIndex = 0;
    while (nIndex < list.GetSize() && ((CDunItem2*)list.GetAt(nIndex))->m_strName.CompareNoCase(lpszEntry) != 0)
        nIndex++;
    if (nIndex == list.GetSize())
        return FALSE;
    CDunItem2* pItem = (CDunItem2*)list.GetAt(nIndex);

    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    if (pItem->m_strDeviceName == kSoftwareModemDevice || DunGetEntry(lpszEntry, &fields) != kDunOk) {
        list.RemoveAt(nIndex);
        delete pItem;
        SecureZeroMemory(&fields, sizeof fields);
        return FALSE;
    }
    BOOL b1x = Is1xEntry(lpszEntry);
    if (pri.m_bMobileIp && b1x && m_pMip) {
        MipAccount account;
        if (m_pMip->GetActiveProfile(account) && account.wEnabled) {
            account.strPassword = lpszPassword;
            m_pMip->StoreProfile(account);
        }
    }
    int nSaved = DunSetEntry(lpszEntry, pItem->m_bUseAreaCode, fields.szCountryCode, fields.szAreaCode,
                             fields.szPhoneNumber, fields.szUserName, lpszPassword, fields.szDomain);
    if (nSaved == kDunOk) {
        pItem->m_strPassword = lpszPassword;
        pItem->m_bSavePassword = 1;
        CUtility::SaveDunList();
    }
    if (b1x)
        CUtility::SetSipCredentials(fields.szUserName, lpszPassword, 1);
    else if (IsQncEntry(lpszEntry))
        CUtility::SetPapCredentials(fields.szUserName, lpszPassword, 1);
    SecureZeroMemory(&fields, sizeof fields);
    if (nSaved != kDunOk) {
        // The user asked for the password to be kept; a silent failure
        // would leave them expecting it at the next dial.
        Log("Save password failed (%i)", kLogError, __LINE__, nSaved);
        CString strNumber, strText;
        strNumber.Format("%d", nSaved);
        AfxFormatString1(strText, IDS_CONNECTOID_MODIFY_FAILED, strNumber);
        GetHost().ShowMessageBox(strText);
        return FALSE;
    }
    return TRUE;
}
