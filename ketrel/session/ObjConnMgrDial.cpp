// The dial-up way of a data call: the entry from the phone book, the
// number to dial, the password (stored, cached or asked) and the dial
// with the manager's window as the one RAS reports to.
#include "ObjConnMgr.h"

#include "DunLayer.h"
#include "IConnMgrHost.h"
#include "ObjConnRasPacket.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "app/TickDeadline.h"
#include "app/Utility.h"
#include "resource.h"

// The vehicle modem's dial-up mode.
static const int kSwitchModeDialUp = 0;
// The modem's own numbers of the 1x and the QNC connection.
static const char kDial1x[] = "**##1";
static const char kDialQnc[] = "**##2";
// How long a new dial waits for the hang-up of the last connection, and
// how often it looks.
static const DWORD kHangUpWaitMs = 10000;
static const DWORD kHangUpPollMs = 100;

namespace {

// Windows that ask for a password of an entry that does not keep one.
BOOL AsksForPassword(int nOsCode)
{
    static const int kCodes[] = {5, 51, 4, 2000, 2002};
    for (int nCode : kCodes) {
        if (nCode == nOsCode)
            return TRUE;
    }
    return FALSE;
}

const CDunItem2* FindListedEntry(LPCSTR lpszEntry)
{
    CObArray& list = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        const CDunItem2* pItem = static_cast<const CDunItem2*>(list.GetAt(i));
        if (pItem && pItem->m_strName.CompareNoCase(lpszEntry) == 0)
            return pItem;
    }
    return NULL;
}

}  // namespace

BOOL CObjConnMgr::StartRasDataCall(CString strEntry, CString strNumber)
{
    if (IsShuttingDown() || !g_pAppData)
        return FALSE;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    IConnMgrHost& host = GetHost();

    DunEntryFields fields = {};
    int nRead = DunGetEntry(strEntry, &fields);
    CString strShownNumber = fields.szPhoneNumber;
    CString strDial = strShownNumber;
    if (strEntry == pri.m_str1xEntryName)
        strDial = kDial1x;
    else if (strEntry == pri.m_strQncEntryName)
        strDial = kDialQnc;
    if (!strNumber.IsEmpty())
        strDial = strNumber;
    if (nRead != kDunOk) {
        CString strText;
        strText.Format(LoadTextOf(IDS_CONN_NOT_FOUND_FMT), (LPCSTR)strEntry);
        ShowDataCallFailure(strText);
        return FALSE;
    }
    // A number longer than an entry can hold is refused, not cut.
    if (strDial.GetLength() > RAS_MaxPhoneNumber) {
        ShowDataCallFailure(LoadTextOf(IDS_CALL_FAILED));
        return FALSE;
    }

    CString strPassword = fields.szPassword;
    BOOL bUsePassword = FALSE, bAsk = FALSE;
    int nUsePrefix1 = 0, nUseAreaCode = 0;
    const CDunItem2* pItem = FindListedEntry(strEntry);
    if (pItem) {
        nUsePrefix1 = pItem->m_bUsePrefix1;
        nUseAreaCode = pItem->m_bUseAreaCode;
        if (pItem->m_bSavePassword)
            bAsk = strPassword.IsEmpty();
        else
            bAsk = AsksForPassword(g_pAppData->m_nOsCode) || !pItem->m_strUserName.IsEmpty();
    }
    BOOL bModemAuthenticates = strEntry.CompareNoCase(pri.m_str1xEntryName) == 0 && (pri.m_bMobileIp || pri.m_bDmu);
    if (!bModemAuthenticates && bAsk) {
        CString strKey = strEntry, strCached;
        if (m_bAutoConnected && m_cachedPwd.Lookup(strKey, strCached, FALSE, FALSE)) {
            strPassword = strCached;
            bUsePassword = TRUE;
        } else {
            bUsePassword = TRUE;
            CString strPrompt;
            strPrompt.Format(LoadTextOf(IDS_ENTER_PASSWORD_FMT), (LPCSTR)pItem->m_strName);
            CString strTyped;
            BOOL bSave = FALSE;
            EnableAutoConnect(FALSE);
            BOOL bGiven = host.AskDunPassword(strPrompt, pItem->m_strUserName, strTyped, bSave);
            // The user may have ended the program from inside the dialog,
            // which deletes this object and the host.
            if (IsShuttingDown())
                return FALSE;
            EnableAutoConnect(TRUE);
            if (!bGiven) {
                EnableAutoConnectSession(FALSE);
                return FALSE;
            }
            strPassword = strTyped;
            m_cachedPwd.Set(strEntry, strPassword, FALSE);
            if (bSave)
                UpdateEntryPassword(strEntry, strPassword);
        }
    }
    if (IsShuttingDown())
        return FALSE;
    if (!pItem && !host.IsIotaSessionActive())
        return FALSE;

    // The hang-up of the last connection ends before the new dial; the
    // window keeps answering meanwhile.
    CTickDeadline deadline;
    deadline.Start(kHangUpWaitMs);
    while (DunIsHangingUp() && !deadline.IsExpired()) {
        CUtility::WaitPumpingMessages(kHangUpPollMs);
        if (IsShuttingDown())
            return FALSE;
    }

    SetSwitchMode(kSwitchModeDialUp);
    m_bRasBusy = 1;
    if (m_pRasPacket)
        m_pRasPacket->Start(strEntry, strShownNumber, 1);
    // Reports of an earlier dial that RAS still had queued were dropped up
    // to here; this dial's own are wanted.
    m_bIgnoreRasEvents = 0;
    int nDial = DunDial(strEntry, nUsePrefix1, nUseAreaCode, bUsePassword, strPassword, strDial, GetSafeHwnd());
    strPassword.Empty();
    // The wait for the last connection to go answers the window meanwhile.
    if (IsShuttingDown())
        return FALSE;
    if (nDial == kDunOk) {
        ConfirmHangup(HangupRasUp);
        return TRUE;
    }
    // A dial refused at once gets no dial-up report: the user hears of it
    // here, and the log keeps the reason.
    CUtility::LogMessage("DunDial failed (%i)", __FILE_NAME__, 3, __LINE__, nDial);
    RestoreSwitchMode();
    if (IsShuttingDown())
        return FALSE;
    ResetIdleTimer();
    // No hang-up follows a dial that never started, so nothing else would
    // clear the busy mark.
    m_bRasBusy = 0;
    ShowDataCallFailure(LoadTextOf(IDS_RAS_ERROR_GENERIC));
    return FALSE;
}
