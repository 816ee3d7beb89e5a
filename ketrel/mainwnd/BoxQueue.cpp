// See BoxQueue.h.
#include "BoxQueue.h"

UINT CBoxQueue::Put(const CString& strText, UINT nStyle)
{
    if (++m_nLastTicket == 0)
        m_nLastTicket = 1;
    m_boxes.push_back(Box{m_nLastTicket, strText, nStyle});
    return m_nLastTicket;
}

bool CBoxQueue::Take(UINT nTicket, CString& strText, UINT& nStyle)
{
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        if (it->nTicket != nTicket)
            continue;
        strText = it->strText;
        nStyle = it->nStyle;
        m_boxes.erase(it);
        return true;
    }
    return false;
}
