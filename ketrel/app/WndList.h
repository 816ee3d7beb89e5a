// Windows registered under a 32-bit key, so that parts that do not own a
// window can still reach it (the SMS sending window registers as 640),
// and captions of message boxes a window opened, to bring a forgotten one
// back to the front. Used on the user-interface thread only.
#pragma once

#include <afxwin.h>

#include <vector>

class CWndList {
public:
    CWndList();
    virtual ~CWndList();

    void Add(CWnd* pWnd, DWORD dwKey);
    // Removes every pair of that window.
    void Remove(CWnd* pWnd);
    // The window of the first pair with that key, or NULL.
    CWnd* Lookup(DWORD dwKey) const;

    void AddTitle(LPCSTR lpszTitle);
    // Shows and activates the first open top-level window whose caption is
    // one of the titles, in their order: FALSE; TRUE when none is open.
    BOOL ActivateOpenTitle() const;
    void RemoveTitles() { m_titles.RemoveAll(); }

private:
    struct Entry {
        CWnd* pWnd;
        DWORD dwKey;
    };
    std::vector<Entry> m_entries;
    CStringArray m_titles;
};
