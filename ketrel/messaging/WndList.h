// Windows registered under a numeric id, so that parts that do not own a
// window can still reach it (the SMS sending window registers as 640), and
// the captions of message boxes a window opened, so that one still open can
// be brought forward when that window closes.
#pragma once

#include <afxwin.h>

class CWndList {
public:
    CWndList();
    virtual ~CWndList();

    void Register(UINT nId, CWnd* pWnd);
    // The window registered under that id, or NULL.
    CWnd* Lookup(UINT nId) const;

    void AddTitle(LPCSTR lpszCaption);
    // Shows and activates the first top-level window whose title is one of
    // the captions, in the order added; TRUE when none is open.
    BOOL ActivateOpenTitle() const;
    void RemoveTitles() { m_titles.RemoveAll(); }

private:
    CMapWordToPtr m_map;
    CStringArray m_titles;
};
