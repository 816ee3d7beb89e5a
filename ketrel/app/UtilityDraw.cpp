// CUtility's helpers for windows: bitmap drawing with and without a
// transparent colour, a wait that keeps the window painting, combo boxes
// from the string table, menu tidying, sounds and the clipboard.
#include "Utility.h"

#include <mmsystem.h>

#include <vector>

#include "AppData.h"
#include "VyxUtility.h"

BOOL(WINAPI* CUtility::s_pfnPlaySound)(LPCSTR, HMODULE, DWORD) = PlaySoundA;

// The longest the wait sleeps before it looks at the clock again.
static const DWORD kPumpStep = 200;
static const DWORD kDingPause = 250;
// The clipboard block holds 99 characters and the zero.
static const SIZE_T kClipboardBytes = 100;

void CUtility::DrawBitmap(CDC* pDC, int x, int y, int, int, CBitmap* pBitmap)
{
    if (!pDC || !pBitmap || !pBitmap->GetSafeHandle())
        return;
    BITMAP info;
    if (!pBitmap->GetBitmap(&info))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memory.SelectObject(pBitmap);
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(pOld);
}

// A memory context holding a bitmap of its own, undone in reverse order.
struct WorkSurface {
    HDC hDC;
    HBITMAP hBitmap;
    HGDIOBJ hOld;

    WorkSurface(HDC hRef, HBITMAP hNew) : hDC(CreateCompatibleDC(hRef)), hBitmap(hNew), hOld(NULL)
    {
        if (hDC && hBitmap)
            hOld = SelectObject(hDC, hBitmap);
    }
    ~WorkSurface()
    {
        if (hDC && hOld)
            SelectObject(hDC, hOld);
        if (hBitmap)
            DeleteObject(hBitmap);
        if (hDC)
            DeleteDC(hDC);
    }
    bool Ready() const { return hDC && hBitmap && hOld; }
};

void CUtility::DrawTransparentBitmap(CDC* pRefDC, CDC* pDC, int x, int y, int, int, CBitmap* pBitmap,
                                     COLORREF crTransparent, int nInvert)
{
    if (!pRefDC || !pDC || !pBitmap || !pBitmap->GetSafeHandle())
        return;
    BITMAP info;
    if (!pBitmap->GetBitmap(&info))
        return;
    const int w = info.bmWidth, h = info.bmHeight;
    HDC hRef = pRefDC->GetSafeHdc();
    HDC hTarget = pDC->GetSafeHdc();

    HDC hSource = CreateCompatibleDC(hRef);
    if (!hSource)
        return;
    HGDIOBJ hOldSource = SelectObject(hSource, (HBITMAP)pBitmap->GetSafeHandle());
    {
        WorkSurface image(hRef, CreateCompatibleBitmap(hRef, w, h));
        WorkSurface mask(hRef, CreateBitmap(w, h, 1, 1, NULL));
        WorkSurface inverse(hRef, CreateBitmap(w, h, 1, 1, NULL));
        if (hOldSource && image.Ready() && mask.Ready() && inverse.Ready()) {
            BitBlt(image.hDC, 0, 0, w, h, hSource, 0, 0, SRCCOPY);
            // Colour to monochrome: the background colour gives white.
            COLORREF crOldBk = SetBkColor(image.hDC, crTransparent);
            BitBlt(mask.hDC, 0, 0, w, h, image.hDC, 0, 0, SRCCOPY);
            SetBkColor(image.hDC, crOldBk);
            BitBlt(inverse.hDC, 0, 0, w, h, mask.hDC, 0, 0, NOTSRCCOPY);
            if (nInvert == 1)
                BitBlt(image.hDC, 0, 0, w, h, image.hDC, 0, 0, NOTSRCCOPY);

            // Monochrome to colour takes white from the background colour
            // and black from the text colour of the context drawn to.
            SetBkColor(image.hDC, RGB(255, 255, 255));
            SetTextColor(image.hDC, RGB(0, 0, 0));
            BitBlt(image.hDC, 0, 0, w, h, inverse.hDC, 0, 0, SRCAND);
            COLORREF crTargetBk = SetBkColor(hTarget, RGB(255, 255, 255));
            COLORREF crTargetText = SetTextColor(hTarget, RGB(0, 0, 0));
            BitBlt(hTarget, x, y, w, h, mask.hDC, 0, 0, SRCAND);
            BitBlt(hTarget, x, y, w, h, image.hDC, 0, 0, SRCPAINT);
            SetBkColor(hTarget, crTargetBk);
            SetTextColor(hTarget, crTargetText);
        }
    }
    if (hOldSource)
        SelectObject(hSource, hOldSource);
    DeleteDC(hSource);
}

