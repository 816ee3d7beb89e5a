// One SMS store (the inbox or the outbox) and its file in the program
// folder, named when the store is built.
#pragma once

#include <afxwin.h>

#include "DataFile.h"

class CSMSBox {
public:
    explicit CSMSBox(LPCSTR lpszFileName);
    virtual ~CSMSBox();

    // FALSE when the store file cannot be read; the store is then empty.
    BOOL Load();
    // Writes the store file whole; FALSE when it could not be written.
    BOOL Save();
    CString GetFileName() const { return m_file.GetFileName(); }
    // The number of messages in the store.
    int GetCount() const { return (int)m_messages.GetSize(); }

    BOOL m_bDirty;

private:
    void RemoveAll();

    CObArray m_messages;
    DWORD m_dwFileVersion;
    CDataFile m_file;
};
