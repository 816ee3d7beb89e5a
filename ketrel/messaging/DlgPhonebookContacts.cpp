// The phone book's contact commands and the requests of other windows:
// add, edit and delete, the lookups, adding a number and creating a
// contact, each through Outlook when "Auto Sync Outlook" is 1 and Outlook
// answers, else on the file with the change kept for the next
// synchronisation. Also what the user sees of Outlook.
#include "DlgPhonebook.h"

#include "AppData.h"
#include "DlgContactConflict.h"
#include "DlgContactProperties.h"
#include "Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

// The item type handed to Outlook's CreateItem to get a new, empty contact.
const long kContactItem = 2;

// Copies only the first kFields fields, so whatever else the contact holds stays as it is. The
// flag is raised but never lowered here: the caller sets it to FALSE first. The comparison is
// exact, so changing "smith" to "Smith" counts as a change.
void CopyDialogFields(const CDlgContactProperties& dlg, CContactStruct& contact, BOOL* pbChanged)
{
    for (int i = 0; i < CDlgContactProperties::kFields; ++i) {
        if (contact.m_fields[i] != dlg.m_fields[i]) {
            contact.m_fields[i] = dlg.m_fields[i];
            *pbChanged = TRUE;
        }
    }
}

}  // namespace

int CDlgPhonebook::ConnectOutlook(COutlookFolder& folder, COutlookApplication& app)
{
    return m_outlook.Connect(folder, app);
}

int CDlgPhonebook::DisconnectOutlook()
{
    return m_outlook.Disconnect();
}

// The error owner is cleared because the synchronisation runs on the update thread, so AskDisable
// then asks without an owner window. Only a positive result marks the book as synchronised; zero
// or a negative one leaves m_bSynchronised as it was and goes back to the caller.
int CDlgPhonebook::SyncWithOutlook()
{
    m_hErrorOwner = NULL;
    int result = m_outlook.Sync(m_book);
    if (result > 0)
        m_bSynchronised = TRUE;
    return result;
}

CDlgPhonebook::OutlookResult CDlgPhonebook::RunWithOutlook(
    HWND hErrorOwner, const std::function<OutlookResult(COutlookApplication&, COutlookFolder&)>& work)
{
    COutlookApplication app;
    COutlookFolder folder;
    // Asked on this thread: the phone book owns the question unless the
    // caller names a window.
    m_hErrorOwner = hErrorOwner ? hErrorOwner : m_hWnd;
    // Without a connection the work is never called and there is nothing to disconnect, so the
    // caller goes straight to its file branch.
    if (ConnectOutlook(folder, app) < 0)
        return OutlookLocal;
    OutlookResult result = OutlookLocal;
    m_bInOutlook = TRUE;
    try {
        // Outlook items are locals of the work, so they are gone, also after an exception, before
        // DisconnectOutlook is called below.
        result = work(app, folder);
    } catch (CException* e) {
        m_outlook.ReportError(e, FALSE);
        e->Delete();
        // An exception counts as "not done in Outlook" and the caller repeats the job on the file.
        // The work should therefore change the book only after the Outlook calls that can throw.
        result = OutlookLocal;
    }
    DisconnectOutlook();
    m_bInOutlook = FALSE;
    // However many refills the work asked for, one is carried out here. m_bInOutlook is already
    // down, so this call is not put off again.
    if (m_bRefillDeferred) {
        m_bRefillDeferred = FALSE;
        Refill();
    }
    return result;
}

// Posted rather than sent, so the command does not wait for the main window. The pointer is loaded
// once, so the test and the call use the same value; with no main window nothing happens.
void CDlgPhonebook::NotifyContactsChanged()
{
    if (CDlgKetrel* pMain = g_pDlgKetrel.load())
        pMain->PostMessage(UM_CONTACTS_CHANGED);
}

