// The compose window: its controls, the counters and title, the recipient
// box, the checks before a send, storing in the Outbox and closing. The
// rules themselves are in CSmsComposeRules; sending is DlgSMSOutSend.cpp.
#include "DlgSMSOut.h"

#include "DlgAddSMSRecipients.h"
#include "DlgPhonebook.h"
#include "DlgSMSManager.h"
#include "DlgSMSResendWarning.h"
#include "SMSBox.h"
#include "SmsComposeRules.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgSMSOut";

namespace {

const UINT kTitleStringId = IDS_SMS_MESSAGE_SUFFIX;
// Without the override section the window ends this far below the text.
const int kBottomMargin = 47;
// OnSize keeps this many pixels between the two edit boxes and the right edge, and between the
// text and the bottom.
const int kEdgeGap = 2;
// Used when the preferences give no positive length; see MaxLength.
const int kDefaultMaxLength = 160;

// The override section: its edits, labels, group box and check boxes.
const UINT kOverrideControls[] = {
    IDC_SMS_OVR_GROUP,       IDC_SMS_OVR_ADDRESS,     IDC_SMS_OVR_TELESERVICE,  IDC_SMS_OVR_MSG_CAT,
    IDC_SMS_OVR_SERVICE_CAT, IDC_SMS_OVR_CALLBACK,    IDC_SMS_OVR_PRIORITY,     IDC_SMS_OVR_PRIVACY,
    IDC_SMS_OVR_USER_ACK,    IDC_SMS_OVR_DAK,         IDC_SMS_OVR_USER_RESP,    IDC_SMS_OVR_LANGUAGE,
    IDC_SMS_OVR_DEL_ALERT,   IDC_SMS_OVR_TL_ACK,      IDC_SMS_CHK_BEARER_REPLY, IDC_SMS_CHK_PRIORITY,
    IDC_SMS_CHK_REPLY_OPTION, IDC_SMS_CHK_ALERT,      IDC_SMS_CHK_LANGUAGE,     IDC_SMS_CHK_CALLBACK,
};

#ifndef ID_FILE_CLOSE
// Defined only where the resource headers have no macro of that name. The message map below needs
// both ids.
const UINT ID_FILE_CLOSE = 0xE102;
#endif
#ifndef ID_FILE_SAVE
const UINT ID_FILE_SAVE = 0xE103;
#endif

// True only for a direct child of pParent whose window class is Edit. The edit part of a combo box
// fails, since its parent is the combo box. A class name too long for the buffer is cut to 15
// characters and so cannot match.
BOOL IsEditOf(CWnd* pParent, CWnd* pFocus)
{
    if (!pFocus || pFocus->GetParent() != pParent)
        return FALSE;
    char className[16] = "";
    ::GetClassNameA(pFocus->GetSafeHwnd(), className, sizeof className);
    return lstrcmpiA(className, "Edit") == 0;
}

}  // namespace

// The ID_EDIT_ range brings all edit commands to one handler, which sorts them by id and ignores
// those it does not know.
BEGIN_MESSAGE_MAP(CDlgSMSOut, CDialog)
    ON_COMMAND(ID_SMS_SEND, OnSend)
    ON_COMMAND(ID_FILE_SAVE, OnSave)
    ON_BN_CLICKED(IDC_SMS_TO_BUTTON, OnRecipientsButton)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_WM_CLOSE()
    ON_COMMAND_RANGE(ID_EDIT_CLEAR, ID_EDIT_UNDO, OnEditCommand)
    ON_EN_CHANGE(IDC_SMS_TO, OnRecipientsChange)
    ON_EN_KILLFOCUS(IDC_SMS_TO, OnRecipientsChange)
    ON_EN_CHANGE(IDC_SMS_TEXT, OnTextChange)
    ON_EN_KILLFOCUS(IDC_SMS_TEXT, OnTextKillFocus)
    ON_WM_INITMENUPOPUP()
    ON_WM_HELPINFO()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_SMS_SENT_STATUS, OnSentAck)
    ON_MESSAGE(UM_SMS_SEND_DONE, OnSendDoneMessage)
    ON_MESSAGE(UM_SMS_SEND, OnSendMessage)
    ON_MESSAGE(UM_SMS_STORE, OnStoreMessage)
