// The text of a message as the Inbox and Outbox pages show it: a rich edit
// control of the 2.0 library that marks web addresses and telephone
// numbers as links and hands link clicks to the page.
#pragma once

#include <afxcmn.h>

class CRichMessageView : public CRichEditCtrl {
public:
    enum { kNoLink = 0, kWebLink = 1, kPhoneLink = 2 };

    // FALSE when the rich edit library cannot be loaded; no window then.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // Shows the text with its links marked.
    void SetText(LPCSTR lpszText);
    // What starts at nStart: kNoLink, kWebLink or kPhoneLink; *pnEnd (when
    // given) is the index just after a link.
    static int DetectLink(LPCSTR lpszText, int nStart, int* pnEnd);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};
