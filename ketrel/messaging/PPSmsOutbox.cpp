// The Outbox tab; see PPSmsOutbox.h.
#include "PPSmsOutbox.h"

#include "BitmapWnd.h"
#include "DlgSMSManager.h"
#include "DlgSMSOut.h"
#include "SMSBox.h"
#include "SmsPageText.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Shows the messages of the outbox store in a list with a preview and leads back to editing one.
// OnInitDialog builds the controls and fills the list at once; the overrides then supply row
// texts, preview, sort order and counts. Opening a message is left to the manager window, which
// receives ID_SMS_EDIT from a double click or from the OK command. Clicked links are handed to the
// Inbox page, so they need a manager that has one.
const DWORD kHelpOutbox = 192;

CSmsPageText::Switches Switches()
{
    // The values are read anew for each preview, so a changed debug switch takes effect with the
    // next one. Without application data the carrier id is 0.
    CSmsPageText::Switches switches = {g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0,
                                       CSMSBox::Host().IsDebugSwitch(), FALSE};
    return switches;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPPSmsOutbox, CSmsListPage)
    ON_WM_HELPINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPPSmsOutbox::CPPSmsOutbox() : CSmsListPage(IDD_SMS_OUTBOX_PAGE), m_pIcon(NULL) {}

CPPSmsOutbox::~CPPSmsOutbox()
{
    delete m_pIcon;
}

CSMSBox* CPPSmsOutbox::Store() const
{
    return g_pAppData ? g_pAppData->m_pOutbox : NULL;
}

BOOL CPPSmsOutbox::OnInitDialog()
{
    CSmsListPage::OnInitDialog();
    // These positions are the column numbers used by FillRow, Compare and SortByColumn; the widths
    // array has one entry for each.
    static const Column kColumns[] = {
        {0, 4, 24}, {0, 2, 16}, {0, 5, 26}, {IDS_SMS_COL_TO, 0, -1}, {IDS_SMS_COL_TEXT, 0, -1},
        {IDS_SMS_COL_MODIFIED, 0, -1},
    };
    static const int kNoWidths[6] = {};
    const int* widths = g_pAppData ? g_pAppData->m_prefs.m_global.m_nSmsOutboxColumnWidth : kNoWidths;
    // The last argument is NULL where the Inbox passes its unread test, as no such test applies to
    // these rows.
    CreateControls(IDC_SMS_OUTBOX_TEMPLATE, IDC_SMS_OUTBOX_LIST, IDC_SMS_OUTBOX_HEADER, kColumns, widths, NULL);
    for (UINT column : {0u, 1u, 2u})
        m_list.CompareItems(column);

    CRect place;
    if (CWnd* pPlace = GetDlgItem(IDC_SMS_ICON_PLACE)) {
        pPlace->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_pIcon = new CBitmapWnd;
    m_pIcon->Create(NULL, "", WS_CHILD | WS_VISIBLE, place, this, IDC_SMS_OUTBOX_ICON);
    m_pIcon->LoadResourceBitmap(IDB_SMS_OUTBOX, 1);
    SetPicture(m_pIcon);
    m_list.SortByColumn(5, 1);
    Refresh();
    return TRUE;
}

void CPPSmsOutbox::FillRow(int nRow, const CSMSMessage& message)
{
    m_list.SetItem(nRow, 1, LVIF_IMAGE, NULL, CSmsPageText::PriorityImage(message.m_nPriority), 0, 0, 0);
    m_list.SetItem(nRow, 2, LVIF_IMAGE, NULL, CSmsPageText::OutboxStatusImage(message.m_nStatus), 0, 0, 0);
    m_list.SetItemText(nRow, 3, CDlgSMSOut::GetRecipientText(message));
    CString text(message.m_strText);
    CUtility::CleanText(text, ' ');
    m_list.SetItemText(nRow, 4, text);
    // This column shows the time of the last change, where the Inbox shows the message's own time
    // stamp.
    m_list.SetItemText(nRow, 5, CUtility::FormatDateTime(message.m_timeModified, FALSE));
}

CString CPPSmsOutbox::PreviewText(const CSMSMessage& message)
{
    return CSmsPageText::OutboxPreview(message, Switches());
}

int CPPSmsOutbox::Compare(const CSMSMessage& first, const CSMSMessage& second, int nColumn) const
{
    return CSmsPageText::CompareOutbox(first, second, nColumn);
}

void CPPSmsOutbox::UpdateStatus()
{
    CSMSBox* pStore = Store();
    int unsent = 0;
    if (pStore)
        pStore->CountUnsent(&unsent);
    if (m_status.GetSafeHwnd())
        m_status.SetWindowText(CSmsPageText::OutboxStatus(pStore ? pStore->GetCount() : 0, unsent));
}

void CPPSmsOutbox::UpdateMenu()
{
    EnableMenuItem(ID_SMS_DELETE, AnyMarked());
    CSMSBox* pStore = Store();
    // Editing needs a selected row, while deleting above needs marked ones. The window is checked
    // first because the list may not have been created yet.
    EnableMenuItem(ID_SMS_EDIT, m_list.GetSafeHwnd() && m_list.GetSelectionMark() >= 0);
    EnableMenuItem(ID_SMS_DELETE_ALL, pStore && pStore->GetCount() > 0);
}

void CPPSmsOutbox::OnRowDoubleClick(int nRow)
{
    // The manager opens the selected message.
    ShowPreview(nRow);
    // The command is posted, so the list finishes handling the double click before the manager
    // opens the message.
    if (m_pManager)
        m_pManager->PostMessage(WM_COMMAND, ID_SMS_EDIT, 0);
}

BOOL CPPSmsOutbox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A high word of 1 marks a command that came from an accelerator key; a click on a button
    // carries 0 and goes to the base class.
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == 1 && m_pManager) {
        m_pManager->SendMessage(WM_COMMAND, ID_SMS_EDIT, 0);
        return TRUE;
    }
    return CSmsListPage::OnCommand(wParam, lParam);
}

BOOL CPPSmsOutbox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CString link;
    UINT button = 0;
    if (!IsPreviewLink(lParam, link, button))
        return CSmsListPage::OnNotify(wParam, lParam, pResult);
    // Links act as on the Inbox page.
    CPPSmsInbox* pInbox = m_pManager ? m_pManager->GetInboxPage() : NULL;
    // The link is stored in the Inbox page because its dialling and link menu read it from there.
    // Without that page the click is consumed without effect.
    if (button && pInbox) {
        pInbox->SetLink(link);
        pInbox->OnLink(m_pRichView, link, button);
    }
    *pResult = 0;
    return TRUE;
}

BOOL CPPSmsOutbox::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(kHelpOutbox, FALSE);
    return TRUE;
}

void CPPSmsOutbox::OnDestroy()
{
    // The widths go into the Outbox's own array, apart from those of the Inbox.
    if (g_pAppData)
        StoreColumnWidths(g_pAppData->m_prefs.m_global.m_nSmsOutboxColumnWidth);
    CSmsListPage::OnDestroy();
}
