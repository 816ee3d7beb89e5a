// The window registry; see WndList.h.
#include "WndList.h"

CWndList::CWndList() {}

CWndList::~CWndList() {}

void CWndList::Register(UINT nId, CWnd* pWnd)
{
    // Ids are cut to 16 bits here and in Lookup, so 640 and 66176 share an entry. Registering an
    // id again replaces its window.
    m_map.SetAt(static_cast<WORD>(nId), pWnd);
}

CWnd* CWndList::Lookup(UINT nId) const
{
    void* pWnd = NULL;
    return m_map.Lookup(static_cast<WORD>(nId), pWnd) ? static_cast<CWnd*>(pWnd) : NULL;
}

void CWndList::AddTitle(LPCSTR lpszCaption)
{
    m_titles.Add(lpszCaption);
}

BOOL CWndList::ActivateOpenTitle() const
{
    for (INT_PTR i = 0; i < m_titles.GetSize(); ++i) {
        HWND hWnd = ::FindWindowA(NULL, m_titles[i]);
        if (hWnd) {
            ::ShowWindow(hWnd, SW_SHOW);
            ::SetForegroundWindow(hWnd);
            // The first match ends the search; later captions are not tried.
            return FALSE;
        }
    }
    return TRUE;
}
