// The phone book's arrays and the rules that read them.
#include "PhoneBook.h"

#include <mbstring.h>

#include "PhoneBookFile.h"
#include "Utility.h"

// Keeps the contacts in sorted order, together with snapshots of synchronised contacts as they
// were before a change, and answers lookups by number and e-mail address. The book owns the
// objects in both arrays: InsertSorted, MarkChanged and ReplaceAll take over what they are given,
// and Remove hands a contact back. These changes and the lookups hold the book's lock, and
// inserting, removing or replacing contacts raises the version number. The static helpers work on
// the arguments alone and supply the sort position, the tree rows, the letter jump and the reading
// of displayed rows.
LONG CPhoneBook::s_nSaves = 0;

namespace {

// The key a contact is sorted by.
const CString& SortKey(const CContactStruct& contact)
{
    // The result refers to a field inside the contact, so it is valid just as long as the contact
    // exists and is unchanged.
    const CString& last = contact.m_fields[CContactStruct::kLastName];
    return last.IsEmpty() ? contact.m_fields[CContactStruct::kFirstName] : last;
}

int CompareNoCase(const CString& a, const CString& b)
{
    // The multibyte comparison keeps double-byte characters whole, which a byte-wise one would
    // not.
    return _mbsicmp((const unsigned char*)(LPCSTR)a, (const unsigned char*)(LPCSTR)b);
}

// A leading "1" goes when the string is longer than 10 characters.
CString WithoutTrunkOne(const CString& text)
{
    if (text.GetLength() > 10 && text[0] == '1')
        return text.Mid(1);
    return text;
}

// The initial of a top-level row: its first character up to the first
// comma, lower-cased.
char RowInitial(const CString& row)
{
    CString name = row;
    int comma = name.Find(',');
    if (comma >= 0)
        name = name.Left(comma);
    if (name.IsEmpty())
        return '\0';
    return (char)tolower((unsigned char)name[0]);
}

bool InitialMatches(char initial, char letter)
{
    // '#' stands for an initial that is not a letter, such as a digit. An empty row has the
    // initial '\0' and matches nothing. Other letters must be given in lower case, because
    // RowInitial lower-cases its result.
    if (letter == '#')
        return initial != '\0' && !isalpha((unsigned char)initial);
    return initial == letter;
}

bool BelongsTo(char initial, LPCSTR letters)
{
    for (int p = 0; p < 3 && letters[p]; ++p) {
        if (InitialMatches(initial, letters[p]))
            return true;
    }
    return false;
}

}  // namespace

BOOL SavePhoneBookArrays(const CObArray& contacts, const CObArray& syncBase)
{
    // There is no locking here; SaveFile and InsertSorted call this with the lock held. The
    // counter rises for successful saves alone.
    BOOL ok = CPhoneBookFile().Save(contacts, syncBase);
    if (ok)
        InterlockedIncrement(&CPhoneBook::s_nSaves);
    return ok;
}

CPhoneBook::CPhoneBook() : m_nVersion(0)
{
    InitializeCriticalSection(&m_lock);
}

CPhoneBook::~CPhoneBook()
{
    CPhoneBookFile::DeleteAll(m_contacts);
    CPhoneBookFile::DeleteAll(m_syncBase);
    DeleteCriticalSection(&m_lock);
}

// Gives "Smith, John" when both names are present and otherwise the one that is there.
// ParseNumberRow splits rows of this form again at the comma.
CString CPhoneBook::FormatContactName(LPCSTR lpszFirst, LPCSTR lpszLast)
{
    CString first(lpszFirst ? lpszFirst : "");
    CString last(lpszLast ? lpszLast : "");
    if (!first.IsEmpty() && !last.IsEmpty())
        return last + ", " + first;
    return last.IsEmpty() ? first : last;
}

// Drops the leading digits so that numbers stored with and without them can meet. "12125551234"
// loses four characters and "2125551234" three, both giving "5551234"; a string of seven or fewer
// stays as it is.
CString CPhoneBook::NumberMatchKey(const CString& strDial)
{
    int n = strDial.GetLength();
    if (n > 10 && strDial[0] == '1')
        return strDial.Mid(4);
    if (n > 7)
        return strDial.Mid(3);
    return strDial;
}

