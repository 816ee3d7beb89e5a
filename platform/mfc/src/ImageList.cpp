// Image lists: a CImageList owns its list and destroys it with itself;
// controls hand back the list they hold as a wrapper (the owning object when
// there is one).
#include <afxcmn.h>

#include "HandleMap.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

using ImageListWrapper = AfxTempWrapper<CImageList, HIMAGELIST, &CImageList::m_hImageList>;

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return (CImageList*)AfxFromHandle(afxMapImageList, (HANDLE)hImageList, ImageListWrapper::ops);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList != NULL && m_hImageList != NULL)
        DeleteImageList();
    return AfxAttachHandle(afxMapImageList, m_hImageList, hImageList, this);
}

HIMAGELIST CImageList::Detach()
{
    return AfxDetachHandle(afxMapImageList, m_hImageList, this);
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == NULL)
        return FALSE;
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, (LPCSTR)RT_BITMAP);
    return Attach(ImageList_LoadImageA(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}
