// The window registry; see WndList.h.
#include "WndList.h"

// Pairs stay in the order they were added and are searched from the front. The list only borrows
// window pointers, so a window must be removed before its object dies.
CWndList::CWndList() {}

CWndList::~CWndList() {}

void CWndList::Add(CWnd* pWnd, DWORD dwKey)
{
    m_entries.push_back(Entry{pWnd, dwKey});
}

void CWndList::Remove(CWnd* pWnd)
{
    // Erasing shifts only the entries behind the index, so walking backwards skips none.
    for (size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i].pWnd == pWnd)
            m_entries.erase(m_entries.begin() + i);
}

CWnd* CWndList::Lookup(DWORD dwKey) const
{
    for (const Entry& entry : m_entries)
        if (entry.dwKey == dwKey)
            return entry.pWnd;
    return NULL;
}

void CWndList::AddTitle(LPCSTR lpszTitle)
{
    m_titles.Add(lpszTitle);
}

BOOL CWndList::ActivateOpenTitle() const
{
    for (INT_PTR i = 0; i < m_titles.GetSize(); ++i) {
        HWND hWnd = ::FindWindowA(NULL, m_titles[i]);
        if (!hWnd)
            continue;
        ::ShowWindow(hWnd, SW_SHOW);
        ::SetForegroundWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}
