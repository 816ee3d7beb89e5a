// The digital I/O sheet: a page for each of the four lines, run modally.
#pragma once

#include <afxdlgs.h>

#include "QEDigitalPP.h"

class CQEDigitalPS : public CPropertySheet {
public:
    CQEDigitalPS(CQEExtIo* pIo, CWnd* pParent = NULL);

    // A status notification came: the page in front shows the new value.
    void RefreshActivePage();
    CQEDigitalPP& Page(int nIndex) { return *m_pages[nIndex]; }

private:
    CQEDigitalPP m_page1, m_page2, m_page3, m_page4;
    CQEDigitalPP* m_pages[4];
};
