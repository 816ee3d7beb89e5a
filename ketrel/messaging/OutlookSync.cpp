// Outlook automation for the phone book. The synchronisation works on
// copies of the arrays: what Outlook has taken is written to the file as
// soon as it has it, and the reread replaces the phone book whole and is
// written once, through a temporary file, when it is complete.
#include "OutlookSync.h"

#include "AppData.h"
#include "PhoneBook.h"
#include "PhoneBookFile.h"
#include "Utility.h"
#include "resource.h"

BOOL COutlookSync::s_bFirstFailure = TRUE;

namespace {

const long kContactItem = 2;
const long kContactsFolder = 10;
// MAPI's "not found": the only lookup failure that means the item is gone.
const SCODE kMapiNotFound = (SCODE)0x8004010F;
// An error message is cut to this many characters.
const UINT kErrorTextSize = 256;

// An argument of type VT_ERROR with DISP_E_PARAMNOTFOUND is Automation's way of leaving out an
// optional parameter.
VARIANT MissingArgument()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// Compares the contact fields only; entry ID and synchronisation state play no part.
BOOL SameFields(const CContactStruct& a, const CContactStruct& b)
{
    for (int i = 0; i < CContactStruct::kFieldCount; ++i) {
        if (a.m_fields[i] != b.m_fields[i])
            return FALSE;
    }
    return TRUE;
}

// Finds the snapshot belonging to an Outlook entry ID. The array keeps ownership of the result,
// and pIndex is written only on a match.
CContactStruct* FindSnapshot(CObArray& syncBase, const CString& entryId, INT_PTR* pIndex)
{
    for (INT_PTR i = 0; i < syncBase.GetSize(); ++i) {
        CContactStruct* p = (CContactStruct*)syncBase[i];
        if (p->m_entryId == entryId) {
            *pIndex = i;
            return p;
        }
    }
    return NULL;
}

void DropSnapshot(CObArray& syncBase, const CString& entryId)
{
    INT_PTR index = -1;
    if (CContactStruct* p = FindSnapshot(syncBase, entryId, &index)) {
        delete p;
        syncBase.RemoveAt(index);
    }
}

}  // namespace

COutlookSync::COutlookSync(IOutlookSyncUi& ui) : m_ui(ui) {}

COutlookSync::~COutlookSync()
{
    Disconnect();
}

// Starts Outlook, logs on and opens the contacts folder. The session stays in m_nameSpace, which
// FindItem needs, until Disconnect ends it.
int COutlookSync::Connect(COutlookFolder& folder, COutlookApplication& app)
{
    OleInitialize(NULL);
    if (!app.CreateDispatch("Outlook.Application")) {
        m_ui.ShowUnavailable();
        return -1;
    }
    try {
        m_nameSpace.AttachDispatch(app.GetNamespace("MAPI"));
        VARIANT missing = MissingArgument();
        m_nameSpace.Logon(missing, missing, missing, missing);
        folder.AttachDispatch(m_nameSpace.GetDefaultFolder(kContactsFolder));
        s_bFirstFailure = FALSE;
        return 1;
    } catch (CException* e) {
        // The old value is saved before the flag is cleared, so that ReportError still learns
        // whether this was the first failure.
        BOOL bFirst = s_bFirstFailure;
        s_bFirstFailure = FALSE;
        ReportError(e, bFirst);
        e->Delete();
    }
    Disconnect();
    return -1;
}

int COutlookSync::Disconnect()
{
    // The held pointer is the mark of a connection. Since it is cleared below, a second call, such
    // as the destructor's after Sync, does nothing.
    if (!m_nameSpace.m_lpDispatch)
        return -1;
    try {
        m_nameSpace.Logoff();
    } catch (CException* e) {
        e->Delete();
    }
    // The object is released even when logging off failed; otherwise IsConnected would go on
    // returning TRUE.
    m_nameSpace.ReleaseDispatch();
    return 1;
}

int COutlookSync::ReadContact(CContactStruct& record, COutlookContactItem& item)
{
    try {
        CString entryId = item.GetEntryID();
        // All properties are fetched into locals first, so an error halfway leaves the record
        // exactly as it was.
        CString fields[CContactStruct::kLastEmail + 1];
        for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
            fields[i] = item.GetField(i);
        record.m_entryId = entryId;
        for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
            record.m_fields[i] = fields[i];
        return 1;
    } catch (CException* e) {
        e->Delete();
    }
    CUtility::LogMessage("Error retrieving contact from Outlook.", "DlgPhonebook", 3, __LINE__);
    return 0;
}

void COutlookSync::WriteContact(const CContactStruct& record, COutlookContactItem& item)
{
    for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
        item.SetField(i, record.m_fields[i]);
    // The new values reach Outlook's store only with this call.
    item.Save();
}