// Expects the array to be sorted already and returns the index to insert at. For equal keys,
// contacts without a last name come before those with one, and equal last names are ordered by
// first name. Inserting Bob Smith between Adam Smith at 0 and Carl Smith at 1 passes Adam and
// returns 1.
int CPhoneBook::SortedPosition(const CObArray& contacts, const CContactStruct& contact)
{
    const CString& key = SortKey(contact);
    BOOL bHasLast = !contact.m_fields[CContactStruct::kLastName].IsEmpty();
    for (INT_PTR i = 0; i < contacts.GetSize(); ++i) {
        const CContactStruct& e = *(const CContactStruct*)contacts[i];
        int cmp = CompareNoCase(key, SortKey(e));
        if (cmp < 0)
            return (int)i;
        if (cmp != 0)
            continue;
        if (e.m_fields[CContactStruct::kLastName].IsEmpty())
            return (int)i + 1;
        if (!bHasLast)
            return (int)i;
        if (CompareNoCase(contact.m_fields[CContactStruct::kFirstName], e.m_fields[CContactStruct::kFirstName]) < 0)
            return (int)i;
    }
    return (int)contacts.GetSize();
}

// Returns whether the contact gets a top-level row and fills fields with the indexes of its child
// rows. Normally any filled field earns the row, and the filled phone fields become children. In
// recipient mode a field must be all digits or an e-mail field to count, and both kinds become
// children.
BOOL CPhoneBook::TreeRows(const CContactStruct& contact, BOOL bRecipientMode, CDWordArray& fields)
{
    fields.RemoveAll();
    BOOL bTop = FALSE;
    for (int i = CContactStruct::kLastName; i < CContactStruct::kFieldCount; ++i) {
        const CString& text = contact.m_fields[i];
        if (text.IsEmpty())
            continue;
        BOOL bDigits = CUtility::IsAllDigits(CUtility::KeepDialChars(text));
        BOOL bEmail = i >= CContactStruct::kFirstEmail && i <= CContactStruct::kLastEmail;
        if (!bDigits && !bEmail && bRecipientMode)
            continue;
        bTop = TRUE;
        if (i < CContactStruct::kFirstPhone || i > CContactStruct::kLastEmail)
            continue;
        if (bEmail ? bRecipientMode : (!bRecipientMode || bDigits))
            fields.Add((DWORD)i);
    }
    return bTop;
}

// Repeated presses step through the letters of one key. With rows Adams, Allen, Baker, Clark and
// letters "abc", row 0 leads to 2, since Allen shares the current letter and is skipped; 2 leads
// to 3, and 3 starts again at 0. The result is -1 for an invalid selection or when no row matches.
int CPhoneBook::LetterJump(const CStringArray& rows, int nSelected, LPCSTR lpszLetters)
{
    if (nSelected < 0 || nSelected >= rows.GetSize() || !lpszLetters)
        return -1;
    auto firstFromTop = [&]() {
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            if (BelongsTo(RowInitial(rows[i]), lpszLetters))
                return (int)i;
        }
        return -1;
    };
    char initial = RowInitial(rows[nSelected]);
    int p = -1;
    for (int k = 0; k < 3 && lpszLetters[k] && p < 0; ++k) {
        if (InitialMatches(initial, lpszLetters[k]))
            p = k;
    }
    // A row outside the group, or one on the third letter, restarts the search at the top.
    if (p < 0 || p == 2)
        return firstFromTop();
    for (INT_PTR i = nSelected + 1; i < rows.GetSize(); ++i) {
        char next = RowInitial(rows[i]);
        for (int k = 0; k < 3 && lpszLetters[k]; ++k) {
            if (k != p && InitialMatches(next, lpszLetters[k]))
                return (int)i;
        }
    }
    return firstFromTop();
}