// Climbs from a number's row to the top row of its contact, whose item data is the index in the
// book: a number below a row with data 7 gives GetAt(7). The lock covers only the lookup. The
// pointer returned stays good only until a reread frees the contacts, which is why the commands
// set m_bBusy before they go on using it.
CContactStruct* CDlgPhonebook::SelectedContact(CString* pRowText)
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (!hItem)
        return NULL;
    while (HTREEITEM hParent = m_tree.GetParentItem(hItem))
        hItem = hParent;
    if (pRowText)
        *pRowText = m_tree.GetItemText(hItem);
    CPhoneBook::Lock lock(m_book);
    return m_book.GetAt((int)m_tree.GetItemData(hItem));
}

BOOL CDlgPhonebook::AskOverwrite(const CString& strOld, CWnd* pOwner)
{
    CString format;
    format.LoadString(IDS_PB_OVERWRITE);
    CString text;
    text.Format(format, (LPCSTR)strOld);
    CString caption;
    caption.LoadString(IDS_PB_OVERWRITE_CAPTION);
    return ::MessageBoxA(pOwner ? pOwner->m_hWnd : m_hWnd, text, caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CDlgPhonebook::OnAddContact()
{
    if (!CanModify("", NULL))
        return;
    m_bBusy = TRUE;
    // OutlookDone means that Outlook's own form took the place of the dialog below, even if the
    // user saved nothing in it.
    OutlookResult outlook = !AutoSync() ? OutlookLocal : RunWithOutlook(NULL, [this](COutlookApplication& app, COutlookFolder&) {
        COutlookContactItem item(app.CreateItem(kContactItem));
        COutlookSync::DisplayModal(item);
        // Outlook gives an item its entry id when it is saved. An empty one means the form was
        // closed without saving, so there is no contact to add.
        if (item.GetEntryID().IsEmpty())
            return OutlookDone;
        CContactStruct* pContact = new CContactStruct;
        if (!COutlookSync::ReadContact(*pContact, item)) {
            delete pContact;
            return OutlookDone;
        }
        // The book takes over the pointer here; until this point the work had to delete it itself.
        InsertSorted(pContact);
        Refill();
        NotifyContactsChanged();
        return OutlookDone;
    });
    if (outlook == OutlookDone) {
        m_bBusy = FALSE;
        return;
    }
    // Reached when Auto Sync is off, Outlook could not be connected, or the work threw.
    CDlgContactProperties dlg(this);
    m_pOpenDialog = &dlg;
    INT_PTR result = dlg.DoModal();
    m_pOpenDialog = NULL;
    if (result == IDOK) {
        CContactStruct* pContact = new CContactStruct;
        BOOL bChanged = FALSE;
        CopyDialogFields(dlg, *pContact, &bChanged);
        // Marks the contact as unknown to Outlook, for the next synchronisation to pick up.
        pContact->SetSyncState(CContactStruct::SYNC_NEW);
        InsertSorted(pContact);
        Refill();
        NotifyContactsChanged();
    }
    m_bBusy = FALSE;
}

void CDlgPhonebook::OnEditContact()
{
    if (!CanModify("", NULL))
        return;
    CContactStruct* pContact = SelectedContact();
    if (!pContact)
        return;
    m_bBusy = TRUE;
    ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    // Evaluated left to right: Outlook is tried only with Auto Sync on and a contact that has an
    // Outlook entry. In the other cases, or when Outlook fails, the program's own dialog is used.
    BOOL bLocal = !AutoSync() || !pContact->IsLinked() ||
                  RunWithOutlook(NULL, [this, pContact](COutlookApplication&, COutlookFolder& folder) {
                      {
                          // The braces let go of the displayed item before the entry is fetched
                          // again, so the comparison works on what was stored.
                          COutlookContactItem item(m_outlook.FindItem(folder, pContact->m_entryId));
                          COutlookSync::DisplayModal(item);
                      }
                      COutlookContactItem again(m_outlook.FindItem(folder, pContact->m_entryId));
                      CContactStruct read;
                      if (!COutlookSync::ReadContact(read, again))
                          return OutlookDone;
                      BOOL bChanged = FALSE;
                      for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
                          bChanged = bChanged || pContact->m_fields[i] != read.m_fields[i];
                      if (bChanged) {
                          // Taken out and inserted again, because a changed name can move the
                          // contact to another place in the sorted list. The object stays the
                          // same, so pContact remains valid.
                          m_book.Remove(pContact);
                          for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
                              pContact->m_fields[i] = read.m_fields[i];
                          InsertSorted(pContact);
                          Refill();
                      }
                      return OutlookDone;
                  }) == OutlookLocal;
    if (bLocal) {
        CDlgContactProperties dlg(this);
        for (int i = 0; i < CDlgContactProperties::kFields; ++i)
            dlg.m_fields[i] = pContact->m_fields[i];
        // The values before the edit, taken while the contact still has them. Only a linked
        // contact needs them, as only it has a counterpart in Outlook.
        CContactStruct* pSnapshot = pContact->IsLinked() ? CPhoneBook::MakeSnapshot(*pContact) : NULL;
        m_pOpenDialog = &dlg;
        INT_PTR result = dlg.DoModal();
        m_pOpenDialog = NULL;
        BOOL bChanged = FALSE;
        if (result == IDOK) {
            // An unchanged contact keeps its place: taken out and put back
            // it could pass one that sorts alike, and the rows, which are
            // only refilled after a change, would then name the other one.
            CPhoneBook::Lock lock(m_book);
            // The lock is held from the first changed field to the insertion, so no other thread
            // that takes it finds new names at the old place.
            CopyDialogFields(dlg, *pContact, &bChanged);
            if (bChanged) {
                m_book.Remove(pContact);
                m_book.MarkChanged(pContact, pSnapshot);
                // MarkChanged now owns the snapshot. Setting the pointer to NULL keeps the delete
                // below for the other cases: Cancel, or OK with nothing changed.
                pSnapshot = NULL;
                InsertSorted(pContact);
            }
        }
        delete pSnapshot;
        if (bChanged)
            Refill();
    }
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    m_bBusy = FALSE;
}

void CDlgPhonebook::OnDeleteContact()
{
    if (!CanModify("", NULL))
        return;
    CString row;
    CContactStruct* pContact = SelectedContact(&row);
    if (!pContact)
        return;
    // Busy while the question is open too: an update that started then
    // would free the contact under it.
    m_bBusy = TRUE;
    CString question;
    question.LoadString(IDS_PB_DELETE_ASK);
    question += "\n" + row;
    // No is the default button, so a hasty Enter deletes nothing.
    if (CUtility::AppMessageBox(question, m_hWnd, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        m_bBusy = FALSE;
        return;
    }
    ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    BOOL bLocal = !AutoSync() || !pContact->IsLinked() ||
                  RunWithOutlook(NULL, [this, pContact](COutlookApplication&, COutlookFolder& folder) {
                      // Outlook's item goes first. If finding or deleting it throws, the contact
                      // is still in the book and the local branch below marks it instead.
                      COutlookContactItem item(m_outlook.FindItem(folder, pContact->m_entryId));
                      item.Delete();
                      m_book.Remove(pContact);
                      delete pContact;
                      SaveFile();
                      return OutlookDone;
                  }) == OutlookLocal;
    // After OutlookDone the contact has been freed, so pContact may be used only inside this
    // branch.
    if (bLocal) {
        if (pContact->IsLinked()) {
            // A linked contact stays in the book as a reminder that its Outlook item has still to
            // go. One without a link has nothing to delete there and is removed at once.
            pContact->SetSyncState(CContactStruct::SYNC_DELETED);
        } else {
            m_book.Remove(pContact);
            delete pContact;
        }
        SaveFile();
    }
    Refill();
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    m_bBusy = FALSE;
}

// With the phone book preference off, or before the application data exists, the answer is FALSE
// and both strings keep their contents.
BOOL CDlgPhonebook::FindByNumber(LPCSTR lpszNumber, CString& strFirst, CString& strLast)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bPhoneBook)
        return FALSE;
    return m_book.FindByNumber(lpszNumber, strFirst, strLast);
}

BOOL CDlgPhonebook::FindByEmail(LPCSTR lpszAddress, CString& strFirst, CString& strLast)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bPhoneBook)
        return FALSE;
    return m_book.FindByEmail(lpszAddress, strFirst, strLast);
}

