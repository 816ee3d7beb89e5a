// Skinned windows paint a piece of a bitmap that the main window or the
// compact window scaled to its own client size, so the piece is the one
// under the window's placeholder, and no stretching happens here.
#include "SkinPiece.h"

#include "app/PaletteBitmap.h"

static const UINT_PTR kToolId = 1;

CRect SkinSourceRect(CWnd* pPlaceholder, const CRect& rcOrigin, CRect* pPlace)
{
    CRect rcSource;
    pPlaceholder->GetWindowRect(&rcSource);
    CWnd* pOwner = pPlaceholder->GetParent();
    if (pOwner)
        pOwner->ScreenToClient(&rcSource);
    if (pPlace) {
        pPlace->left = abs(rcSource.left - rcOrigin.left);
        pPlace->top = abs(rcSource.top - rcOrigin.top);
        pPlace->right = pPlace->left + rcSource.Width();
        pPlace->bottom = pPlace->top + rcSource.Height();
    }
    return rcSource;
}

CRect ControlClientRect(CWnd* pDialog, UINT nId)
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* pControl = pDialog->GetDlgItem(nId)) {
        pControl->GetWindowRect(&rect);
        pDialog->ScreenToClient(&rect);
    }
    return rect;
}

void PaintSkinPiece(CWnd* pWnd, CPaletteBitmap* pBitmap, const CRect& rcSource)
{
    CPaintDC dc(pWnd);
    DrawSkinPiece(&dc, pBitmap, rcSource);
}

void DrawSkinPiece(CDC* pDC, CPaletteBitmap* pBitmap, const CRect& rcSource)
{
    if (!pBitmap || !pBitmap->GetBitmap())
        return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    pBitmap->SelectInto(pDC, &memDC);
    pDC->BitBlt(0, 0, rcSource.Width(), rcSource.Height(), &memDC, rcSource.left, rcSource.top, SRCCOPY);
    pBitmap->Deselect();
}

void LoadWindowSkin(CWnd* pWnd, const UINT nResources[3], const CString strFiles[3], CPaletteBitmap* pBitmaps[3])
{
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    for (int i = 0; i < 3; i++) {
        pBitmaps[i] = new CPaletteBitmap;
        pBitmaps[i]->LoadFileOrResource(strFiles[i], nResources[i]);
        pBitmaps[i]->ConvertForDevice((WORD)rcClient.Width(), (WORD)rcClient.Height());
    }
}

void CSkinTooltip::SetText(CWnd* pOwner, LPCSTR lpszText)
{
    m_strText = lpszText ? lpszText : "";
    if (m_tip.GetSafeHwnd())
        Apply(pOwner);
}

// The tip is a top-level window of its own, and most are never shown: it
// is made when the mouse first comes over its owner, with the text of
// that moment.
bool CSkinTooltip::Make(CWnd* pOwner)
{
    if (m_tip.GetSafeHwnd())
        return true;
    if (m_strText.IsEmpty() || !pOwner->GetSafeHwnd() || !m_tip.Create(pOwner, TTS_ALWAYSTIP))
        return false;
    Apply(pOwner);
    return true;
}

void CSkinTooltip::Apply(CWnd* pOwner)
{
    if (m_tip.GetToolCount() == 0) {
        CRect rcClient;
        pOwner->GetClientRect(&rcClient);
        m_tip.AddTool(pOwner, m_strText, &rcClient, kToolId);
    }
    m_tip.UpdateTipText(m_strText, pOwner, kToolId);
    m_tip.Activate(!m_strText.IsEmpty());
}

void CSkinTooltip::SetText(CWnd* pOwner, UINT nStringId)
{
    CString text;
    text.LoadString(nStringId);
    SetText(pOwner, text);
}

void CSkinTooltip::Relay(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Make(pOwner))
        return;
    MSG msg = {};
    msg.hwnd = pOwner->GetSafeHwnd();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetMessageTime();
    DWORD pos = GetMessagePos();
    msg.pt.x = (short)LOWORD(pos);
    msg.pt.y = (short)HIWORD(pos);
    m_tip.RelayEvent(&msg);
    if (m_tip.IsWindowVisible())
        m_tip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
