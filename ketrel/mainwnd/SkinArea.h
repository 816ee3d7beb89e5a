// A piece of skin that moves its window when dragged: the title areas of
// the caption-less main and compact windows. With the "Docking"
// preference the window snaps to the edges of the work area.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;

class CSkinArea : public CWnd {
public:
    // The target and the bitmap belong to the caller.
    CSkinArea(CWnd* pTarget, CPaletteBitmap* pBitmap, const CRect& rcSource);
    ~CSkinArea() override;

    BOOL CreateAt(CWnd* pParent, const CRect& rcPlace, UINT nId);

    // Moves rect so that an edge within 20 pixels of the work area's same
    // edge meets it; the right edge wins over the left, the bottom over
    // the top.
    static void SnapToWorkArea(CRect* pRect, const CRect& rcWork);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSkinArea(const CSkinArea&) = delete;
    CSkinArea& operator=(const CSkinArea&) = delete;

    void DragTo(CPoint point);

    CWnd* m_pTarget;
    CPaletteBitmap* m_pBitmap;
    CRect m_rcSource;
    CRect m_rcWork;
};
