// CVyxBmpCtrl: frames of a bitmap strip, blinking, a repeated sound and the
// click message. The strip is scaled to the control once; every later paint
// is a block copy (three more for a transparent frame). The program's own
// skinned windows derive from this class and use its fields directly.
#include "VyxBmpCtrl.h"
#include "VyxHelper.h"
#include "VyxUtilityInternal.h"

#include <mmsystem.h>

namespace {

// The mask takes only pixels of exactly this colour as transparent; a shade that is slightly off
// is drawn as part of the frame.
const COLORREF kTransparent = RGB(255, 0, 255);
const UINT kAnimationPeriod = 500;
// Milliseconds between two starts of the wave. A new PlaySound cuts off the one still playing, so
// a longer wave is heard only up to this point.
const UINT kSoundPeriod = 3000;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxBmpCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CVyxBmpCtrl::CVyxBmpCtrl()
    : m_pBitmap(NULL),
      m_nCommandID(0),
      m_nState(-1),
      m_nAnimFirst(0),
      m_nAnimSecond(1),
      m_nStates(0),
      m_bTransparent(0),
      m_bSized(0),
      m_bHideAtEnd(0),
      m_nAnimTimer(0),
      m_nSoundTimer(0),
      m_nAnimSeconds(-1),
      m_nSoundSeconds(-1),
      m_dwAnimStart(0),
      m_dwSoundStart(0)
{
}

// Frees m_Bitmap, which this object owns. A strip handed in by pointer through Initialize stays
// with its caller.
CVyxBmpCtrl::~CVyxBmpCtrl()
{
    m_Bitmap.DeleteObject();
    if (m_ToolTip.GetSafeHwnd() != NULL)
        m_ToolTip.DestroyWindow();
}

// Tries the picture file first and falls back to the resource when there is no name or the file
// does not load. nFallbackID becomes the command id in both cases. The result is 1 even without a
// picture; the drawing code then finds no handle and paints nothing.
int CVyxBmpCtrl::Initialize(LPCSTR lpszFile, UINT nFallbackID, UINT nStates, int nState, bool bTransparent,
                            UINT nTipID, LPCSTR lpszTip, bool bSized)
{
    m_nCommandID = nFallbackID;
    // The old handle has to go first, because m_Bitmap can hold only one and is about to take
    // another.
    m_Bitmap.DeleteObject();
    HANDLE hImage = NULL;
    if (lpszFile != NULL)
        hImage = ::LoadImageA(NULL, lpszFile, IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    if (hImage != NULL) {
        m_Bitmap.Attach(hImage);
    } else {
        VyxResourceDllReady();
        m_Bitmap.LoadBitmap(nFallbackID);
    }
    m_pBitmap = &m_Bitmap;
    Setup(nStates, nState, bTransparent, nTipID, lpszTip, bSized);
    return 1;
}

// The strip is borrowed: it must outlive its use here, and unless bSized is set SizeStrip passes
// this same object to the scaler. The command id stays as it was, 0 on a new control.
int CVyxBmpCtrl::Initialize(CBitmap* pBitmap, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                            LPCSTR lpszTip, bool bSized)
{
    m_pBitmap = pBitmap;
    Setup(nStates, nState, bTransparent, nTipID, lpszTip, bSized);
    return 1;
}

int CVyxBmpCtrl::Initialize(UINT nBitmapID, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                            LPCSTR lpszTip, bool bSized, UINT nCommandID)
{
    // Without a command id of its own the control reports the bitmap's id to the parent.
    m_nCommandID = nCommandID != 0 ? nCommandID : nBitmapID;
    m_Bitmap.DeleteObject();
    VyxResourceDllReady();
    m_Bitmap.LoadBitmap(nBitmapID);
    m_pBitmap = &m_Bitmap;
    Setup(nStates, nState, bTransparent, nTipID, lpszTip, bSized);
    return 1;
}

// Common end of the three Initialize forms. A tip given as text wins over a string id. Either
// needs the control's window to exist already, since the tip is tied to its client area. bSized
// says that the strip already fits and must not be scaled.
void CVyxBmpCtrl::Setup(UINT nStates, int nState, bool bTransparent, UINT nTipID, LPCSTR lpszTip, bool bSized)
{
    m_nState = nState;
    m_nStates = nStates;
    if (lpszTip != NULL)
        UpdateTipText(lpszTip);
    else if (nTipID != 0)
        UpdateTipText(nTipID);
    m_bTransparent = bTransparent;
    m_bSized = bSized;
}

void CVyxBmpCtrl::CreateTooltipCtrl(LPCSTR lpszText)
{
    if (!m_ToolTip.Create(this, TTS_ALWAYSTIP))
        return;
    CRect rect;
    GetClientRect(&rect);
    // The tool's id 1 is the one UpdateTipText uses to find it again. The rectangle is the client
    // area as it is now.
    m_ToolTip.AddTool(this, lpszText, &rect, 1);
}

void CVyxBmpCtrl::CreateTooltipCtrl(UINT nTextID)
{
    CString text;
    VyxFindString(nTextID, text);
    CreateTooltipCtrl(text);
}

void CVyxBmpCtrl::UpdateTipText(LPCSTR lpszText)
{
    if (m_ToolTip.GetSafeHwnd() != NULL)
        m_ToolTip.UpdateTipText(lpszText, this, 1);
    else
        CreateTooltipCtrl(lpszText);
}

void CVyxBmpCtrl::UpdateTipText(UINT nTextID)
{
    CString text;
    VyxFindString(nTextID, text);
    UpdateTipText(text);
}

void CVyxBmpCtrl::GetFrameSize(CRect* pRect)
{
    BITMAP info;
    if (m_pBitmap == NULL || m_pBitmap->GetSafeHandle() == NULL || m_nStates == 0 || !m_pBitmap->GetBitmap(&info)) {
        pRect->SetRectEmpty();
        return;
    }
    // The frames lie side by side, so a strip 200 wide with 4 states has frames 50 wide. The guard
    // above also keeps a state count of 0 out of this division.
    pRect->SetRect(0, 0, info.bmWidth / (int)m_nStates, info.bmHeight);
}

// Repaints only on a change, so handlers may call it on each mouse move without flicker. The
// number is not checked against m_nStates; callers keep it in range.
void CVyxBmpCtrl::SetState(int nState)
{
    if (nState == m_nState)
        return;
    m_nState = nState;
    Invalidate(TRUE);
}

void CVyxBmpCtrl::SetAnimationStates(int nFirst, int nSecond)
{
    m_nAnimFirst = nFirst;
    m_nAnimSecond = nSecond;
}

// Zero seconds stops the blinking and shows frame 0. Other values set the clock anew, and a timer
// already running is kept, so a second call moves the end instead of adding a timer.
void CVyxBmpCtrl::Animate(int nSeconds, bool bHideAtEnd)
{
    if (nSeconds == 0) {
        if (m_nAnimTimer != 0) {
            KillTimer(m_nAnimTimer);
            m_nAnimTimer = 0;
        }
        m_nState = 0;
        Invalidate(TRUE);
        return;
    }
    m_nAnimSeconds = nSeconds;
    m_bHideAtEnd = bHideAtEnd;
    m_dwAnimStart = ::GetTickCount();
    if (m_nAnimTimer == 0)
        m_nAnimTimer = SetTimer(kAnimationTimer, kAnimationPeriod);
}

void CVyxBmpCtrl::PlayWaveFile(LPCSTR lpszFile, int nSeconds)
{
    // -1 gets past this test and is left to VyxTimeUp in OnTimer; 0 and other negative values
    // silence the sound and end the repeats.
    if (nSeconds != -1 && nSeconds <= 0) {
        ::PlaySoundA(NULL, NULL, 0);
        if (m_nSoundTimer != 0) {
            KillTimer(m_nSoundTimer);
            m_nSoundTimer = 0;
        }
        return;
    }
    m_strSoundFile = lpszFile;
    m_nSoundSeconds = nSeconds;
    ::PlaySoundA(m_strSoundFile, NULL, SND_ASYNC | SND_FILENAME);
    m_dwSoundStart = ::GetTickCount();
    if (m_nSoundTimer == 0)
        m_nSoundTimer = SetTimer(kSoundTimer, kSoundPeriod);
}

void CVyxBmpCtrl::OnTimer(UINT_PTR nIDEvent)
{
    Default();
    // KillTimer does not remove a tick that is already queued, so the stored id is checked as well
    // and a late tick does nothing.
    if (nIDEvent == kAnimationTimer && m_nAnimTimer != 0) {
        if (!VyxTimeUp(m_nAnimSeconds, m_dwAnimStart)) {
            // A state that is neither of the two goes to the first: with 0 and 1 set, state 2 is
            // followed by 0, 1, 0.
            m_nState = m_nState == m_nAnimFirst ? m_nAnimSecond : m_nAnimFirst;
        } else if (m_bHideAtEnd) {
            KillTimer(m_nAnimTimer);
            m_nAnimTimer = 0;
            ShowWindow(SW_HIDE);
            return;
        } else {
            // Animate(0) ends the timer but also sets frame 0, so the resting frame must be set
            // after it.
            Animate(0, false);
            m_nState = m_nAnimSecond;
        }
        Invalidate(TRUE);
    } else if (nIDEvent == kSoundTimer && m_nSoundTimer != 0) {
        if (!VyxTimeUp(m_nSoundSeconds, m_dwSoundStart)) {
            ::PlaySoundA(m_strSoundFile, NULL, SND_ASYNC | SND_FILENAME);
        } else {
            // Ends only the repeats; a wave already started plays to its end.
            KillTimer(m_nSoundTimer);
            m_nSoundTimer = 0;
        }
    }
}

void CVyxBmpCtrl::OnDestroy()
{
    // Clearing both ids lets Animate and PlayWaveFile set fresh timers should the object get a
    // window again.
    if (m_nAnimTimer != 0) {
        KillTimer(m_nAnimTimer);
        m_nAnimTimer = 0;
    }
    m_nSoundTimer = 0;  // Windows ends it with the window
    CWnd::OnDestroy();
}

BOOL CVyxBmpCtrl::PreTranslateMessage(MSG* pMsg)
{
    BOOL bResult = CWnd::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_MOUSEMOVE && m_ToolTip.GetSafeHwnd() != NULL) {
        // The tip sees the mouse only through the moves relayed here. Once visible it is raised to
        // the top without taking the activation.
        m_ToolTip.RelayEvent(pMsg);
        if (m_ToolTip.IsWindowVisible())
            m_ToolTip.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return bResult;
}

// Posts the click at the press, not at the release, with x in the low word and y in the high word.
// Derived classes that call this before posting their own message keep the click first in the
// parent's queue.
void CVyxBmpCtrl::OnLButtonDown(UINT, CPoint point)
{
    Default();
    PostToParent(UM_BMPCTRL_CLICKED, m_nCommandID, MAKELPARAM(point.x, point.y));
}

// Posted, not sent, so the control does not wait for the parent's handler. Without a parent the
// message is dropped.
void CVyxBmpCtrl::PostToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != NULL)
        ::PostMessageA(hParent, message, wParam, lParam);
}

void CVyxBmpCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawContents(&dc);
}

// Scales the whole strip so that each frame fills the client area: 50 by 20 with 4 states gives
// 200 by 20. m_bSized then blocks a second scaling, also after a later change of the window's
// size.
void CVyxBmpCtrl::SizeStrip()
{
    if (m_bSized)
        return;
    CRect client;
    GetClientRect(&client);
    CVyxHelper().ScaleBitmap(m_pBitmap, client.Width() * (int)m_nStates, client.Height());
    m_bSized = 1;
}

void CVyxBmpCtrl::DrawContents(CDC* pDC)
{
    // State -1, the constructor's value, means that nothing is drawn.
    if (m_nState == -1 || m_nStates == 0 || m_pBitmap == NULL || m_pBitmap->GetSafeHandle() == NULL)
        return;
    SizeStrip();
    CRect client;
    GetClientRect(&client);
    DrawFrame(pDC, client.left, client.top);
}

void CVyxBmpCtrl::DrawFrame(CDC* pDC, int x, int y)
{
    if (m_bTransparent)
        DrawTransparentBitmap(pDC, x, y);
    else
        DrawBitmap(pDC, x, y);
}

void CVyxBmpCtrl::CopyBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rect, int xSource, int ySource)
{
    CDC memory;
    if (pBitmap == NULL || pBitmap->GetSafeHandle() == NULL || !memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memory.SelectObject(pBitmap);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, xSource, ySource, SRCCOPY);
    // The strip must leave this DC before the DC goes, as a bitmap can be selected into only one
    // DC at a time.
    memory.SelectObject(pOld);
}

