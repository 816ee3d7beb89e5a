// The phone book in memory, without its window: the contact arrays of
// "wab.dat", the sorted insert, the lookups by number and e-mail address,
// the rows a tree shows and the letter-button jumps. Other windows look
// names up while the phone book's update thread reloads or synchronises,
// so the arrays are read and changed only under the lock, and a reload
// builds new arrays aside and swaps them in whole.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "ContactStruct.h"

class CPhoneBook {
public:
    CPhoneBook();
    ~CPhoneBook();

    // Holds the arrays for one read or change.
    class Lock {
    public:
        explicit Lock(CPhoneBook& book) : m_book(book) { EnterCriticalSection(&m_book.m_lock); }
        ~Lock() { LeaveCriticalSection(&m_book.m_lock); }

    private:
        CPhoneBook& m_book;
    };

    // "%s, %s" of last and first name, or whichever is not empty.
    static CString FormatContactName(LPCSTR lpszFirst, LPCSTR lpszLast);
    // The dial string without its first 3 characters when longer than 7,
    // without its first 4 when it also begins with "1" and is longer than 10.
    static CString NumberMatchKey(const CString& strDial);
    // Where a contact goes in a sorted array (by last name, or first name
    // where the last name is empty, without regard to case).
    static int SortedPosition(const CObArray& contacts, const CContactStruct& contact);
    // The fields a tree shows of a contact, in order; FALSE when the
    // contact gets no row at all.
    static BOOL TreeRows(const CContactStruct& contact, BOOL bRecipientMode, CDWordArray& fields);
    // The row to select when a letter button ("#ab", ...) is pressed: rows
    // are the top-level rows' texts, nSelected the selected one's index;
    // -1 when nothing qualifies or nothing is selected.
    static int LetterJump(const CStringArray& rows, int nSelected, LPCSTR lpszLetters);
    // The parts of a number row: the dial characters after the colon and
    // the display name from its contact row; FALSE when all are empty.
    static BOOL ParseNumberRow(const CString& strContactRow, const CString& strNumberRow, CString& strNumber,
                               CString& strDisplayName);
    // A copy of the entry id and fields 0 to 12, as a contact was before a
    // change.
    static CContactStruct* MakeSnapshot(const CContactStruct& contact);
    static CContactStruct* Copy(const CContactStruct& contact);
    static void CopyArrays(const CObArray& from, CObArray& to);

    BOOL FindByNumber(LPCSTR lpszNumber, CString& strFirst, CString& strLast);
    BOOL FindByEmail(LPCSTR lpszAddress, CString& strFirst, CString& strLast);

    // The arrays from the file / into the file. Loading replaces them
    // whole; FALSE (and empty) when the file cannot be read.
    BOOL LoadFile();
    BOOL SaveFile();
    // Inserts at the sorted place and saves the file; the file's result.
    BOOL InsertSorted(CContactStruct* pContact);
    // Takes the contact out of the array (not freed); -1 when not there.
    int Remove(CContactStruct* pContact);
    // Records a change made in the program to a contact taken out of the
    // array: a linked contact in state 0 gets the snapshot kept and state
    // 2, a linked one in another state state 2; the snapshot is freed
    // otherwise.
    void MarkChanged(CContactStruct* pContact, CContactStruct* pSnapshot);
    // Swaps in arrays built aside (a reload or a synchronisation); the old
    // records are freed.
    void ReplaceAll(CObArray& contacts, CObArray& syncBase);

    int GetCount();
    // Counts every change of the arrays' order: an index taken before it
    // moved may name another contact now.
    LONG GetVersion();
    // Valid only under the lock, on the user-interface thread.
    CContactStruct* GetAt(int nIndex);

    CObArray m_contacts;
    CObArray m_syncBase;

    // Files written since start, for the benchmark.
    static LONG s_nSaves;

private:
    CPhoneBook(const CPhoneBook&) = delete;
    CPhoneBook& operator=(const CPhoneBook&) = delete;

    CRITICAL_SECTION m_lock;
    LONG m_nVersion;
};

// Saves two arrays as "wab.dat", counting the writes.
BOOL SavePhoneBookArrays(const CObArray& contacts, const CObArray& syncBase);
