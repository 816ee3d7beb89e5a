// The call log's list and its file. Until the call records join it, the
// list is always empty and "cl.dat" holds an empty object array.
#include "LogList.h"

CLogList::CLogList() : m_bModified(FALSE), m_file("cl.dat")
{
    InitializeCriticalSection(&m_csList);
}

CLogList::~CLogList()
{
    RemoveAll();
    DeleteCriticalSection(&m_csList);
}

void CLogList::RemoveAll()
{
    for (INT_PTR i = 0; i < m_items.GetSize(); i++)
        delete m_items[i];
    m_items.RemoveAll();
    m_bModified = TRUE;
}

BOOL CLogList::Load()
{
    EnterCriticalSection(&m_csList);
    RemoveAll();
    std::string data;
    BOOL ok = m_file.Load(data);
    if (ok && !data.empty()) {
        // The object array's count, a WORD.
        ok = data.size() == 2 && data[0] == 0 && data[1] == 0;
        if (ok)
            m_bModified = FALSE;
        else
            m_file.MarkUnreadable();
    }
    LeaveCriticalSection(&m_csList);
    return ok;
}

BOOL CLogList::Save()
{
    EnterCriticalSection(&m_csList);
    BOOL ok = m_file.Save(std::string(2, '\0'));
    if (ok)
        m_bModified = FALSE;
    LeaveCriticalSection(&m_csList);
    return ok;
}
