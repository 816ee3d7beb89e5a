// See QEAnalogPS.h.
#include "QEAnalogPS.h"

// Adds pages for inputs 1 to 4 in array order, so the sheet's active index, 0 to 3, picks the page
// that a status refresh goes to.
CQEAnalogPS::CQEAnalogPS(CQEExtIo* pIo, CWnd* pParent)
    : CPropertySheet(IDS_IO_ANALOG_TITLE, pParent),
      m_page1(pIo, 1, IDS_IO_INPUT1),
      m_page2(pIo, 2, IDS_IO_INPUT2),
      m_page3(pIo, 3, IDS_IO_INPUT3),
      m_page4(pIo, 4, IDS_IO_INPUT4),
      m_pages{&m_page1, &m_page2, &m_page3, &m_page4}
{
    for (CQEAnalogPP* pPage : m_pages)
        AddPage(pPage);
}

void CQEAnalogPS::RefreshActivePage()
{
    int nActive = GetActiveIndex();
    if (nActive >= 0 && nActive < 4)
        m_pages[nActive]->RefreshValues();
}
