// GDI objects: each owns its handle and deletes it with itself. Bitmaps
// load through the resource chain, so a bitmap of an extension library's
// resource library is found like one of the program.
#include <afxwin.h>

#include "HandleMap.h"

// Ties GDI handles to C++ objects through the handle map. The Create and Load methods make a
// handle with the Win32 call of the same purpose and pass it to Attach, which records this object
// as its owner; a NULL handle from a failed call comes back as FALSE. DeleteObject goes through
// Detach, so the map entry goes before the handle does. FromHandle finds the owner again, or wraps
// a foreign handle temporarily.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

using GdiWrapper = AfxTempWrapper<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject>;

CGdiObject::~CGdiObject()
{
    // A temporary wrapper has its handle set to NULL before it is deleted, so this destroys only
    // handles the object still holds.
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return (CGdiObject*)AfxFromHandle(afxMapGdi, hObject, GdiWrapper::ops);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // One object, one handle: a second Create gives up the first handle.
    if (hObject != NULL && m_hObject != NULL)
        DeleteObject();
    // A NULL handle changes nothing, so after a failed Create the object keeps the handle it had.
    return AfxAttachHandle(afxMapGdi, m_hObject, hObject, this);
}

HGDIOBJ CGdiObject::Detach()
{
    return AfxDetachHandle(afxMapGdi, m_hObject, this);
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detach first: Windows may reuse the handle value once it is deleted, and the map must not
    // still lead to this object.
    return ::DeleteObject(Detach());
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor has no result to return, so failure is thrown.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    LOGFONTA logFont;
    // Fields left at zero let Windows choose defaults, such as the width that suits the height.
    memset(&logFont, 0, sizeof logFont);
    logFont.lfCharSet = DEFAULT_CHARSET;
    // This is still tenths of a point, so 120 means 12 points; CreatePointFontIndirect converts
    // it.
    logFont.lfHeight = nPointSize;
    lstrcpynA(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC)
{
    HDC hDC = pDC != NULL ? pDC->m_hAttribDC : ::GetDC(NULL);
    // The height is in tenths of a point: into device units, then logical.
    LOGFONTA logFont = *lpLogFont;
    POINT pt;
    // 720 is 72 points to the inch times ten. At 96 dots per inch, 120 gives 96 * 120 / 720 = 16
    // device units.
    pt.y = ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720);
    pt.x = 0;
    ::DPtoLP(hDC, &pt, 1);
    // DPtoLP also applies the origins of the mapping, so the converted zero point is subtracted to
    // leave a pure distance.
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &ptOrg, 1);
    // A negative height asks for the character height, without the internal leading a positive
    // cell height would include.
    logFont.lfHeight = -abs(pt.y - ptOrg.y);
    // Only the screen context obtained here is released; the caller's remains the caller's.
    if (pDC == NULL)
        ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_BITMAP);
    return Attach(::LoadBitmapA(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    SIZE size = {0, 0};
    ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &size);
    // This is the former dimension, as SetBitmapDimensionEx reports it, or 0 by 0 if the call
    // fails.
    return size;
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size = {0, 0};
    ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
    return size;
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC->GetSafeHdc()));
}

int CPalette::GetEntryCount()
{
    // For a palette GetObjectA writes just a WORD with the number of entries; the zero stands if
    // it fails.
    WORD nEntries = 0;
    ::GetObjectA(m_hObject, sizeof nEntries, &nEntries);
    return (int)nEntries;
}
