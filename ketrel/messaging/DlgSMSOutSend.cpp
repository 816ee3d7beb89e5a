// Sending from the compose window. The sending thread (CSmsSendThread)
// only sequences the steps; each step runs here, on the user-interface
// thread, where the modem library is called and where the recipient slots,
// the Outbox and its identifiers live. A send holds the manager's sending
// lock and the window's registration under key 640 from its start to its
// end, and ends on every path through EndSend.
#include "DlgSMSOut.h"

#include "DlgSMSManager.h"
#include "SMSBox.h"
#include "SmsComposeRules.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgSMSOut";

namespace {

const DWORD kStoreTimeoutMs = 5000;

// The override edits and the record field each sets, in the record's order.
struct OverrideEdit {
    UINT nId;
    int nField;
};
const OverrideEdit kOverrideEdits[] = {
    {IDC_SMS_OVR_TELESERVICE, CSmsStoreRecord::Override::kTeleservice},
    {IDC_SMS_OVR_DAK, CSmsStoreRecord::Override::kDak},
    {IDC_SMS_OVR_DEL_ALERT, CSmsStoreRecord::Override::kDeliveryAlert},
    {IDC_SMS_OVR_LANGUAGE, CSmsStoreRecord::Override::kLanguage},
    {IDC_SMS_OVR_MSG_CAT, CSmsStoreRecord::Override::kCategory},
    {IDC_SMS_OVR_PRIORITY, CSmsStoreRecord::Override::kPriority},
    {IDC_SMS_OVR_PRIVACY, CSmsStoreRecord::Override::kPrivacy},
    {IDC_SMS_OVR_SERVICE_CAT, CSmsStoreRecord::Override::kServiceCategory},
    {IDC_SMS_OVR_TL_ACK, CSmsStoreRecord::Override::kTlAck},
    {IDC_SMS_OVR_USER_ACK, CSmsStoreRecord::Override::kUserAck},
    {IDC_SMS_OVR_USER_RESP, CSmsStoreRecord::Override::kUserResponse},
};

// ApplyHeaderOverride pairs these with the record's bChecked array by position alone, so the order
// here must follow the record's own order of checks.
const UINT kOverrideChecks[CSmsStoreRecord::Override::kCheckCount] = {
    IDC_SMS_CHK_BEARER_REPLY, IDC_SMS_CHK_PRIORITY, IDC_SMS_CHK_REPLY_OPTION,
    IDC_SMS_CHK_ALERT,        IDC_SMS_CHK_LANGUAGE, IDC_SMS_CHK_CALLBACK,
};

// The controls and menu items a send disables.
const UINT kSendControls[] = {IDC_SMS_TO, IDC_SMS_TEXT, ID_SMS_SEND, IDC_SMS_TO_BUTTON, IDC_SMS_PRIORITY};
const UINT kSendMenuItems[] = {ID_SMS_SEND,   0xE103 /* Save */, ID_EDIT_CUT,   ID_EDIT_COPY,
                               ID_EDIT_PASTE, ID_EDIT_CLEAR,     ID_EDIT_UNDO, ID_EDIT_SELECT_ALL};

}  // namespace