END_MESSAGE_MAP()

CDlgSMSOut::CDlgSMSOut(CDlgSMSManager* pManager)
    : CDialog(IDD, NULL),
      m_bClosing(FALSE),
      m_pManager(pManager),
      m_bUiLocked(FALSE),
      m_nFailures(0),
      m_pMessage(NULL),
      m_pMenu(NULL),
      m_bCancel(FALSE),
      m_bSending(FALSE),
      m_bLockHeld(FALSE),
      m_pAddRecipientsDlg(NULL),
      m_pResendDlg(NULL)
{
}

// StopSending comes first, while the message and the two dialogs still exist.
CDlgSMSOut::~CDlgSMSOut()
{
    StopSending();
    delete m_pAddRecipientsDlg;
    delete m_pResendDlg;
    delete m_pMessage;
}

// The three Prepare methods fill m_pMessage before the window is created, and one call per window
// is allowed: a second returns FALSE and changes nothing. This one works on a copy, so the stored
// message stays as it is until SaveToOutbox.
BOOL CDlgSMSOut::PrepareForEdit(const CSMSMessage& message)
{
    if (m_pMessage)
        return FALSE;
    m_pMessage = new CSMSMessage(message);
    return TRUE;
}

// Fills the first recipient slot only; text and priority are those of a new message. The status
// kNotSent makes OnInitDialog fetch a new id.
BOOL CDlgSMSOut::PrepareForReply(const CString& strAddress)
{
    if (m_pMessage)
        return FALSE;
    m_pMessage = new CSMSMessage;
    m_pMessage->m_Recipients[0].m_strAddress = strAddress;
    m_pMessage->m_nStatus = CSMSMessage::kNotSent;
    return TRUE;
}

// Copies the message but empties its recipients. With the status set to kNotSent, OnInitDialog
// gives the copy its own id, so storing it does not overwrite the original.
BOOL CDlgSMSOut::PrepareForForward(const CSMSMessage& message)
{
    if (m_pMessage)
        return FALSE;
    m_pMessage = new CSMSMessage(message);
    m_pMessage->ResetRecipients();
    m_pMessage->m_nStatus = CSMSMessage::kNotSent;
    return TRUE;
}

CString CDlgSMSOut::GetRecipientText(const CSMSMessage& message)
{
    return CSmsComposeRules::GetRecipientText(message);
}

// A missing or non-positive preference gives 160, and the result is then capped at the size of the
// text field in the store record. The counters, the edit limit and Validate all go by this value.
int CDlgSMSOut::MaxLength() const
{
    int length = g_pAppData ? g_pAppData->m_prefs.m_pri.m_nMaxMoSmsLen : 0;
    if (length <= 0)
        length = kDefaultMaxLength;
    // The modem takes at most this many bytes of text, and a message at
    // the limit must still fit them whole.
    if (length > (int)CSmsStoreRecord::kTextBytes)
        length = (int)CSmsStoreRecord::kTextBytes;
    return length;
}

