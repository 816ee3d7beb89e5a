// With branding, the splash is the brand's picture alone: neither the
// version line nor a logo is drawn over it.
#include "DlgSplash.h"

#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

static const COLORREF kVersionColour = RGB(217, 154, 218);

BEGIN_MESSAGE_MAP(CDlgSplash, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_MESSAGE(UM_TICK, OnTick)
END_MESSAGE_MAP()

CDlgSplash::CDlgSplash()
    : m_bShown(false), m_bBranding(false), m_dwInitTime(0), m_dwCloseTime(0)
{
}

CDlgSplash::~CDlgSplash()
{
    // The window goes while m_logo and m_background still exist; left to the base class, it would
    // outlive these members.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CDlgSplash::Show(CWnd* pParent, UINT nStringId)
{
    // Create runs OnInitDialog before it returns, so the pictures and the start time are set
    // before the first paint. A second call while shown stops at m_bShown and makes no window.
    if (m_bShown || !Create(IDD, pParent))
        return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_bShown = true;
    if (nStringId != (UINT)-1)
        m_strText.LoadString(nStringId);
    return TRUE;
}

static CPaletteBitmap* AboutLogo()
{
    return g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetCarrierAboutLogo() : NULL;
}

BOOL CDlgSplash::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bBranding = g_pAppData && g_pAppData->m_prefs.m_pri.m_bBranding;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_background.Load(IDB_SPLASH, TRUE);
    m_background.ConvertForDevice((WORD)rcClient.Width(), (WORD)rcClient.Height());
    if (!m_bBranding) {
        CRect rcLogo = ControlClientRect(this, IDC_SPLASH_LOGO_PH);
        // A carrier's logo belongs to the product info and is drawn by OnPaint; without one, the
        // child control m_logo shows the built-in picture and paints itself.
        if (CPaletteBitmap* pLogo = AboutLogo()) {
            pLogo->ConvertForDevice((WORD)rcLogo.Width(), (WORD)rcLogo.Height());
        } else if (m_logo.Create(NULL, "", WS_CHILD | WS_VISIBLE, rcLogo, this, IDC_SPLASH_LOGO)) {
            m_logo.Initialize(IDB_SPLASH_LOGO, 1, 0, true, 0, NULL, false, 0);
        }
    }
    CenterWindow();
    m_dwInitTime = ::GetTickCount();
    return TRUE;
}

void CDlgSplash::PaintVersion(CDC* pDC)
{
    CString version, build;
    CUtility::GetFileVersionString(version, build);
    CString line = "R " + version + "." + build;
    CRect rcLine = ControlClientRect(this, IDC_SPLASH_VERSION_PH);
    CFont* pOldFont = g_pAppData && g_pAppData->m_pFontSans ? pDC->SelectObject(g_pAppData->m_pFontSans) : NULL;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kVersionColour);
    pDC->DrawText(line, &rcLine, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOCLIP | DT_NOPREFIX);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CDlgSplash::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC memDC;
    if (m_background.GetBitmap() && memDC.CreateCompatibleDC(&dc)) {
        m_background.SelectInto(&dc, &memDC);
        dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
        m_background.Deselect();
    }
    if (m_bBranding)
        return;
    PaintVersion(&dc);
    CPaletteBitmap* pLogo = AboutLogo();
    // memDC was made only if there was a background bitmap, so its handle is tested before it is
    // used a second time.
    if (pLogo && pLogo->GetBitmap() && memDC.GetSafeHdc()) {
        CRect rcLogo = ControlClientRect(this, IDC_SPLASH_LOGO_PH);
        pLogo->SelectInto(&dc, &memDC);
        // The copy starts one pixel in and stops short of the placeholder's right and bottom
        // edges: a 100 by 50 placeholder gets 98 by 47 pixels, taken from (1, 1).
        dc.BitBlt(rcLogo.left, rcLogo.top, rcLogo.Width() - 2, rcLogo.Height() - 3, &memDC, 1, 1, SRCCOPY);
        pLogo->Deselect();
    }
}

BOOL CDlgSplash::OnQueryNewPalette()
{
    Invalidate(TRUE);
    return TRUE;
}

void CDlgSplash::OnPaletteChanged(CWnd* pFocusWnd)
{
    // A change this window caused itself is passed over, or its repaint could set off the next
    // change without end.
    if (pFocusWnd != this)
        Invalidate(TRUE);
}

LRESULT CDlgSplash::OnTick(WPARAM, LPARAM)
{
    Invalidate(TRUE);
    return 1;
}

void CDlgSplash::Close()
{
    m_dwCloseTime = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms, which leaves 3488 to wait.
    DWORD dwShown = m_dwCloseTime - m_dwInitTime;
    if (dwShown < kMinimumShowMs)
        CUtility::WaitPumpingMessages(kMinimumShowMs - dwShown);
    // Tested after the wait, since messages dispatched in it may have run Close already.
    if (m_bShown) {
        m_bShown = false;
        DestroyWindow();
    }
}
