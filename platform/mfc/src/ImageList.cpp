// Image lists: a CImageList owns its list and destroys it with itself;
// controls hand back the list they hold as a wrapper (the owning object when
// there is one).
#include <afxcmn.h>

#include "HandleMap.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

CObject* NewTempImageList(HANDLE h)
{
    CImageList* pList = new CImageList;
    pList->m_hImageList = (HIMAGELIST)h;
    return pList;
}

void ReleaseTempImageList(CObject* pOb)
{
    CImageList* pList = (CImageList*)pOb;
    pList->m_hImageList = NULL;
    delete pList;
}

const AFX_HANDLE_KIND_OPS kImageListOps = {NewTempImageList, ReleaseTempImageList};

}  // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return (CImageList*)AfxFromHandle(afxMapImageList, (HANDLE)hImageList, kImageListOps);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList == NULL)
        return FALSE;
    if (m_hImageList != NULL)
        DeleteImageList();
    m_hImageList = hImageList;
    AfxSetPermanent(afxMapImageList, (HANDLE)hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList != NULL)
        AfxRemovePermanent(afxMapImageList, (HANDLE)hImageList, this);
    m_hImageList = NULL;
    return hImageList;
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