void CVyxBmpCtrl::DrawBitmap(CDC* pDC, int x, int y)
{
    CRect frame;
    GetFrameSize(&frame);
    frame.OffsetRect(x, y);
    // State 2 of frames 50 wide is copied from x = 100.
    CopyBitmap(pDC, m_pBitmap, frame, m_nState * (frame.Width()), 0);
}

void CVyxBmpCtrl::DrawTransparentBitmap(CDC* pDC, int x, int y)
{
    CRect frame;
    GetFrameSize(&frame);
    int cx = frame.Width(), cy = frame.Height();
    if (cx == 0 || cy == 0)
        return;
    CDC copyDC, maskDC, inverseDC;
    CBitmap copy, mask, inverse;
    // Everything is created before the target is touched, so a failure leaves it unpainted rather
    // than half masked.
    if (!copyDC.CreateCompatibleDC(pDC) || !maskDC.CreateCompatibleDC(pDC) || !inverseDC.CreateCompatibleDC(pDC) ||
        !copy.CreateCompatibleBitmap(pDC, cx, cy) || !mask.CreateBitmap(cx, cy, 1, 1, NULL) ||
        !inverse.CreateBitmap(cx, cy, 1, 1, NULL))
        return;
    CBitmap* pOldCopy = copyDC.SelectObject(&copy);
    CBitmap* pOldMask = maskDC.SelectObject(&mask);
    CBitmap* pOldInverse = inverseDC.SelectObject(&inverse);

    // 1: the frame on its own; 2: 1 where it is magenta; 3: 1 where it is not.
    CopyBitmap(&copyDC, m_pBitmap, CRect(0, 0, cx, cy), m_nState * cx, 0);
    // A blit from colour to monochrome sets a 1 where the source pixel equals the source DC's
    // background colour, so the colour belongs on copyDC.
    COLORREF oldBack = copyDC.SetBkColor(kTransparent);
    maskDC.BitBlt(0, 0, cx, cy, &copyDC, 0, 0, SRCCOPY);
    copyDC.SetBkColor(oldBack);
    inverseDC.BitBlt(0, 0, cx, cy, &maskDC, 0, 0, NOTSRCCOPY);
    // 4: magenta turns black; 5: a hole where the frame is opaque; 6: the frame into it.
    COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    // Going back to colour, 0 bits take the target's text colour and 1 bits its background. Black
    // and white make the masks clear or keep whole pixels.
    oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    COLORREF oldCopyText = copyDC.SetTextColor(RGB(0, 0, 0));
    COLORREF oldCopyBack = copyDC.SetBkColor(RGB(255, 255, 255));
    copyDC.BitBlt(0, 0, cx, cy, &inverseDC, 0, 0, SRCAND);
    pDC->BitBlt(x, y, cx, cy, &maskDC, 0, 0, SRCAND);
    // A magenta pixel is black in the copy by now and leaves the target as it was; an opaque one
    // fills the black hole with its own colour.
    pDC->BitBlt(x, y, cx, cy, &copyDC, 0, 0, SRCPAINT);
    copyDC.SetTextColor(oldCopyText);
    copyDC.SetBkColor(oldCopyBack);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);

    // The bitmaps are destroyed before the DCs, being declared after them, and one still selected
    // could not be deleted.
    copyDC.SelectObject(pOldCopy);
    maskDC.SelectObject(pOldMask);
    inverseDC.SelectObject(pOldInverse);
}
