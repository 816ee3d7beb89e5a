// Menus: a CMenu owns and destroys its menu; menus load through the
// resource chain; sub-menus come back as temporary wrappers, since the menu
// that holds them destroys them.
#include <afxwin.h>

#include "HandleMap.h"

// Binds a menu handle to a CMenu through the handle map. LoadMenu and Attach make the object the
// owner, and DestroyMenu or the destructor ends that; Detach hands the menu to the caller instead.
IMPLEMENT_DYNCREATE(CMenu, CObject)

using MenuWrapper = AfxTempWrapper<CMenu, HMENU, &CMenu::m_hMenu>;

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    return (CMenu*)AfxFromHandle(afxMapMenu, hMenu, MenuWrapper::ops);
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Attaching over a held menu destroys the old one first, while a NULL handle leaves it in
    // place.
    if (hMenu != NULL && m_hMenu != NULL)
        DestroyMenu();
    return AfxAttachHandle(afxMapMenu, m_hMenu, hMenu, this);
}

HMENU CMenu::Detach()
{
    return AfxDetachHandle(afxMapMenu, m_hMenu, this);
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_MENU);
    return Attach(::LoadMenuA(hInst, lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    // Without a buffer the call answers the length less the NUL, so the second call passes one
    // more.
    int nLength = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLength <= 0)
        return 0;
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLength), nLength + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // A position without a sub-menu gives a NULL handle, and so a NULL result.
    return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