LPDISPATCH COutlookSync::FindItem(COutlookFolder& folder, LPCSTR lpszEntryId)
{
    CString store = folder.GetStoreID();
    VARIANT storeId;
    VariantInit(&storeId);
    storeId.vt = VT_BSTR;
    // With length -1 the count includes the terminator: a store ID of 4 characters gives 5.
    // SysAllocStringLen is asked for 4 and adds room for the terminator itself, so the second
    // conversion fits.
    int n = MultiByteToWideChar(CP_ACP, 0, store, -1, NULL, 0);
    storeId.bstrVal = SysAllocStringLen(NULL, n > 0 ? n - 1 : 0);
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, store, -1, storeId.bstrVal, n);
    try {
        LPDISPATCH p = m_nameSpace.GetItemFromID(lpszEntryId, storeId);
        VariantClear(&storeId);
        // The caller owns the returned reference; PushChanges hands it to a wrapper that releases
        // it.
        return p;
    } catch (...) {
        // The string is freed before the error goes on to PushChanges, which has to see the
        // original exception to tell a deleted item from other failures.
        VariantClear(&storeId);
        throw;
    }
}

void COutlookSync::DisplayModal(COutlookContactItem& item)
{
    VARIANT modal;
    VariantInit(&modal);
    modal.vt = VT_BOOL;
    modal.boolVal = VARIANT_TRUE;
    item.Display(modal);
}

void COutlookSync::ReportError(CException* pError, BOOL bFirstForm)
{
    char message[kErrorTextSize] = "";
    if (pError)
        pError->GetErrorMessage(message, sizeof(message));
    CString text;
    text.LoadString(IDS_PB_OUTLOOK_INIT);
    text += message;
    CUtility::LogMessage(text, "DlgPhonebook", 3, __LINE__);
    // Only the preference in memory is changed here.
    if (m_ui.AskDisable(bFirstForm) && g_pAppData)
        g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 0;
}

// A failed write is noted rather than thrown, so the exchange with Outlook goes on and Sync tells
// the user at the end.
void COutlookSync::Save(const CObArray& contacts, const CObArray& syncBase)
{
    if (!SavePhoneBookArrays(contacts, syncBase)) {
        CUtility::LogMessage("Phonebook file not written during Outlook sync.", "DlgPhonebook", 3, __LINE__);
        m_bSaveFailed = TRUE;
    }
}

// Runs in three stages: copy the phone book, push its pending changes, then read the whole folder
// back and replace the book with it. An error in the push or the reread leaves the book in memory
// untouched.
int COutlookSync::Sync(CPhoneBook& book)
{
    m_bSaveFailed = FALSE;
    COutlookApplication app;
    COutlookFolder folder;
    int result = Connect(folder, app);
    if (result < 0)
        return result;

    // Copies of the arrays: lookups go on answering from the phone book
    // until the reread is complete.
    CObArray contacts;
    CObArray syncBase;
    {
        // The lock covers only the copying, so the automation calls that follow do not hold up
        // other users of the phone book.
        CPhoneBook::Lock lock(book);
        CPhoneBook::CopyArrays(book.m_contacts, contacts);
        CPhoneBook::CopyArrays(book.m_syncBase, syncBase);
    }
    BOOL bProgress = FALSE;
    try {
        COutlookItems items(folder.GetItems());
        // A folder without items is no error to report: the phone book
        // works on its file.
        if (!items.m_lpDispatch) {
            // The arrays do not free their elements, so each way out of this function has to empty
            // both copies.
            CPhoneBookFile::DeleteAll(contacts);
            CPhoneBookFile::DeleteAll(syncBase);
            Disconnect();
            return -1;
        }
        // This has to come before the reread, which replaces every contact and would otherwise
        // lose changes Outlook has not yet received.
        PushChanges(app, folder, contacts, syncBase);

        CObArray reread;
        bProgress = TRUE;
        Reread(items, reread);
        CPhoneBookFile::DeleteAll(contacts);
        // The snapshots go as well: they belong to changes still to be pushed, and the fresh
        // contacts have none.
        CPhoneBookFile::DeleteAll(syncBase);
        m_ui.ProgressEnd();
        bProgress = FALSE;
        // The reread is all that counts now: written whole, it also holds
        // what an earlier failed write of this run left out.
        m_bSaveFailed = FALSE;
        Save(reread, syncBase);
        book.ReplaceAll(reread, syncBase);
        int result = Disconnect();
        if (!m_bSaveFailed)
            return result;
        m_ui.ReportSaveFailed();
        return 0;
    } catch (CException* e) {
        ReportError(e, FALSE);
        e->Delete();
    }
    // The user hears of an earlier failed write even though the run itself ended with an error.
    if (m_bSaveFailed)
        m_ui.ReportSaveFailed();
    if (bProgress)
        m_ui.ProgressEnd();
    CPhoneBookFile::DeleteAll(contacts);
    CPhoneBookFile::DeleteAll(syncBase);
    Disconnect();
    return -1;
}