// Runs inside Create, after any Prepare call. When it is done m_pMessage is set, prepared or new,
// and the methods that use it without a test depend on that.
BOOL CDlgSMSOut::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDlgSMSManager::SetIcons(this, IDI_SMS_COMPOSE, IDI_SMS_COMPOSE_SMALL);
    CString suffix;
    suffix.LoadString(kTitleStringId);
    SetWindowText(CDlgSMSManager::GetServiceName() + suffix);

    CComboBox* pPriority = static_cast<CComboBox*>(GetDlgItem(IDC_SMS_PRIORITY));
    CString text;
    // The order matters: index 0 is normal and index 1 urgent, which is how ReadControls reads the
    // box back.
    text.LoadString(IDS_SMS_NORMAL);
    pPriority->AddString(text);
    text.LoadString(IDS_SMS_URGENT);
    pPriority->AddString(text);
    pPriority->SetCurSel(0);

    static_cast<CEdit*>(GetDlgItem(IDC_SMS_TEXT))->LimitText(MaxLength());
    if (g_pAppData && g_pAppData->m_pFontCourier) {
        GetDlgItem(IDC_SMS_TO)->SetFont(g_pAppData->m_pFontCourier);
        GetDlgItem(IDC_SMS_TEXT)->SetFont(g_pAppData->m_pFontCourier);
    }

    if (m_pMessage) {
        SetDlgItemText(IDC_SMS_TEXT, m_pMessage->m_strText);
        // Priorities of 2 and above show as urgent, the rest as normal. ReadControls writes back
        // just 2 or 0, so a stored 3 becomes 2 and a stored 1 becomes 0.
        pPriority->SetCurSel(m_pMessage->m_nPriority >= 2 ? 1 : 0);
        SetDlgItemText(IDC_SMS_TO, GetRecipientText(*m_pMessage));
    } else {
        m_pMessage = new CSMSMessage;
        m_pMessage->m_nStatus = CSMSMessage::kNotSent;
    }
    // Messages that are being sent, saved unsent or failed keep their id, so saving updates the
    // entry they came from. Others, including sent and delivered ones opened for editing, get a
    // new id and become a separate entry.
    DWORD status = m_pMessage->m_nStatus;
    if (status != CSMSMessage::kSending && status != CSMSMessage::kSavedUnsent &&
        status != CSMSMessage::kSendFailed && g_pAppData && g_pAppData->m_pOutbox)
        m_pMessage->m_nMsgId = g_pAppData->m_pOutbox->GetNewId();

    m_pMenu = GetMenu();
    UpdateCounters();
    UpdateTitle();
    // Relies on the ids from IDC_SMS_CHK_PRIORITY to IDC_SMS_CHK_CALLBACK being consecutive.
    for (UINT id = IDC_SMS_CHK_PRIORITY; id <= IDC_SMS_CHK_CALLBACK; ++id)
        CheckDlgButton(id, BST_CHECKED);
    CheckDlgButton(IDC_SMS_CHK_BEARER_REPLY, BST_CHECKED);
    ShowOverrides(CSMSBox::Host().IsAdvancedItems());
    return TRUE;
}

