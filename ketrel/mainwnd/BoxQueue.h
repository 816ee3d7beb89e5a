// Boxes the main window shows after their sender has returned: each waits
// here under a ticket, and the posted message carries only the ticket, so
// two boxes posted before the first is shown are both shown, and a message
// that another program posts with a made-up ticket finds nothing to show
// and nothing to free. Boxes are shown one after another in the order they
// came, never one over the other.
#pragma once

#include <afx.h>

#include <deque>
#include <functional>

class CBoxQueue {
public:
    // Keeps the box; the ticket (never 0) for the posted message.
    UINT Put(const CString& strText, UINT nStyle);
    // The posted message of that ticket has come: the box may be shown.
    // False for a ticket that is not waiting here.
    bool MarkDue(UINT nTicket);
    // Shows every due box in turn, each taken out before it is shown. A
    // call made while a box is up shows nothing: the running one goes on
    // with what has come meanwhile.
    void ShowDue(const std::function<void(const CString&, UINT)>& show);
    size_t Count() const { return m_boxes.size(); }

private:
    struct Box {
        UINT nTicket;
        CString strText;
        UINT nStyle;
        bool bDue;
    };
    std::deque<Box> m_boxes;
    UINT m_nLastTicket = 0;
    bool m_bShowing = false;
};
