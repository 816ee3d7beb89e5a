// The file side of the program's data stores (SMS stores, call log) in the
// program folder: whole files read at once; saves written to a temporary
// file and moved into place; and a file that could not be read is moved
// aside to "<name>.bad" (or "<name>.1.bad", ... when that is taken) before
// the first save, never written over.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <functional>
#include <string>

class CDataFile {
public:
    explicit CDataFile(LPCSTR lpszFileName);

    // Reads the whole file, creating it empty when it is missing, as the
    // stores have always done. FALSE when it cannot be opened or read, or
    // is larger than any store (64 MiB): then nothing of it is read.
    BOOL Load(std::string& data);
    // The store could not make sense of what Load read.
    void MarkUnreadable() { m_bUnreadable = TRUE; }
    // FALSE, with nothing written, when an unreadable file could not be
    // moved aside or the new file could not be written.
    BOOL Save(const std::string& data);

    // The same through an archive. LoadArchive gives read the file's bytes
    // (not called for an empty file); a class library exception it throws,
    // or bytes it leaves unread, mark the file unreadable and make the
    // load FALSE. SaveArchive
    // writes what write stores; FALSE when that throws or the save fails.
    BOOL LoadArchive(const std::function<void(CArchive&)>& read);
    BOOL SaveArchive(const std::function<void(CArchive&)>& write);

    // An object array of records of one class. Reading takes nothing else:
    // another class, a null element or a reference back fails the read, and
    // the records read so far are freed.
    static void ReadRecords(CArchive& ar, CObArray& records, CRuntimeClass* pClass);
    static void WriteRecords(CArchive& ar, const CObArray& records);

    CString GetFileName() const { return m_strFileName; }
    CString GetPath() const;

private:
    CString m_strFileName;
    BOOL m_bUnreadable;
};
