// Device contexts: CDC owns a context it created (and deletes it); the
// paint, client and window contexts give theirs back to their window.
// Selections answer the object that was selected before as a wrapper.
#include <afxwin.h>

#include "HandleMap.h"

// Wraps GDI device contexts in objects that are registered in a handle map while they hold a
// context. A handle comes in through Attach and goes out through Detach, which keep both handle
// members in step. Drawing, selection and the setters work on m_hDC, while the coordinate getters
// and GetTextExtent ask m_hAttribDC. The window-bound classes fetch their context in the
// constructor and must detach it in their destructor, because ~CDC deletes whatever handle it
// still finds.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

CObject* NewTempDC(HANDLE h)
{
    CDC* pDC = new CDC;
    pDC->m_hDC = pDC->m_hAttribDC = (HDC)h;
    return pDC;
}

void ReleaseTempDC(CObject* pOb)
{
    CDC* pDC = (CDC*)pOb;
    // Cleared before the delete, so that ~CDC finds no handle and leaves alone a context that the
    // wrapper only borrowed.
    pDC->m_hDC = pDC->m_hAttribDC = NULL;
    delete pDC;
}

const AFX_HANDLE_KIND_OPS kDCOps = {NewTempDC, ReleaseTempDC};

}  // namespace

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

CDC::~CDC()
{
    // Detach runs first, so the map entry is gone before GDI can reuse the handle value for
    // another context.
    if (m_hDC != NULL)
        ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return (CDC*)AfxFromHandle(afxMapDC, hDC, kDCOps);
}

BOOL CDC::Attach(HDC hDC)
{
    // One handle serves both roles, so measurements and output refer to the same context.
    m_hAttribDC = hDC;
    return AfxAttachHandle(afxMapDC, m_hDC, hDC, this);
}

HDC CDC::Detach()
{
    m_hAttribDC = NULL;
    return AfxDetachHandle(afxMapDC, m_hDC, this);
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    // lpInitData is passed on as a DEVMODEA, so it must point to one or be NULL.
    return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEA*)lpInitData));
}

BOOL CDC::CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEA*)lpInitData));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A null handle makes GDI match the screen. The new memory context starts with a one-pixel
    // monochrome bitmap, so a bitmap must be selected before drawing is of use.
    return Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    HGDIOBJ hOld = ::SelectObject(m_hDC, pObject->GetSafeHandle());
    // GDI reports failure as NULL or HGDI_ERROR, and both become NULL here. Callers keep the
    // answer to select it back before they delete their own object.
    return hOld != NULL && hOld != HGDI_ERROR ? CGdiObject::FromHandle(hOld) : NULL;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // The cast picks the CGdiObject overload; without it this method would call itself. Casting
    // the answer back holds because GDI hands back an object of the kind that was selected.
    return (CPen*)SelectObject((CGdiObject*)pPen);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return (CBrush*)SelectObject((CGdiObject*)pBrush);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return (CFont*)SelectObject((CGdiObject*)pFont);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // GDI takes a bitmap only into a memory context, and into one context at a time; otherwise the
    // answer is NULL.
    return (CBitmap*)SelectObject((CGdiObject*)pBitmap);
}

int CDC::SelectObject(CRgn* pRgn)
{
    // A region is copied into the context: the answer is the region's kind.
    return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->GetSafeHandle());
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hOld = ::SelectObject(m_hDC, ::GetStockObject(nIndex));
    return hOld != NULL && hOld != HGDI_ERROR ? CGdiObject::FromHandle(hOld) : NULL;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL));
}

CPoint CDC::GetViewportOrg() const
{
    // The zeros are the answer when the call fails, so (0, 0) can mean a real origin or no
    // context. The other getters and setters of this family do likewise.
    POINT point = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT point = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &point);
    return point;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    // Answers the origin before the move: with (10, 20) set, an offset of (5, -5) makes it (15,
    // 15) and returns (10, 20).
    POINT point = {0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &point);
    return point;
}

CSize CDC::GetViewportExt() const
{
    SIZE size = {0, 0};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    // Extents take effect only in the isotropic and anisotropic mapping modes; in the fixed modes
    // GDI ignores them.
    SIZE size = {0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &size);
    return size;
}

CPoint CDC::GetWindowOrg() const
{
    POINT point = {0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT point = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &point);
    return point;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT point = {0, 0};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &point);
    return point;
}

CSize CDC::GetWindowExt() const
{
    SIZE size = {0, 0};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &size);
    return size;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT point = {0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT point = {0, 0};
    ::MoveToEx(m_hDC, x, y, &point);
    return point;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // An opaque text output of nothing fills fastest, with no brush.
    COLORREF crOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, crOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Right and bottom are exclusive: x = 10 and cx = 5 fill columns 10 to 14. A negative size
    // puts the far edge before x or y, which Draw3dRect relies on.
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The bottom-right color gets both shared corners. At (0, 0) with size 10 by 6, the top edge
    // fills columns 0 to 8 and the left edge rows 0 to 4; the right edge then fills all of column
    // 9 and the bottom edge all of row 5.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the context back, so the handle is only dropped here, to keep
    // ~CDC from deleting it.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // With a null m_hWnd, GetDC answers a context for the whole screen.
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // This context covers the frame and caption too, with its origin at the window's corner, not
    // the client area's.
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
