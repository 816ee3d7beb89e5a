// See QEDigitalPS.h.
#include "QEDigitalPS.h"

CQEDigitalPS::CQEDigitalPS(CQEExtIo* pIo, CWnd* pParent)
    : CPropertySheet(IDS_IO_DIGITAL_TITLE, pParent),
      m_page1(pIo, 1, IDS_IO_IO1),
      m_page2(pIo, 2, IDS_IO_IO2),
      m_page3(pIo, 3, IDS_IO_INPUT3),
      m_page4(pIo, 4, IDS_IO_INPUT4),
      m_pages{&m_page1, &m_page2, &m_page3, &m_page4}
{
    for (CQEDigitalPP* pPage : m_pages)
        AddPage(pPage);
}

void CQEDigitalPS::RefreshActivePage()
{
    int nActive = GetActiveIndex();
    if (nActive >= 0 && nActive < 4)
        m_pages[nActive]->RefreshValue();
}