// The early returns come before the lock is taken and leave nothing to undo. Once TryLockSending
// succeeds, every outcome has to pass through EndSend, or no other window could send again.
void CDlgSMSOut::StartSend()
{
    if (!Validate())
        return;
    if (!CSMSBox::Host().CheckServiceAvailable(this))
        return;
    if (!m_pManager || !m_pManager->TryLockSending()) {
        CUtility::AppMessageBoxId(IDS_SMS_SEND_BUSY, m_hWnd, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Both flags are set before any step that can fail: EndSend gives nothing back while
    // m_bSending is FALSE, and returns the lock only when m_bLockHeld is TRUE.
    m_bLockHeld = TRUE;
    m_bSending = TRUE;
    m_bCancel = FALSE;
    SetSendingUi(TRUE);
    if (g_pAppData)
        g_pAppData->m_windows.Add(this, kSendingWindowKey);
    // The controls are read after SetSendingUi has disabled them. InitStoreRecord lays down the
    // template, so the priority and then the header overrides must follow it.
    ReadControls();
    InitStoreRecord();
    m_storeRecord.SetPriority(m_pMessage->m_nPriority);
    ApplyHeaderOverride();
    m_nFailures = 0;
    // The failure count is cleared before the thread exists, since acknowledgements add to it. A
    // thread that cannot start ends like any failed send: OnSendDone releases the lock, tells the
    // user and enables the controls again.
    if (m_sendThread.IsRunning() || !m_sendThread.Start(this))
        OnSendDone(IDS_SMS_SEND_FAILED);
}

// The callback number is the user's own when the preference is set, else the modem's; it stays
// empty when the modem cannot be read. The message gets it too, so that a copy saved to the Outbox
// carries the same number.
void CDlgSMSOut::InitStoreRecord()
{
    CString callback;
    const UserPrefs* pUser = g_pAppData ? &g_pAppData->m_prefs.m_user : NULL;
    if (pUser && pUser->m_nOverrideCallback) {
        callback = pUser->m_strCallBack;
    } else {
        char number[100] = "";
        if (VyxGetPhoneNumber(number, sizeof number, CUtility::GetModemTimeout()) == 0) {
            // Forces an end to the string: a number filling all 100 bytes is cut to 99 characters.
            number[sizeof number - 1] = 0;
            callback = number;
        }
    }
    m_storeRecord.InitTemplate(callback);
    m_pMessage->m_strCallback = callback;
}

// Tells an empty field from a zero: "" returns FALSE and leaves *pnValue alone, while "0" returns
// TRUE with 0.
BOOL CDlgSMSOut::GetOverrideValue(UINT nId, int* pnValue)
{
    CString text;
    GetDlgItemText(nId, text);
    if (text.IsEmpty())
        return FALSE;
    // What is not a number is sent as 0, as the edit's own conversion gives.
    *pnValue = (int)GetDlgItemInt(nId, NULL, TRUE);
    return TRUE;
}

void CDlgSMSOut::ApplyHeaderOverride()
{
    if (!CSMSBox::Host().IsAdvancedItems())
        return;
    CSmsStoreRecord::Override values;
    for (const OverrideEdit& edit : kOverrideEdits)
        values.bHasValue[edit.nField] = GetOverrideValue(edit.nId, &values.nValue[edit.nField]);
    GetDlgItemText(IDC_SMS_OVR_ADDRESS, values.strAddress);
    GetDlgItemText(IDC_SMS_OVR_CALLBACK, values.strCallback);
    for (int i = 0; i < CSmsStoreRecord::Override::kCheckCount; ++i)
        values.bChecked[i] = IsDlgButtonChecked(kOverrideChecks[i]) == BST_CHECKED;
    m_storeRecord.ApplyOverride(values);
}

void CDlgSMSOut::SetSendingUi(BOOL bSending)
{
    for (UINT id : kSendControls)
        if (CWnd* pControl = GetDlgItem(id))
            pControl->EnableWindow(!bSending);
    if (m_pMenu)
        for (UINT id : kSendMenuItems)
            m_pMenu->EnableMenuItem(id, MF_BYCOMMAND | (bSending ? MF_GRAYED : MF_ENABLED));
    m_bUiLocked = bSending;
    if (!bSending)
        UpdateCounters();
}

// ---------------------------------------------------------------------------
// The thread's steps, asked by SendMessage and answered on this thread.

int CDlgSMSOut::StoreCopy(int nSlot)
{
    // SendMessage holds the sending thread until OnStoreMessage has answered, so the thread itself
    // never touches a recipient slot.
    return (int)::SendMessageA(m_hWnd, UM_SMS_STORE, (WPARAM)nSlot, 0);
}

BOOL CDlgSMSOut::SendStoredCopies()
{
    // UM_SMS_SEND carries three requests, told apart by wParam: 0 sends the stored copies, 1
    // counts the waiting slots, 2 marks them failed. For request 0 the answer 0 means success,
    // hence the comparison.
    return ::SendMessageA(m_hWnd, UM_SMS_SEND, 0, 0) == 0;
}

int CDlgSMSOut::CountWaiting()
{
    // Read on this thread's side of the window: the statuses change only
    // in OnSentAck.
    return (int)::SendMessageA(m_hWnd, UM_SMS_SEND, 1, 0);
}

void CDlgSMSOut::ExpireWaiting()
{
    ::SendMessageA(m_hWnd, UM_SMS_SEND, 2, 0);
}

// Posted, not sent: the handler joins the sending thread, and a SendMessage would leave the thread
// waiting for a handler that waits for the thread.
void CDlgSMSOut::PostDone(UINT nStringId)
{
    ::PostMessageA(m_hWnd, UM_SMS_SEND_DONE, nStringId, 0);
}

LRESULT CDlgSMSOut::OnStoreMessage(WPARAM wParam, LPARAM)
{
    int slot = (int)wParam;
    if (m_bCancel || slot < 0 || slot >= CSMSMessage::kMaxRecipients)
        return kRefused;
    SMSRecipient& recipient = m_pMessage->m_Recipients[slot];
    if (!recipient.IsInUse())
        return kSkipped;
    // An address that is not an e-mail address is written back in its DigitsOnly form, so the
    // message itself changes and a later save keeps that form.
    BOOL email = CUtility::IsValidNai(recipient.m_strAddress);
    if (!email)
        recipient.m_strAddress = CUtility::DigitsOnly(recipient.m_strAddress);
    // Recipients already reached are passed over, so sending a message again goes only to the
    // slots not marked sent or delivered.
    if (recipient.m_nStatus == CSMSMessage::kSent || recipient.m_nStatus == CSMSMessage::kDelivered)
        return kSkipped;
    CSMSBox* pOutbox = g_pAppData ? g_pAppData->m_pOutbox : NULL;
    // Each attempt takes a new identifier; OnSentAck uses it to find the slot an acknowledgement
    // belongs to.
    recipient.m_nMsgId = pOutbox ? pOutbox->GetNewId() : 0;

    CString text = m_pMessage->m_strText;
    CString destination = recipient.m_strAddress;
    BOOL interim = g_pAppData && g_pAppData->m_prefs.m_pri.m_nInterimEmailSoln != 0;
    BOOL viaGateway = email && interim;
    // With the interim solution on, an e-mail copy goes to the gateway, and the real address
    // travels as the first word of the text. The destination is then not flagged as e-mail.
    if (viaGateway) {
        text = recipient.m_strAddress + " " + text;
        destination = CSmsComposeRules::kEmailGateway;
    }
    m_storeRecord.SetDestination(destination, email && !viaGateway);

    VYX_STRUCT_SMS_StoreSms record;
    if (!m_storeRecord.BuildCopy((WORD)recipient.m_nMsgId, text, &record) ||
        VyxStoreSMSMessage(&record, kStoreTimeoutMs) != 0)
        return kRefused;
    // Set only after the modem has accepted the copy, because OnSendMessage counts the slots in
    // this state as waiting.
    recipient.m_nStatus = CSMSMessage::kSending;
    CUtility::LogMessage("SMS Store (ID: %i)", kLogSource, 1, __LINE__, (int)recipient.m_nMsgId);
    return kStored;
}

LRESULT CDlgSMSOut::OnSendMessage(WPARAM wParam, LPARAM)
{
    // After a cancel the modem is not called; the 1 reaches SendStoredCopies as a failure.
    if (wParam == 0)
        return m_bCancel ? 1 : (LRESULT)VyxSendSMS(CUtility::GetModemTimeout());
    int waiting = 0;
    for (SMSRecipient& slot : m_pMessage->m_Recipients) {
        if (!slot.IsInUse() || slot.m_nStatus != CSMSMessage::kSending)
            continue;
        // With three recipients, one acknowledged and two still kSending, request 1 returns 2.
        // Request 2 also returns 2, but marks both failed and adds 2 to m_nFailures, so a further
        // count gives 0.
        if (wParam == 2) {
            slot.m_nStatus = CSMSMessage::kSendFailed;
            ++m_nFailures;
        }
        ++waiting;
    }
    return waiting;
}

LRESULT CDlgSMSOut::OnSentAck(WPARAM wParam, LPARAM lParam)
{
    DWORD id = (DWORD)wParam;
    if (id == 0 || !m_pMessage || !m_bSending)
        return 0;
    for (SMSRecipient& slot : m_pMessage->m_Recipients) {
        if (slot.m_nMsgId != id)
            continue;
        CUtility::LogMessage("SentAck Updated (%i)", kLogSource, 1, __LINE__, (int)id);
        // The low word is the cause and the high word the error: 0x00050002 gives cause 2 and
        // error 5. Only cause 0 counts as sent.
        DWORD cause = LOWORD(lParam);
        if (cause == 0) {
            slot.m_nStatus = CSMSMessage::kSent;
            SYSTEMTIME now;
            // A time of 0 stands for "not known" when the network time cannot be had.
            slot.m_timeSent = CUtility::GetNetworkTime(&now) ? CTime(now) : CTime(0);
        } else {
            slot.m_nStatus = CSMSMessage::kSendFailed;
            ++m_nFailures;
        }
        slot.m_nCause = cause;
        slot.m_nError = HIWORD(lParam);
        // Wakes the sending thread, as one slot fewer is now waiting.
        m_sendThread.Wake();
        break;
    }
    return 0;
}

LRESULT CDlgSMSOut::OnSendDoneMessage(WPARAM wParam, LPARAM)
{
    OnSendDone((UINT)wParam);
    return 0;
}

void CDlgSMSOut::EndSend()
{
    // Joined before the flag is tested, so the thread has ended on return even when the send was
    // closed earlier. Clearing m_bSending makes a second call, such as the one from OnDestroy,
    // stop at the test.
    m_sendThread.Join();
    if (!m_bSending)
        return;
    m_bSending = FALSE;
    if (g_pAppData)
        g_pAppData->m_windows.Remove(this);
    if (m_bLockHeld && m_pManager)
        m_pManager->UnlockSending();
    m_bLockHeld = FALSE;
}

void CDlgSMSOut::StopSending()
{
    // Set before the thread is cancelled: store and send requests still arriving are refused, and
    // a completion already posted ends quietly in OnSendDone.
    m_bCancel = TRUE;
    m_sendThread.Cancel();
    EndSend();
}

void CDlgSMSOut::OnSendDone(UINT nStringId)
{
    // Comes before any message box, so the sending lock is not held while the user reads. The
    // boxes let other messages run, and the manager may begin closing this window meanwhile; that
    // is why m_bClosing is tested after them.
    EndSend();
    if (m_bCancel)
        return;
    if (nStringId) {
        CUtility::AppMessageBoxId(nStringId, m_hWnd, MB_OK | MB_ICONINFORMATION);
        if (!m_bClosing)
            SetSendingUi(FALSE);
        return;
    }
    if (m_nFailures > 0) {
        CString text, more;
        text.LoadString(IDS_SMS_TRANSMISSION_ERROR);
        more.LoadString(IDS_SMS_CHECK_OUTBOX);
        CUtility::AppMessageBox(text + "\r\n" + more, m_hWnd, MB_OK | MB_ICONINFORMATION);
        if (m_bClosing)
            return;
    }
    int save = g_pAppData ? g_pAppData->m_prefs.m_user.m_nSaveOutgoing : 0;
    // Preference 0 stores without asking, 1 asks with No as the default button, and any other
    // value stores nothing.
    BOOL store = save == 0;
    if (save == 1) {
        store = CUtility::AppMessageBoxId(IDS_SMS_ASK_SAVE_SENT, m_hWnd, MB_YESNO | MB_DEFBUTTON2) == IDYES;
    }
    CSMSBox* pOutbox = g_pAppData ? g_pAppData->m_pOutbox : NULL;
    if (store && pOutbox) {
        pOutbox->AddOrUpdate(*m_pMessage, CSMSMessage::kSavedUnsent);
        pOutbox->Save();
        if (m_pManager && m_pManager->GetSafeHwnd())
            m_pManager->PostMessage(CDlgSMSManager::UM_SMS_REFRESH, 0, 0);
    }
    if (m_bClosing)
        return;
    SetSendingUi(FALSE);
    CloseSelf();
}

void CDlgSMSOut::OnDestroy()
{
    // The window goes: a send still under way is stopped and waited for,
    // so that no step of it reaches a window that no longer exists.
    StopSending();
    CDialog::OnDestroy();
}