BOOL CPhoneBook::ParseNumberRow(const CString& strContactRow, const CString& strNumberRow, CString& strNumber,
                                CString& strDisplayName)
{
    // From "Smith, John" this takes "Smith" and "John", dropping one space after the comma. The
    // number is read from what follows the colon in the other row; without a colon it is empty.
    // The result is FALSE when both names and the number are empty.
    CString before;
    CString after = strContactRow;
    int comma = strContactRow.Find(',');
    if (comma >= 0) {
        before = strContactRow.Left(comma);
        after = strContactRow.Mid(comma + 1);
        if (!after.IsEmpty() && after[0] == ' ')
            after = after.Mid(1);
    }
    int colon = strNumberRow.Find(':');
    strNumber = CUtility::KeepDialChars(colon >= 0 ? strNumberRow.Mid(colon + 1) : CString());
    strDisplayName = before.IsEmpty() ? after : before + ", " + after;
    return !(before.IsEmpty() && after.IsEmpty() && strNumber.IsEmpty());
}

// The snapshot holds the entry id and the fields up to the last e-mail, but not m_id or the sync
// state, unlike Copy below. The caller owns it until it is given to MarkChanged.
CContactStruct* CPhoneBook::MakeSnapshot(const CContactStruct& contact)
{
    CContactStruct* pSnapshot = new CContactStruct;
    pSnapshot->m_entryId = contact.m_entryId;
    for (int i = 0; i <= CContactStruct::kLastEmail; ++i)
        pSnapshot->m_fields[i] = contact.m_fields[i];
    return pSnapshot;
}

CContactStruct* CPhoneBook::Copy(const CContactStruct& contact)
{
    CContactStruct* pCopy = new CContactStruct;
    pCopy->m_id = contact.m_id;
    pCopy->m_entryId = contact.m_entryId;
    for (int i = 0; i < CContactStruct::kFieldCount; ++i)
        pCopy->m_fields[i] = contact.m_fields[i];
    pCopy->m_syncState = contact.m_syncState;
    return pCopy;
}

void CPhoneBook::CopyArrays(const CObArray& from, CObArray& to)
{
    // Deep copies are appended, and what the target already holds stays. The caller must delete
    // the copies.
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(Copy(*(const CContactStruct*)from[i]));
}

