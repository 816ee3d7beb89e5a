// The analog input sheet: a page for each of the four inputs, run modally.
#pragma once

#include <afxdlgs.h>

#include "QEAnalogPP.h"

class CQEAnalogPS : public CPropertySheet {
public:
    CQEAnalogPS(CQEExtIo* pIo, CWnd* pParent = NULL);

    // A status notification came: the page in front shows the new values.
    void RefreshActivePage();
    CQEAnalogPP& Page(int nIndex) { return *m_pages[nIndex]; }

private:
    CQEAnalogPP m_page1, m_page2, m_page3, m_page4;
    CQEAnalogPP* m_pages[4];
};
