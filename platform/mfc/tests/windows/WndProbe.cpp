// A library that links the class library the way the program and VyxUtility
// do, so a test can see that every module meets the same window objects.
#include <afxwin.h>

#include "WndProbe.h"

namespace {

class CProbeChild : public CWnd {
protected:
    afx_msg LRESULT OnAsk(WPARAM, LPARAM) { return 1234; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeChild, CWnd)
    ON_MESSAGE(UM_PROBE_ASK, &CProbeChild::OnAsk)
END_MESSAGE_MAP()

}  // namespace

CWnd* WndProbeFind(HWND hWnd)
{
    return CWnd::FromHandlePermanent(hWnd);
}

CWnd* WndProbeCreateChild(HWND hWndParent, UINT nID)
{
    CProbeChild* pChild = new CProbeChild;
    if (!pChild->Create(NULL, "", WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(hWndParent), nID)) {
        delete pChild;
        return NULL;
    }
    return pChild;
}

void WndProbeDelete(CWnd* pWnd)
{
    delete pWnd;
}