// Each change is written to the file once Outlook has it, so that a later
// error does not send it again.
void COutlookSync::PushChanges(COutlookApplication& app, COutlookFolder& folder, CObArray& contacts,
                               CObArray& syncBase)
{
    CStringArray gone;
    // The index moves on only at the end of the body. A removed contact's successor slides into
    // the same index, and a contact turned into a new one is looked at again.
    for (INT_PTR i = 0; i < contacts.GetSize();) {
        CContactStruct* pContact = (CContactStruct*)contacts[i];
        int state = pContact->GetSyncState();
        BOOL bPushed = FALSE;
        if (pContact->IsLinked() &&
            (state == CContactStruct::SYNC_MODIFIED || state == CContactStruct::SYNC_DELETED)) {
            COutlookContactItem item;
            try {
                // When the item is not found, the wrapper stays empty; the code below tells the
                // cases apart by its NULL pointer.
                item.AttachDispatch(FindItem(folder, pContact->m_entryId));
            } catch (COleDispatchException* e) {
                // Deleted in Outlook: a deletion is done; a change is kept
                // as a new contact. Any other failure says nothing of the
                // item: the synchronisation ends, this contact as it was.
                if (e->m_scError != kMapiNotFound)
                    throw;
                e->Delete();
            }
            if (!item.m_lpDispatch && state == CContactStruct::SYNC_MODIFIED) {
                gone.Add(CPhoneBook::FormatContactName(pContact->m_fields[CContactStruct::kFirstName],
                                                       pContact->m_fields[CContactStruct::kLastName]));
                DropSnapshot(syncBase, pContact->m_entryId);
                pContact->m_entryId.Empty();
                pContact->SetSyncState(CContactStruct::SYNC_NEW);
                // The same contact comes round again, now unlinked and SYNC_NEW, and takes the
                // branch below that creates an Outlook item.
                continue;
            }
            if (state == CContactStruct::SYNC_DELETED) {
                if (item.m_lpDispatch)
                    item.Delete();
                // The local record goes only after Outlook's item is gone. If Delete throws, the
                // contact is still there, marked as deleted, for the next run.
                delete pContact;
                contacts.RemoveAt(i);
                Save(contacts, syncBase);
                continue;
            }
            INT_PTR index = -1;
            CContactStruct* pSnapshot = FindSnapshot(syncBase, pContact->m_entryId, &index);
            CContactStruct outlook;
            BOOL bWrite = TRUE;
            // The snapshot is the state both sides last shared, so a difference means that
            // Outlook's side changed too. Without a snapshot, or when the item cannot be read,
            // nothing can be compared and the program's version is written.
            if (pSnapshot && ReadContact(outlook, item) && !SameFields(outlook, *pSnapshot)) {
                // IDNO is 7, the answer for the program's version. After any other answer nothing
                // is written, and the reread brings in Outlook's fields.
                bWrite = m_ui.ResolveConflict(outlook, *pContact) == IDNO;
            }
            if (bWrite)
                WriteContact(*pContact, item);
            DropSnapshot(syncBase, pContact->m_entryId);
            pContact->SetSyncState(CContactStruct::SYNC_CLEAN);
            bPushed = TRUE;
        } else if (!pContact->IsLinked() && state == CContactStruct::SYNC_NEW) {
            COutlookContactItem item(app.CreateItem(kContactItem));
            WriteContact(*pContact, item);
            // Outlook assigns the entry ID when an item is first saved, so it can be read only
            // after WriteContact.
            pContact->m_entryId = item.GetEntryID();
            pContact->SetSyncState(CContactStruct::SYNC_CLEAN);
            bPushed = TRUE;
        }
        if (bPushed)
            Save(contacts, syncBase);
        ++i;
    }
    // The names are reported together after the loop, so no message interrupts the pushing.
    if (gone.GetSize())
        m_ui.ReportGone(gone);
}

// Builds the new contact list in sorted order by inserting each contact at its position. An item
// that cannot be read is logged by ReadContact and left out.
void COutlookSync::Reread(COutlookItems& items, CObArray& contacts)
{
    long count = items.GetCount();
    m_ui.ProgressStart(count);
    long counted = 0;
    for (LPDISPATCH p = items.GetFirst(); p; p = items.GetNext()) {
        // The wrapper takes over the reference from GetFirst or GetNext and releases it at the end
        // of each round.
        COutlookContactItem item(p);
        CContactStruct* pContact = new CContactStruct;
        if (ReadContact(*pContact, item))
            contacts.InsertAt(CPhoneBook::SortedPosition(contacts, *pContact), pContact);
        else
            delete pContact;
        // The folder may grow while it is read: with a count of 3 and 4 items found, only 3 steps
        // are reported, so the progress never passes its announced length.
        if (counted < count) {
            ++counted;
            m_ui.ProgressStep();
        }
    }
}