// Requests that would end a window or the program while the caller of the
// wait is still using it; they are kept and posted again afterwards.
static bool IsClosingRequest(const MSG& msg)
{
    if (msg.message == WM_CLOSE)
        return true;
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE)
        return true;
    // Input posted as messages is held like the real input, which the
    // wait leaves in the queue.
    return (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
           (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
}

void CUtility::WaitPumpingMessages(DWORD dwMilliseconds)
{
    // Paint, timer, posted and sent messages only: user input stays queued
    // until the wait is over, so no user command runs inside it.
    const UINT nPeek = PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
    const DWORD dwWake = QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER;
    std::vector<MSG> held;
    bool bQuit = false;
    WPARAM nQuitCode = 0;
    // The wait lasts the time asked, however many messages it handles.
    const DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        BOOL bTaken = PeekMessageA(&msg, NULL, 0, 0, nPeek);
        if (bTaken) {
            if (msg.message == WM_QUIT) {
                bQuit = true;
                nQuitCode = msg.wParam;
            } else if (IsClosingRequest(msg)) {
                held.push_back(msg);
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        DWORD dwElapsed = GetTickCount() - dwStart;
        if (dwElapsed >= dwMilliseconds)
            break;
        // Sleep only once the queue is empty: messages already waiting do
        // not wake the wait below.
        if (bTaken)
            continue;
        DWORD dwLeft = dwMilliseconds - dwElapsed;
        MsgWaitForMultipleObjects(0, NULL, FALSE, dwLeft < kPumpStep ? dwLeft : kPumpStep, dwWake);
    }
    for (const MSG& msg : held) {
        if (msg.hwnd)
            PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        else
            PostThreadMessageA(GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
    }
    if (bQuit)
        PostQuitMessage((int)nQuitCode);
}

void CUtility::FillComboFromStrings(CComboBox* pCombo, UINT nFirstId, UINT nLastId)
{
    if (!pCombo || !pCombo->GetSafeHwnd())
        return;
    pCombo->ResetContent();
    for (UINT nId = nFirstId; nId <= nLastId; ++nId) {
        CString text;
        text.LoadString(nId);
        pCombo->AddString(text);
        if (nId == nLastId)
            break;
    }
}

static bool IsSeparator(CMenu* pMenu, UINT nPosition)
{
    return (pMenu->GetMenuState(nPosition, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

void CUtility::DeleteMenuItemById(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    // From the bottom up: of two neighbours with one identifier the upper
    // goes, and the survivor is compared with its new neighbour, so that a
    // run of separators shrinks to one. Sub-menus all answer -1 and are
    // never taken for doubles.
    for (int i = (int)pMenu->GetMenuItemCount() - 1; i >= 1; --i) {
        UINT nLower = pMenu->GetMenuItemID(i);
        if (nLower != (UINT)-1 && nLower == pMenu->GetMenuItemID(i - 1))
            pMenu->DeleteMenu(i - 1, MF_BYPOSITION);
    }
    if ((int)pMenu->GetMenuItemCount() > 0 && IsSeparator(pMenu, 0))
        pMenu->DeleteMenu(0, MF_BYPOSITION);
    int nCount = (int)pMenu->GetMenuItemCount();
    if (nCount > 0 && IsSeparator(pMenu, nCount - 1))
        pMenu->DeleteMenu(nCount - 1, MF_BYPOSITION);
}

void CUtility::DeleteSubMenuItem(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    int nCount = (int)pMenu->GetMenuItemCount();
    for (int i = 0; i < nCount; ++i) {
        CMenu* pSub = pMenu->GetSubMenu(i);
        if (pSub)
            DeleteMenuItemById(pSub);
    }
}

BOOL CUtility::PlaySoundFile(LPCSTR lpszFile, int, DWORD dwFlags, int, int)
{
    if (!lpszFile)
        return FALSE;
    CString path(lpszFile);
    if (path.Find('\\') < 0) {
        CString folder = g_pAppData ? g_pAppData->m_strAppDir : GetExeDirectory();
        if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
            folder += '\\';
        path = folder + path;
    }
    if (!(dwFlags & SND_NOSTOP))
        s_pfnPlaySound(NULL, NULL, 0);
    return s_pfnPlaySound(path, NULL, dwFlags);
}

void CUtility::PlayDing()
{
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            Sleep(kDingPause);
        PlaySoundFile("ding.wav", 0, SND_FILENAME | SND_ASYNC, 0, 0);
    }
}

void CUtility::CopyToClipboard(LPCSTR lpszText)
{
    // The clipboard needs an owner window for the data to be accepted.
    CWnd* pMain = AfxGetMainWnd();
    if (!OpenClipboard(pMain ? pMain->GetSafeHwnd() : NULL))
        return;
    EmptyClipboard();
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, kClipboardBytes);
    if (hBlock) {
        LPSTR lpszBlock = (LPSTR)GlobalLock(hBlock);
        if (lpszBlock) {
            lstrcpynA(lpszBlock, lpszText ? lpszText : "", (int)kClipboardBytes);
            GlobalUnlock(hBlock);
        }
        if (!lpszBlock || !SetClipboardData(CF_TEXT, hBlock))
            GlobalFree(hBlock);
    }
    CloseClipboard();
}
