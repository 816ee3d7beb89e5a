// Boxes the main window shows after their sender has returned: each waits
// here under a ticket, and the posted message carries only the ticket, so
// two boxes posted before the first is shown are both shown, and a message
// that another program posts with a made-up ticket finds nothing to show
// and nothing to free.
#pragma once

#include <afx.h>

#include <deque>

class CBoxQueue {
public:
    // Keeps the box; the ticket (never 0) for the posted message.
    UINT Put(const CString& strText, UINT nStyle);
    // Takes the box of that ticket out; false when there is none.
    bool Take(UINT nTicket, CString& strText, UINT& nStyle);
    size_t Count() const { return m_boxes.size(); }

private:
    struct Box {
        UINT nTicket;
        CString strText;
        UINT nStyle;
    };
    std::deque<Box> m_boxes;
    UINT m_nLastTicket = 0;
};
