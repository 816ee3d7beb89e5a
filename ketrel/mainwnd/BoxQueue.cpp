// See BoxQueue.h.
#include "BoxQueue.h"

// Holds boxes from Put until MarkDue releases them and ShowDue hands them to the caller's
// function.
UINT CBoxQueue::Put(const CString& strText, UINT nStyle)
{
    if (++m_nLastTicket == 0)
        m_nLastTicket = 1;
    m_boxes.push_back(Box{m_nLastTicket, strText, nStyle, false});
    return m_nLastTicket;
}

bool CBoxQueue::MarkDue(UINT nTicket)
{
    for (Box& box : m_boxes) {
        if (box.nTicket == nTicket) {
            box.bDue = true;
            return true;
        }
    }
    return false;
}

void CBoxQueue::ShowDue(const std::function<void(const CString&, UINT)>& show)
{
    if (m_bShowing)
        return;
    m_bShowing = true;
    for (;;) {
        auto due = m_boxes.begin();
        while (due != m_boxes.end() && !due->bDue)
            ++due;
        if (due == m_boxes.end())
            break;
        // Copied and erased before the call, because show may run messages that add boxes and make
        // the iterator invalid. The search then starts again from the front.
        Box box = *due;
        m_boxes.erase(due);
        show(box.strText, box.nStyle);
    }
    m_bShowing = false;
}