// Hiding the section also shortens the window. When it is shown, the size from the dialog template
// is kept.
void CDlgSMSOut::ShowOverrides(BOOL bShow)
{
    for (UINT id : kOverrideControls)
        GetDlgItem(id)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // The test allows for ids in the label range that have no control.
    for (UINT id = IDC_SMS_OVR_LABEL_FIRST; id <= IDC_SMS_OVR_LABEL_LAST; ++id)
        if (CWnd* pLabel = GetDlgItem(id))
            pLabel->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow)
        return;
    CRect text, window;
    GetDlgItem(IDC_SMS_TEXT)->GetWindowRect(&text);
    ScreenToClient(&text);
    GetWindowRect(&window);
    // The width stays. The height is that of the whole window, caption and menu included, so a
    // text box ending at client row 200 gives a window 247 high. The resize then reaches OnSize,
    // which fits the text box to the new client area.
    SetWindowPos(NULL, 0, 0, window.Width(), text.bottom + kBottomMargin, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Brings the counter, the text limit, the Send button and the edit menu into line with the
// controls. It runs on each change of text or recipients and before a menu opens. The recipients
// come from m_pMessage, so ParseRecipients has to run first when the box has changed.
void CDlgSMSOut::UpdateCounters()
{
    if (!m_pMessage || !GetSafeHwnd())
        return;
    CString text;
    GetDlgItemText(IDC_SMS_TEXT, text);
    BOOL interim = g_pAppData && g_pAppData->m_prefs.m_pri.m_nInterimEmailSoln != 0;
    CSmsComposeRules::Count count = CSmsComposeRules::CountLength(text, *m_pMessage, MaxLength(), interim);
    CString left;
    // Shows what is left, then the limit: 12 used of 160 gives 148/160. The first number goes
    // negative when the message is too long.
    left.Format("%i/%i", count.nLimit - count.nLength, count.nLimit);
    SetDlgItemText(IDC_SMS_CHARS_LEFT, left);
    // The e-mail part uses up length without being in the text box, so the box gets that much
    // less: a limit of 160 with an e-mail part of 20 allows 140 characters.
    static_cast<CEdit*>(GetDlgItem(IDC_SMS_TEXT))->LimitText(count.nLimit - count.nEmailPart);

    // While the window is locked the Send button and menu item are left alone, or typing could
    // enable them again. Otherwise sending needs at least two characters in the recipient box and
    // a length other than zero.
    if (!m_bUiLocked) {
        CString to;
        GetDlgItemText(IDC_SMS_TO, to);
        BOOL canSend = to.GetLength() >= 2 && count.nLength != 0;
        GetDlgItem(ID_SMS_SEND)->EnableWindow(canSend);
        if (m_pMenu)
            m_pMenu->EnableMenuItem(ID_SMS_SEND, MF_BYCOMMAND | (canSend ? MF_ENABLED : MF_GRAYED));
    }
    // The edit items follow the edit box that has the focus. With the focus elsewhere they keep
    // their last state, and OnEditCommand ignores them.
    CWnd* pFocus = GetFocus();
    if (!m_pMenu || !IsEditOf(this, pFocus))
        return;
    CEdit* pEdit = static_cast<CEdit*>(pFocus);
    int start = 0, end = 0;
    pEdit->GetSel(start, end);
    UINT selection = MF_BYCOMMAND | (start != end ? MF_ENABLED : MF_GRAYED);
    m_pMenu->EnableMenuItem(ID_EDIT_CUT, selection);
    m_pMenu->EnableMenuItem(ID_EDIT_COPY, selection);
    m_pMenu->EnableMenuItem(ID_EDIT_CLEAR, selection);
    m_pMenu->EnableMenuItem(ID_EDIT_UNDO, MF_BYCOMMAND | (pEdit->CanUndo() ? MF_ENABLED : MF_GRAYED));
}

// Called when the text box loses the focus rather than on each change, so the title does not
// flicker while the user types.
void CDlgSMSOut::UpdateTitle()
{
    CString suffix, text;
    suffix.LoadString(kTitleStringId);
    GetDlgItemText(IDC_SMS_TEXT, text);
    SetWindowText(CSmsComposeRules::BuildTitle(CDlgSMSManager::GetServiceName(), suffix, text));
}

// Moves the typed recipients into the message's slots. The box is rewritten only if the tidied
// text differs, because setting the text loses the caret and the scroll position. m_pMessage must
// exist.
void CDlgSMSOut::ParseRecipients()
{
    CString typed;
    GetDlgItemText(IDC_SMS_TO, typed);
    CString rebuilt = CSmsComposeRules::ParseRecipients(*m_pMessage, typed);
    if (rebuilt != typed)
        SetDlgItemText(IDC_SMS_TO, rebuilt);
}

// Parsing may rewrite the box, so the caret and the first visible line are noted beforehand and
// put back afterwards. If the text came out the same, neither was disturbed and the method stops
// early.
void CDlgSMSOut::OnRecipientsChange()
{
    if (!m_pMessage)
        return;
    CEdit* pBox = static_cast<CEdit*>(GetDlgItem(IDC_SMS_TO));
    int start = 0, end = 0;
    pBox->GetSel(start, end);
    int firstLine = pBox->GetFirstVisibleLine();
    CString before;
    pBox->GetWindowText(before);
    ParseRecipients();
    UpdateCounters();
    CString after;
    pBox->GetWindowText(after);
    if (after == before)
        return;
    // The new text starts at the top, so scrolling down by the old first line shows the same part
    // again.
    pBox->LineScroll(firstLine);
    // A blank the rebuilt text put before the caret moves it one further.
    if (start < after.GetLength() && start > 1 && after[start - 1] == ' ')
        ++start;
    // With the caret at 9 and a blank at position 8 of the new text, it lands at 10. A selection
    // is reduced to its start.
    pBox->SetSel(start, start);
}

void CDlgSMSOut::OnTextChange()
{
    UpdateCounters();
}

void CDlgSMSOut::OnTextKillFocus()
{
    UpdateTitle();
}

// Updates first, so the popup opens with the right items greyed.
void CDlgSMSOut::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    UpdateCounters();
    CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

// Copies priority and text into the message. Recipients are not read here; ParseRecipients has to
// have put them there.
void CDlgSMSOut::ReadControls()
{
    CComboBox* pPriority = static_cast<CComboBox*>(GetDlgItem(IDC_SMS_PRIORITY));
    m_pMessage->m_nPriority = pPriority->GetCurSel() == 1 ? 2 : 0;
    GetDlgItemText(IDC_SMS_TEXT, m_pMessage->m_strText);
}

// Asks the modem, with its timeout. A failure is logged and gives an empty string, so the caller
// gets no separate error.
CString CDlgSMSOut::OwnNumber()
{
    char number[128] = "";
    DWORD rc = VyxGetPhoneNumber(number, sizeof number, CUtility::GetModemTimeout());
    if (rc != 0) {
        CUtility::LogMessage("Get PhoneNumber failed(%i)", kLogSource, 3, __LINE__, (int)rc);
        return CString();
    }
    // Ends the string even if the call filled the whole buffer.
    number[sizeof number - 1] = 0;
    return number;
}

// Checks the length, then the required fields, then each recipient. The first failure shows its
// message, puts the focus on the field concerned and returns FALSE. Nothing in the message is
// changed.
BOOL CDlgSMSOut::Validate()
{
    CString text, to;
    GetDlgItemText(IDC_SMS_TEXT, text);
    GetDlgItemText(IDC_SMS_TO, to);
    BOOL interim = g_pAppData && g_pAppData->m_prefs.m_pri.m_nInterimEmailSoln != 0;
    CSmsComposeRules::Count count = CSmsComposeRules::CountLength(text, *m_pMessage, MaxLength(), interim);
    // The edit limit alone is not enough: it restricts typing, not text set by the program, and
    // recipients added later can raise the counted length.
    if (count.nLength > count.nLimit) {
        CString message;
        message.LoadString(IDS_SMS_TOO_LONG);
        if (interim) {
            CString note;
            note.LoadString(IDS_SMS_EMAIL_COUNTS);
            message += "\r\n" + note;
        }
        CUtility::AppMessageBox(message, m_hWnd, MB_OK);
        GetDlgItem(IDC_SMS_TEXT)->SetFocus();
        return FALSE;
    }
    if (to.IsEmpty() || text.IsEmpty()) {
        CUtility::AppMessageBoxId(IDS_SMS_REQUIRED_FIELDS, m_hWnd, MB_OK);
        GetDlgItem(to.IsEmpty() ? IDC_SMS_TO : IDC_SMS_TEXT)->SetFocus();
        return FALSE;
    }
    CString own = OwnNumber();
    int carrier = g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0;
    ISmsHost& host = CSMSBox::Host();
    // The debug switch or the advanced items each turn off the check against the own number.
    BOOL selfCheck = !host.IsDebugSwitch() && !host.IsAdvancedItems();
    // Goes over the parsed slots, not the text in the box, so ParseRecipients must have run since
    // the last change. The own number was fetched once, before the loop, to avoid asking the modem
    // for each recipient.
    for (const SMSRecipient& slot : m_pMessage->m_Recipients) {
        if (!slot.IsInUse())
            continue;
        UINT failure = CSmsComposeRules::CheckAddress(slot.m_strAddress, carrier, own, selfCheck);
        if (!failure)
            continue;
        CUtility::AppMessageBoxId(failure, m_hWnd, MB_OK);
        CEdit* pBox = static_cast<CEdit*>(GetDlgItem(IDC_SMS_TO));
        int at = CSmsComposeRules::FindInBox(to, slot.m_strAddress);
        // Selects the faulty address and scrolls it into view. A negative position means it was
        // not found in the box, and then just the focus moves.
        if (at >= 0) {
            pBox->SetSel(at, at + slot.m_strAddress.GetLength());
            pBox->SendMessage(EM_SCROLLCARET, 0, 0);
        }
        pBox->SetFocus();
        return FALSE;
    }
    return TRUE;
}

// What happens depends on the status of the message. Unsent ones go straight to StartSend,
// finished ones need a confirmation, and interrupted or failed ones go through the resend dialog.
// A second click during a send does nothing.
void CDlgSMSOut::OnSend()
{
    if (!m_pMessage || m_bSending)
        return;
    switch (m_pMessage->m_nStatus) {
    case CSMSMessage::kNotSent:
    case CSMSMessage::kSavedUnsent:
        StartSend();
        break;
    case CSMSMessage::kSent:
    case CSMSMessage::kDelivered:
        if (CUtility::AppMessageBoxId(IDS_SMS_RESEND_AS_NEW, m_hWnd, MB_YESNO) != IDYES)
            break;
        // Without this reset the send would skip the recipients that already have the message.
        for (SMSRecipient& slot : m_pMessage->m_Recipients)
            slot.m_nStatus = CSMSMessage::kNotSent;
        StartSend();
        break;
    case CSMSMessage::kSending:
    case CSMSMessage::kSendFailed:
        // The dialog is modeless, so OnSend returns at once and the send goes on in
        // CloseResendWarning. A dialog that is still open is shown again.
        if (!m_pResendDlg) {
            m_pResendDlg = new CDlgSMSResendWarning(this);
            m_pResendDlg->Create(CDlgSMSResendWarning::IDD, this);
        }
        m_pResendDlg->ShowWindow(SW_SHOW);
        m_pResendDlg->SetActiveWindow();
        break;
    default:
        break;
    }
}

// Takes the result of the resend dialog. CanClose calls it with IDCANCEL just to get rid of the
// dialog.
void CDlgSMSOut::CloseResendWarning(int nResult)
{
    CDlgSMSResendWarning* pDlg = m_pResendDlg;
    if (!pDlg)
        return;
    // Cleared before the window is destroyed, so a nested call finds nothing to close. The choice
    // is read next, while the dialog object still exists.
    m_pResendDlg = NULL;
    BOOL all = pDlg->IsAllChosen();
    pDlg->DestroyWindow();
    delete pDlg;
    EnableWindow(TRUE);
    if (nResult != IDOK || !m_pMessage)
        return;
    // The send skips recipients already sent or delivered.
    if (all) {
        for (SMSRecipient& slot : m_pMessage->m_Recipients)
            slot.m_nStatus = CSMSMessage::kNotSent;
    }
    StartSend();
}

// The typed recipients are parsed first, so the dialog starts from what is in the box. It works on
// this window's own message, and its result arrives in CloseAddRecipients.
void CDlgSMSOut::OnRecipientsButton()
{
    CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
    if (pBook && !pBook->CanModify("", this))
        return;
    ParseRecipients();
    if (!m_pAddRecipientsDlg) {
        m_pAddRecipientsDlg = new CDlgAddSMSRecipients(this);
        m_pAddRecipientsDlg->SetMessage(m_pMessage);
        m_pAddRecipientsDlg->Create(CDlgAddSMSRecipients::IDD, this);
    } else {
        m_pAddRecipientsDlg->SetMessage(m_pMessage);
    }
    m_pAddRecipientsDlg->ShowWindow(SW_SHOW);
    m_pAddRecipientsDlg->SetActiveWindow();
}

// Same order as in CloseResendWarning: clear the member, then destroy and delete. On OK the box is
// rebuilt from the message that the dialog was given; on cancel the box is left as it is.
void CDlgSMSOut::CloseAddRecipients(int nResult)
{
    CDlgAddSMSRecipients* pDlg = m_pAddRecipientsDlg;
    if (!pDlg)
        return;
    m_pAddRecipientsDlg = NULL;
    pDlg->DestroyWindow();
    delete pDlg;
    EnableWindow(TRUE);
    if (nResult != IDOK || !m_pMessage)
        return;
    SetDlgItemText(IDC_SMS_TO, GetRecipientText(*m_pMessage));
    UpdateCounters();
}

// TRUE only if the message was stored. Without an Outbox, after a refusal, or with a status such
// as kSending, the result is FALSE. CanClose uses it to decide whether the window may go.
BOOL CDlgSMSOut::SaveToOutbox()
{
    CSMSBox* pOutbox = g_pAppData ? g_pAppData->m_pOutbox : NULL;
    if (!pOutbox)
        return FALSE;
    ReadControls();
    BOOL stored = FALSE;
    switch (m_pMessage->m_nStatus) {
    case CSMSMessage::kSent:
    case CSMSMessage::kDelivered:
        // Cancel is the default button, so pressing Enter by habit does not store a second copy.
        // After OK the recipients are reset and the message is stored like an unsent one.
        if (CUtility::AppMessageBoxId(IDS_SMS_SAVE_AS_NEW, m_hWnd, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
            return FALSE;
        for (SMSRecipient& slot : m_pMessage->m_Recipients)
            slot.m_nStatus = CSMSMessage::kNotSent;
        // fall through
    case CSMSMessage::kNotSent:
    case CSMSMessage::kSavedUnsent:
    case CSMSMessage::kSendFailed:
        // Stored as saved and unsent whatever the status was before, a failed send included.
        pOutbox->AddOrUpdate(*m_pMessage, CSMSMessage::kSavedUnsent);
        // Posted, so the manager reloads its list after this method has finished.
        if (m_pManager && m_pManager->GetSafeHwnd())
            m_pManager->PostMessage(CDlgSMSManager::UM_SMS_REFRESH, 0, 0);
        stored = TRUE;
        break;
    default:
        break;
    }
    CWaitCursor wait;
    pOutbox->Save();
    return stored;
}

// Parses first, because SaveToOutbox reads text and priority from the controls but not the
// recipients.
void CDlgSMSOut::OnSave()
{
    ParseRecipients();
    if (SaveToOutbox())
        CUtility::AppMessageBoxId(IDS_SMS_SAVED, m_hWnd, MB_OK | MB_ICONINFORMATION);
}

// Asks what has to be asked before the window goes, but does not close it. FALSE means it must
// stay; CDlgSMSManager::Close then stops closing altogether.
BOOL CDlgSMSOut::CanClose()
{
    CloseAddRecipients(IDCANCEL);
    CloseResendWarning(IDCANCEL);
    // A running send is stopped only after the user agrees. The unlocked window then goes on to
    // the question about saving.
    if (m_bSending) {
        if (CUtility::AppMessageBoxId(IDS_SMS_CLOSE_WHILE_SENDING, m_hWnd, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
        StopSending();
        SetSendingUi(FALSE);
    }
    if (!m_pMessage)
        return TRUE;
    ReadControls();
    CSMSBox* pOutbox = g_pAppData ? g_pAppData->m_pOutbox : NULL;
    // Zero means nothing to save, and also stands for a missing Outbox. A negative result asks
    // about saving a new message, a positive one about saving changes.
    int compared = pOutbox ? pOutbox->Compare(*m_pMessage) : 0;
    if (compared == 0)
        return TRUE;
    CString question;
    question.LoadString(compared < 0 ? IDS_SMS_ASK_SAVE_NEW : IDS_SMS_SAVE_CHANGES);
    switch (CUtility::AppMessageBox(question, m_hWnd, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDNO:
        return TRUE;
    default:
        // If saving does not succeed, the window stays open and the text is kept.
        return SaveToOutbox();
    }
}

// RemoveCompose deletes this object, so it has to be the last statement. The manager is activated
// beforehand, while this window still exists. Without a manager just the window is destroyed.
void CDlgSMSOut::CloseSelf()
{
    if (!m_pManager) {
        DestroyWindow();
        return;
    }
    m_pManager->SetActiveWindow();
    m_pManager->RemoveCompose(this);
}

// The close command, WM_CLOSE, OnOK and OnCancel all come through here, so none of them gets past
// the questions in CanClose.
void CDlgSMSOut::OnFileClose()
{
    if (CanClose())
        CloseSelf();
}

void CDlgSMSOut::OnClose()
{
    OnFileClose();
}

void CDlgSMSOut::OnOK()
{
    OnFileClose();
}

// The base version would end the dialog without asking about unsaved text.
void CDlgSMSOut::OnCancel()
{
    OnFileClose();
}

// Caught here because the dialog's keyboard handling would otherwise turn Escape into Cancel,
// which leads to OnFileClose.
BOOL CDlgSMSOut::PreTranslateMessage(MSG* pMsg)
{
    // Escape does not close the window.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Passes the command to the focused edit box as its own window message. If the focus is not in an
// edit box of this window, nothing happens.
void CDlgSMSOut::OnEditCommand(UINT nId)
{
    CWnd* pFocus = GetFocus();
    if (!IsEditOf(this, pFocus))
        return;
    switch (nId) {
    case ID_EDIT_UNDO:
        pFocus->SendMessage(EM_UNDO, 0, 0);
        break;
    case ID_EDIT_CUT:
        pFocus->SendMessage(WM_CUT, 0, 0);
        break;
    case ID_EDIT_COPY:
        pFocus->SendMessage(WM_COPY, 0, 0);
        break;
    case ID_EDIT_PASTE:
        pFocus->SendMessage(WM_PASTE, 0, 0);
        break;
    case ID_EDIT_CLEAR:
        pFocus->SendMessage(WM_CLEAR, 0, 0);
        break;
    case ID_EDIT_SELECT_ALL:
        // From 0 to -1 selects the whole text.
        pFocus->SendMessage(EM_SETSEL, 0, -1);
        pFocus->SendMessage(EM_SCROLLCARET, 0, 0);
        break;
    default:
        break;
    }
}

// Reports F1 as handled even when there is no utility object, so it is not passed on.
BOOL CDlgSMSOut::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(193, FALSE);
    return TRUE;
}

// Stretches the two edit boxes to the new size while their top left corners stay. With the
// advanced items shown the layout stays fixed. WM_SIZE can also arrive before the controls exist,
// hence the test for the text box.
void CDlgSMSOut::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (CSMSBox::Host().IsAdvancedItems() || !GetDlgItem(IDC_SMS_TEXT))
        return;
    CRect text, to;
    GetDlgItem(IDC_SMS_TEXT)->GetWindowRect(&text);
    ScreenToClient(&text);
    GetDlgItem(IDC_SMS_TO)->GetWindowRect(&to);
    ScreenToClient(&to);
    // A client width of 300 and a left edge at 10 give a width of 288, so the box ends at 298. The
    // recipient box is widened the same way but keeps its height.
    GetDlgItem(IDC_SMS_TEXT)->MoveWindow(text.left, text.top, cx - kEdgeGap - text.left, cy - kEdgeGap - text.top);
    GetDlgItem(IDC_SMS_TO)->MoveWindow(to.left, to.top, cx - kEdgeGap - to.left, to.Height());
}

// Adds one address to the message and rebuilds the box from it. A null address is handled as an
// empty one. If the rules refuse the address, FALSE comes back and the box is unchanged. The name
// is not used.
BOOL CDlgSMSOut::AddRecipient(LPCSTR /*lpszName*/, LPCSTR lpszAddress)
{
    if (!m_pMessage || !CSmsComposeRules::AddRecipient(*m_pMessage, lpszAddress ? lpszAddress : ""))
        return FALSE;
    CUtility::LogMessage("AddRecipient()", kLogSource, 0, __LINE__);
    CEdit* pBox = static_cast<CEdit*>(GetDlgItem(IDC_SMS_TO));
    pBox->SetWindowText(GetRecipientText(*m_pMessage));
    UpdateCounters();
    pBox->SetSel(0, -1);
    // A scroll distance larger than the box needs, to bring the end of the list into view. The
    // focus then moves to the text.
    pBox->LineScroll(100);
    GetDlgItem(IDC_SMS_TEXT)->SetFocus();
    return TRUE;
}
