// The call log, kept newest first in "cl.dat" in the program folder. Its
// list is guarded by its own lock: calls end on the user-interface thread,
// but the file is also saved from the main window's timer.
#pragma once

#include <afxwin.h>

#include "CallLogHost.h"
#include "DataFile.h"
#include "LogItem.h"

struct CallLogRecord;

class CLogList {
public:
    CLogList();
    virtual ~CLogList();

    // Records a finished or missed call, counts a missed one and keeps the
    // list within the size the user chose.
    void AddCallLogEntry(const CallLogRecord& info);
    int GetCount() const { return (int)m_items.GetSize(); }
    // NULL outside the list.
    CLogItem* GetAt(int nIndex) const;
    void RemoveEntry(CLogItem* pItem);
    void RemoveAll();

    // FALSE when "cl.dat" cannot be read; the list is then empty.
    BOOL Load();
    // Writes "cl.dat" whole; FALSE when it could not be written.
    BOOL Save();

    // The windows' side; NULL puts back the one that shows nothing.
    static void SetHost(ICallLogHost* pHost);

    int m_nNewMissedCalls;
    BOOL m_bModified;

private:
    CRITICAL_SECTION m_lock;
    CObArray m_items;
    CDataFile m_file;
};
