// Windows registered under a numeric id, so that parts that do not own a
// window can still reach it (the SMS sending window registers as 640).
#pragma once

#include <afxwin.h>

class CWndList {
public:
    CWndList();
    virtual ~CWndList();

    void Register(UINT nId, CWnd* pWnd);
    // The window registered under that id, or NULL.
    CWnd* Lookup(UINT nId) const;

private:
    CMapWordToPtr m_map;
};
