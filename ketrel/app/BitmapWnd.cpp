// The picture window; see BitmapWnd.h.
#include "BitmapWnd.h"

#include "PaletteBitmap.h"
#include "Utility.h"

// Holds one CPaletteBitmap, loaded from a file or a resource, and paints it over a filled
// background. The load methods only store the picture and its draw mode, and OnPaint reads both
// later; they don't ask for a repaint, so the caller must do so.
static const int kDrawOpaque = 1;

BEGIN_MESSAGE_MAP(CBitmapWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapWnd::CBitmapWnd()
    : m_pBitmap(NULL), m_nResourceId(-1), m_nDrawMode(kDrawOpaque), m_crBackground(GetSysColor(COLOR_BTNFACE)),
      m_crTransparent(RGB(255, 0, 255))
{
}

CBitmapWnd::~CBitmapWnd()
{
    delete m_pBitmap;
}

BOOL CBitmapWnd::LoadResourceBitmap(UINT nResourceId, int nDrawMode)
{
    m_nResourceId = (int)nResourceId;
    m_nDrawMode = nDrawMode;
    // Made at the first load and reused by later ones; the destructor frees it.
    if (!m_pBitmap)
        m_pBitmap = new CPaletteBitmap;
    return m_pBitmap->Load(nResourceId, FALSE);
}

BOOL CBitmapWnd::LoadFileBitmap(LPCSTR lpszPath, int nDrawMode)
{
    m_nResourceId = -1;
    m_nDrawMode = nDrawMode;
    if (!m_pBitmap)
        m_pBitmap = new CPaletteBitmap;
    return m_pBitmap->LoadFile(lpszPath);
}

BOOL CBitmapWnd::SetBitmap(LPCSTR lpszPath, int nDrawMode, UINT nResourceId)
{
    if (!lpszPath || !*lpszPath || !LoadFileBitmap(lpszPath, nDrawMode))
        LoadResourceBitmap(nResourceId, nDrawMode);
    return TRUE;
}

void CBitmapWnd::OnPaint()
{
    // Created before the early return, because its constructor validates the window; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CBitmap* pBitmap = m_pBitmap ? m_pBitmap->GetBitmap() : NULL;
    if (!pBitmap)
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBackground);
    if (m_nDrawMode == kDrawOpaque)
        CUtility::DrawBitmap(&dc, client.left, client.top, 0, 0, pBitmap);
    else
        CUtility::DrawTransparentBitmap(&dc, &dc, client.left, client.top, 0, 0, pBitmap, m_crTransparent, 0);
}
