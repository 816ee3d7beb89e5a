// CMemDC: a drawing context for one paint that draws into a bitmap the
// size of the target's clip box and copies it to the target in one block
// when it goes, so a control that paints in layers does not flicker. Its
// coordinates are the target's. On a printer it draws on the target itself.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

class VYXUTILITY_API CMemDC : public CDC {
public:
    explicit CMemDC(CDC* pDC);
    ~CMemDC() override;

private:
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CDC* m_pDC;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap;
    BOOL m_bMemDC;
};
