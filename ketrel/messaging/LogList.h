// The call log, kept newest first in "cl.dat" in the program folder. Its
// list is guarded by its own lock: calls end on the user-interface thread,
// but the file is also saved from the main window's timer.
#pragma once

#include <afxwin.h>

#include "DataFile.h"

class CLogList {
public:
    CLogList();
    virtual ~CLogList();

    // FALSE when "cl.dat" cannot be read; the list is then empty.
    BOOL Load();
    // Writes "cl.dat" whole; FALSE when it could not be written.
    BOOL Save();

    BOOL m_bModified;

private:
    void RemoveAll();

    CRITICAL_SECTION m_csList;
    CObArray m_items;
    CDataFile m_file;
};
