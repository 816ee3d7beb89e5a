// The file side of the program's data stores (SMS stores, call log) in the
// program folder: whole files read at once; saves written to a temporary
// file and moved into place; and a file that could not be read is moved
// aside to "<name>.bad" (or "<name>.1.bad", ... when that is taken) before
// the first save, never written over.
#pragma once

#include <afx.h>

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

    CString GetFileName() const { return m_strFileName; }
    CString GetPath() const;

private:
    CString m_strFileName;
    BOOL m_bUnreadable;
};