BOOL CPhoneBook::FindByNumber(LPCSTR lpszNumber, CString& strFirst, CString& strLast)
{
    CString number(lpszNumber ? lpszNumber : "");
    number.MakeLower();
    if (number.IsEmpty())
        return FALSE;
    CString dial = CUtility::KeepDialChars(number);
    if (dial.IsEmpty())
        return FALSE;
    CString key = NumberMatchKey(dial);

    Lock lock(*this);
    // The passes go from strict to loose, each over the whole book, so a full match further down
    // wins over a partial one near the top. The first compares whole numbers, the second the given
    // number with the shortened field, the third both shortened. Thus "5551234" finds a stored
    // "2125551234" in the second pass.
    for (int pass = 1; pass <= 3; ++pass) {
        CString a = WithoutTrunkOne(pass == 3 ? key : dial);
        for (INT_PTR c = 0; c < m_contacts.GetSize(); ++c) {
            const CContactStruct* pContact = (const CContactStruct*)m_contacts[c];
            if (!pContact)
                break;
            for (int f = CContactStruct::kFirstPhone; f < CContactStruct::kFieldCount; ++f) {
                const CString& text = pContact->m_fields[f];
                if (text.IsEmpty())
                    continue;
                CString field = CUtility::KeepDialChars(text);
                CString b = WithoutTrunkOne(pass == 1 ? field : NumberMatchKey(field));
                // An e-mail address may contain digits that happen to match, so such fields are
                // passed over. The name strings are left untouched unless a match is found.
                if (a != b || CUtility::IsValidNai(text))
                    continue;
                strFirst = pContact->m_fields[CContactStruct::kFirstName];
                strLast = pContact->m_fields[CContactStruct::kLastName];
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CPhoneBook::FindByEmail(LPCSTR lpszAddress, CString& strFirst, CString& strLast)
{
    CString address(lpszAddress ? lpszAddress : "");
    address.MakeLower();
    if (address.IsEmpty())
        return FALSE;
    Lock lock(*this);
    for (INT_PTR c = 0; c < m_contacts.GetSize(); ++c) {
        const CContactStruct* pContact = (const CContactStruct*)m_contacts[c];
        if (!pContact)
            break;
        for (int f = CContactStruct::kFirstEmail; f <= CContactStruct::kLastEmail; ++f) {
            CString text = pContact->m_fields[f];
            text.MakeLower();
            if (text.IsEmpty() || text != address)
                continue;
            strFirst = pContact->m_fields[CContactStruct::kFirstName];
            strLast = pContact->m_fields[CContactStruct::kLastName];
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPhoneBook::LoadFile()
{
    CObArray contacts;
    CObArray syncBase;
    BOOL ok = CPhoneBookFile().Load(contacts, syncBase);
    // The book takes over the loaded arrays whatever Load returned, so its former contacts are
    // gone even when the result is FALSE.
    ReplaceAll(contacts, syncBase);
    return ok;
}

BOOL CPhoneBook::SaveFile()
{
    Lock lock(*this);
    return SavePhoneBookArrays(m_contacts, m_syncBase);
}

// The book owns the contact from here on. The result tells whether the save worked; the contact
// stays in the array even if it did not.
BOOL CPhoneBook::InsertSorted(CContactStruct* pContact)
{
    Lock lock(*this);
    m_contacts.InsertAt(SortedPosition(m_contacts, *pContact), pContact);
    ++m_nVersion;
    return SavePhoneBookArrays(m_contacts, m_syncBase);
}

// Finds the contact by its address, not by its content, and returns the index it had, or -1. It
// neither deletes the contact nor saves the book; both are left to the caller.
int CPhoneBook::Remove(CContactStruct* pContact)
{
    Lock lock(*this);
    for (INT_PTR i = 0; i < m_contacts.GetSize(); ++i) {
        if (m_contacts[i] == pContact) {
            m_contacts.RemoveAt(i);
            ++m_nVersion;
            return (int)i;
        }
    }
    return -1;
}

// Takes ownership of the snapshot on each path, so the caller must not use it afterwards. An
// unlinked contact needs no base and keeps its state.
void CPhoneBook::MarkChanged(CContactStruct* pContact, CContactStruct* pSnapshot)
{
    if (!pContact->IsLinked()) {
        delete pSnapshot;
        return;
    }
    Lock lock(*this);
    // A snapshot is kept just for the first change of a clean contact. A later one would hold
    // values that are already edited, not those of the last synchronised state.
    if (pContact->GetSyncState() == CContactStruct::SYNC_CLEAN && pSnapshot)
        m_syncBase.Add(pSnapshot);
    else
        delete pSnapshot;
    pContact->SetSyncState(CContactStruct::SYNC_MODIFIED);
}

// Copying these arrays copies pointers, so ownership moves without new objects. The caller's
// arrays are emptied afterwards, or two owners would hold the same contacts.
void CPhoneBook::ReplaceAll(CObArray& contacts, CObArray& syncBase)
{
    CObArray oldContacts;
    CObArray oldSyncBase;
    {
        Lock lock(*this);
        oldContacts.Copy(m_contacts);
        oldSyncBase.Copy(m_syncBase);
        m_contacts.Copy(contacts);
        m_syncBase.Copy(syncBase);
        ++m_nVersion;
    }
    contacts.RemoveAll();
    syncBase.RemoveAll();
    // The old objects are deleted after the lock is released, which keeps it short. Pointers
    // obtained earlier from GetAt are invalid from here on.
    CPhoneBookFile::DeleteAll(oldContacts);
    CPhoneBookFile::DeleteAll(oldSyncBase);
}

LONG CPhoneBook::GetVersion()
{
    // A caller can keep this value and compare it later to see whether contacts were inserted,
    // removed or replaced. MarkChanged does not raise it.
    Lock lock(*this);
    return m_nVersion;
}

int CPhoneBook::GetCount()
{
    Lock lock(*this);
    return (int)m_contacts.GetSize();
}

CContactStruct* CPhoneBook::GetAt(int nIndex)
{
    // No lock is taken here, and the pointer still belongs to the book. An index out of range
    // gives NULL.
    return nIndex >= 0 && nIndex < m_contacts.GetSize() ? (CContactStruct*)m_contacts[nIndex] : NULL;
}