// Adds to whatever the box already holds. Skipped contacts make row and index differ, hence the
// item data: with contacts 0, 1 and 2, and 1 deleted, the two rows carry 0 and 2. The lock spans
// the loop so that all indexes belong to one state of the book.
void CDlgPhonebook::FillContactCombo(CComboBox* pCombo)
{
    CPhoneBook::Lock lock(m_book);
    for (int i = 0; i < m_book.m_contacts.GetSize(); ++i) {
        const CContactStruct* pContact = m_book.GetAt(i);
        // A contact deleted while Outlook was off takes no new number.
        if (pContact->GetSyncState() == CContactStruct::SYNC_DELETED)
            continue;
        int item = pCombo->AddString(FormatContactName(pContact->m_fields[CContactStruct::kFirstName],
                                                       pContact->m_fields[CContactStruct::kLastName]));
        pCombo->SetItemData(item, (DWORD_PTR)i);
    }
}

BOOL CDlgPhonebook::AddNumberToContact(LPCSTR lpszNumber, int nContact, int nField, CWnd* pOwner)
{
    // A reread frees the contacts an index names.
    if (IsUpdating())
        return CheckModify("", pOwner, FALSE);
    CContactStruct* pContact = NULL;
    {
        CPhoneBook::Lock lock(m_book);
        pContact = m_book.GetAt(nContact);
    }
    // The range runs from the first phone to the last e-mail, both included, so a caller cannot
    // overwrite a name through nField.
    if (!pContact || nField < CContactStruct::kFirstPhone || nField > CContactStruct::kLastEmail)
        return FALSE;
    CString number(lpszNumber ? lpszNumber : "");

    if (AutoSync() && pContact->IsLinked()) {
        OutlookResult outlook = RunWithOutlook(
            pOwner ? pOwner->m_hWnd : NULL, [&](COutlookApplication&, COutlookFolder& folder) {
                COutlookContactItem item(m_outlook.FindItem(folder, pContact->m_entryId));
                // An empty field is filled without a question.
                if (!pContact->m_fields[nField].IsEmpty() && !AskOverwrite(pContact->m_fields[nField], pOwner))
                    return OutlookRefused;
                item.SetField(nField, number);
                item.Save();
                // The book follows only after Save has returned. If Outlook throws before that,
                // the local path below starts from the old value and asks about overwriting it
                // again.
                m_book.Remove(pContact);
                pContact->m_fields[nField] = number;
                InsertSorted(pContact);
                Refill();
                return OutlookDone;
            });
        // Done answers TRUE and a refused overwrite FALSE; only OutlookLocal goes on to the file.
        if (outlook != OutlookLocal)
            return outlook == OutlookDone;
    }
    // Such a contact stays in the book until it is synchronised, so an index can still lead to it.
    if (pContact->GetSyncState() == CContactStruct::SYNC_DELETED) {
        CUtility::AppMessageBoxId(IDS_PB_PREVIOUSLY_DELETED, pOwner ? pOwner->m_hWnd : m_hWnd,
                                  MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!pContact->m_fields[nField].IsEmpty() && !AskOverwrite(pContact->m_fields[nField], pOwner))
        return FALSE;
    // Taken before the field changes and handed to MarkChanged, so it is not deleted here. It is
    // NULL for a contact without a link.
    CContactStruct* pSnapshot = pContact->IsLinked() ? CPhoneBook::MakeSnapshot(*pContact) : NULL;
    m_book.Remove(pContact);
    pContact->m_fields[nField] = number;
    m_book.MarkChanged(pContact, pSnapshot);
    InsertSorted(pContact);
    Refill();
    return TRUE;
}

BOOL CDlgPhonebook::CreateContact(LPCSTR lpszFirst, LPCSTR lpszLast, LPCSTR lpszNumber, int nField, CWnd* pOwner)
{
    if (nField < CContactStruct::kFirstPhone || nField > CContactStruct::kLastEmail)
        return FALSE;
    if (IsUpdating())
        return CheckModify("", pOwner, FALSE);
    CContactStruct* pContact = new CContactStruct;
    pContact->m_fields[CContactStruct::kFirstName] = lpszFirst ? lpszFirst : "";
    pContact->m_fields[CContactStruct::kLastName] = lpszLast ? lpszLast : "";
    pContact->m_fields[nField] = lpszNumber ? lpszNumber : "";
    // Set before Outlook is tried: if that fails, the contact simply remains new and waits for the
    // next synchronisation.
    pContact->SetSyncState(CContactStruct::SYNC_NEW);

    if (AutoSync()) {
        // The result is not needed, since the contact goes into the book whatever happens. It
        // becomes SYNC_CLEAN only when the item could be read back into it; otherwise it stays
        // SYNC_NEW.
        RunWithOutlook(pOwner ? pOwner->m_hWnd : NULL, [pContact](COutlookApplication& app, COutlookFolder&) {
            COutlookContactItem item(app.CreateItem(kContactItem));
            COutlookSync::WriteContact(*pContact, item);
            if (COutlookSync::ReadContact(*pContact, item))
                pContact->SetSyncState(CContactStruct::SYNC_CLEAN);
            return OutlookDone;
        });
    }
    InsertSorted(pContact);
    Refill();
    NotifyContactsChanged();
    return TRUE;
}

// What the user sees of Outlook. The synchronisation asks from the update
// thread, with boxes of its own that no window of the user-interface
// thread owns.

void CDlgPhonebook::ShowUnavailable()
{
    // With no owner window to rise above, the box asks to be put in the foreground itself.
    CUtility::AppMessageBoxId(IDS_PB_SYNC_FAILED, NULL, MB_OK | MB_SETFOREGROUND);
}

// A first failure is asked about without an owner. Later ones use m_hErrorOwner, which
// RunWithOutlook sets to a window and SyncWithOutlook to NULL.
BOOL CDlgPhonebook::AskDisable(BOOL bFirstFailure)
{
    if (bFirstFailure)
        return CUtility::AppMessageBoxId(IDS_PB_OUTLOOK_DISABLE, NULL, MB_YESNO) == IDYES;
    CString text;
    text.LoadString(IDS_PB_OUTLOOK_DISABLE);
    CString caption;
    caption.LoadString(IDS_PB_CAPTION);
    return ::MessageBoxA(m_hErrorOwner, text, caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int CDlgPhonebook::ResolveConflict(const CContactStruct& outlook, const CContactStruct& program)
{
    // Counted up exactly while the dialog is open. Interlocked, because the synchronisation raises
    // it from the update thread while other threads may look at it.
    InterlockedIncrement(&m_nOpenConflicts);
    CDlgContactConflict dlg(outlook, program, NULL);
    int result = (int)dlg.DoModal();
    InterlockedDecrement(&m_nOpenConflicts);
    return result;
}

void CDlgPhonebook::ReportGone(const CStringArray& names)
{
    CString list;
    // Each name brings its own line break in front: "A" and "B" become "\nA\nB", which also parts
    // the first name from the text before it.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        list += "\n" + names[i];
    CUtility::AppMessageBoxArg(IDS_PB_GONE_IN_OUTLOOK, list, NULL, MB_OK | MB_ICONINFORMATION);
}

void CDlgPhonebook::ReportSaveFailed()
{
    CUtility::AppMessageBoxId(IDS_PB_SAVE_FAILED, NULL, MB_OK | MB_ICONEXCLAMATION);
}

// The three progress calls come from the update thread and only post. The window's own thread then
// moves the bar, in the order of posting, and the update never waits for it.
void CDlgPhonebook::ProgressStart(int nCount)
{
    PostMessage(UM_PHONEBOOK_PROGRESS, 0, nCount);
}

void CDlgPhonebook::ProgressStep()
{
    PostMessage(UM_PHONEBOOK_PROGRESS, 1, 0);
}

void CDlgPhonebook::ProgressEnd()
{
    PostMessage(UM_PHONEBOOK_PROGRESS, 2, 0);
}
