// Property sheets on comctl32's own sheet. Every sheet is made modeless, so
// that its messages go through the class library's loop; a modal sheet runs
// that loop until comctl32 says the sheet is done. A sheet made as a child
// gets its style through the PSCB_PRECREATE callback and loses its buttons,
// leaving the tabs and pages inside the dialog that holds it.
#include <afxdlgs.h>

#include "WindowState.h"

// Turns a list of page objects, which the sheet never deletes, into the packed array and header
// that PropertySheetA takes. Create and DoModal both go through CreateSheet, which rebuilds that
// array, leaves the wanted styles in per-thread state for SheetCallback and hooks window creation
// so that the new window attaches to this object. WM_INITDIALOG, arriving during that call, trims
// the sheet and makes its early pages. Without a window, the page methods work on the list and the
// stored start page; with one, they also send PSM_ messages to comctl32, whose page order must
// stay in step with the list.
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

// The default style of a modeless sheet, as MFC's.
static const DWORD kDefaultSheetStyle = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CONTEXTHELP | WS_VISIBLE;

// Gives the sheet's template the style Create asked for.
static int CALLBACK SheetCallback(HWND, UINT message, LPARAM lParam)
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    // The callback gets no object pointer, so the styles come through the thread's state. Zero, as
    // DoModal passes, leaves the template untouched.
    if (message != PSCB_PRECREATE || state.dwSheetStyle == 0)
        return 0;
    BYTE* pTemplate = (BYTE*)lParam;
    // An extended template starts with version 1 and the mark 0xFFFF.
    bool bExtended = ((WORD*)pTemplate)[1] == 0xFFFF;
    // An extended template holds a version, a mark and a help ID before its extended style at byte
    // 8 and its style at byte 12; a plain one starts with the style, then the extended style at
    // byte 4.
    DWORD* pStyle = (DWORD*)(pTemplate + (bExtended ? 12 : 0));
    DWORD* pExStyle = (DWORD*)(pTemplate + (bExtended ? 8 : 4));
    // The font bits must survive: DS_SETFONT says that font data follows in the template, and
    // losing it would make the dialog manager misread what comes after the header.
    DWORD dwStyle = state.dwSheetStyle | (*pStyle & (DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK));
    if (dwStyle & WS_CHILD)
        dwStyle = (dwStyle & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP)) | DS_CONTROL;
    *pStyle = dwStyle;
    *pExStyle = state.dwSheetExStyle;
    return 0;
}

CPropertySheet::CPropertySheet()
    : m_pParentWnd(NULL), m_bModeless(FALSE), m_bMakingPages(FALSE), m_pPageArray(NULL)
{
    CommonConstruct(NULL, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // Destroys the window only while the permanent map still ties the handle to this object.
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    delete[] m_pPageArray;
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    // Wipes the whole header, so flags set in m_psh before a Construct call are lost; the page
    // list is kept.
    memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = PROPSHEETHEADERA_V1_SIZE;
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    m_psh.pfnCallback = SheetCallback;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::BuildPropPageArray()
{
    delete[] m_pPageArray;
    m_pPageArray = NULL;
    int nPages = GetPageCount();
    // comctl32 steps through the array by each element's dwSize.
    const size_t nSize = PROPSHEETPAGEA_V1_SIZE;
    // An empty sheet still gets room for one element, while nPages stays 0.
    m_pPageArray = new BYTE[nSize * (nPages > 0 ? nPages : 1)];
    for (int i = 0; i < nPages; i++) {
        CPropertyPage* pPage = GetPage(i);
        pPage->m_psp.dwSize = (DWORD)nSize;
        // The caption string may have moved its buffer since the page was constructed, so the
        // pointer is taken afresh before the copy.
        if (pPage->m_psp.dwFlags & PSP_USETITLE)
            pPage->m_psp.pszTitle = pPage->m_strCaption;
        // A copy, so later changes to a page's m_psp do not reach this array until the next build.
        // Its lParam still leads PageDlgProc to the page object.
        memcpy(m_pPageArray + i * nSize, &pPage->m_psp, nSize);
    }
    m_psh.ppsp = (LPCPROPSHEETPAGEA)m_pPageArray;
    m_psh.nPages = (UINT)nPages;
    m_psh.pszCaption = m_strCaption;
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
}

BOOL CPropertySheet::CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_hWnd != NULL)
        return FALSE;
    BuildPropPageArray();
    m_psh.hwndParent = hWndParent;
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.pfnCallback = SheetCallback;

    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    // Must be set before PropertySheetA, which calls SheetCallback before it returns, and cleared
    // afterwards, or the next modal sheet on this thread would take these styles.
    state.dwSheetStyle = dwStyle;
    state.dwSheetExStyle = dwExStyle;
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetA(&m_psh);
    AfxUnhookWindowCreate();
    state.dwSheetStyle = state.dwSheetExStyle = 0;
    // PropertySheetA reports failure as -1; the comparison with m_hWnd also requires that the hook
    // attached this very window.
    return hWnd != NULL && hWnd != (HWND)-1 && m_hWnd == hWnd;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (dwStyle == (DWORD)-1)
        dwStyle = kDefaultSheetStyle;
    if (pParentWnd == NULL && !(dwStyle & WS_CHILD))
        pParentWnd = m_pParentWnd;
    m_pParentWnd = pParentWnd;
    // Set before creation because HandleInitDialog reads it while the sheet is being made.
    m_bModeless = TRUE;
    return CreateSheet(pParentWnd->GetSafeHwnd(), dwStyle, dwExStyle);
}

INT_PTR CPropertySheet::DoModal()
{
    HWND hWndParent = CWnd::GetSafeOwner(m_pParentWnd, NULL)->GetSafeHwnd();
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled is left so at the end, since only a change made here is
    // undone.
    if (hWndParent != NULL && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    m_bModeless = FALSE;
    // Doubles as the result when creation fails and as the sign that no EndDialog call has
    // supplied one.
    m_nModalResult = -1;
    if (CreateSheet(hWndParent, 0, 0)) {
        m_nFlags |= WF_CONTINUEMODAL;
        RunModalLoop(0);
        m_nFlags &= ~WF_CONTINUEMODAL;
        // comctl32 knows whether OK ended the sheet; anything else is Cancel.
        if (m_nModalResult == -1 && m_hWnd != NULL)
            m_nModalResult = SendMessage(PSM_GETRESULT, 0, 0) > 0 ? IDOK : IDCANCEL;
    }

    // The owner is enabled before the sheet is destroyed; otherwise Windows could not activate it
    // and might bring another program's window forward.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // comctl32 answers no page once OK or Cancel has closed the sheet.
    return ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    // comctl32 sets up its controls first, as the button positions are measured below.
    LRESULT lResult = Default();
    if (m_bModeless && !(m_psh.dwFlags & PSH_WIZARD)) {
        // A modeless sheet has no buttons; it shrinks to end below its tabs.
        static const int kButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
        RECT rectButton = {0, 0, 0, 0};
        BOOL bFound = FALSE;
        for (int nID : kButtons) {
            HWND hWndButton = ::GetDlgItem(m_hWnd, nID);
            if (hWndButton == NULL)
                continue;
            if (!bFound) {
                ::GetWindowRect(hWndButton, &rectButton);
                bFound = TRUE;
            }
            ::ShowWindow(hWndButton, SW_HIDE);
            ::EnableWindow(hWndButton, FALSE);
        }
        // Both rectangles are in screen coordinates: a sheet whose top is at 100 and whose first
        // button found starts at 420 becomes 320 high.
        if (bFound) {
            RECT rectWnd;
            ::GetWindowRect(m_hWnd, &rectWnd);
            ::SetWindowPos(m_hWnd, NULL, 0, 0, rectWnd.right - rectWnd.left, rectButton.top - rectWnd.top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Runs before OnInitDialog so that an override finds the windows of these pages in place.
    CreatePrematurePages();
    OnInitDialog();
    return lResult;
}

void CPropertySheet::CreatePrematurePages()
{
    // Pages flagged PSP_PREMATURE exist from the sheet's start on Windows;
    // where comctl32 leaves them for later (Wine's does), each is shown
    // once, quietly, so that its window exists as the program expects.
    int nStart = GetActiveIndex();
    BOOL bMoved = FALSE;
    // While this is set, CPropertyPage::OnNotify answers activation notices itself, so OnSetActive
    // and OnKillActive do not run. It covers the move back to the start page too.
    m_bMakingPages = TRUE;
    for (int i = 0; i < GetPageCount(); i++) {
        CPropertyPage* pPage = GetPage(i);
        if ((pPage->m_psp.dwFlags & PSP_PREMATURE) && pPage->m_hWnd == NULL) {
            SendMessage(PSM_SETCURSEL, (WPARAM)i, 0);
            bMoved = TRUE;
        }
    }
    if (bMoved && nStart >= 0)
        SendMessage(PSM_SETCURSEL, (WPARAM)nStart, 0);
    m_bMakingPages = FALSE;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.Add(pPage);
    if (m_hWnd == NULL)
        return;
    pPage->m_psp.dwSize = PROPSHEETPAGEA_V1_SIZE;
    if (pPage->m_psp.dwFlags & PSP_USETITLE)
        pPage->m_psp.pszTitle = pPage->m_strCaption;
    HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&pPage->m_psp);
    // Once PSM_ADDPAGE succeeds the handle belongs to comctl32; on failure it is freed here and
    // the list entry just added is taken back.
    if (hPage == NULL || !SendMessage(PSM_ADDPAGE, 0, (LPARAM)hPage)) {
        if (hPage != NULL)
            ::DestroyPropertySheetPage(hPage);
        m_pages.RemoveAt(m_pages.GetSize() - 1);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // Sent while the list still holds the page, so nPage means the same page on both sides.
    if (m_hWnd != NULL)
        SendMessage(PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const
{
    return (int)m_pages.GetSize();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return NULL;
    return (CPropertyPage*)m_pages.GetAt(nPage);
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    for (int i = 0; i < GetPageCount(); i++) {
        if (GetPage(i) == pPage)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd == NULL)
        return GetPage((int)m_psh.nStartPage);
    HWND hWndPage = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndPage);
    // The type is checked before the cast; a page window with no attached object gives NULL.
    return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CPropertyPage)) ? (CPropertyPage*)pWnd : NULL;
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd == NULL)
        return (int)m_psh.nStartPage;
    HWND hWndTab = (HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    return hWndTab != NULL ? (int)::SendMessageA(hWndTab, TCM_GETCURSEL, 0, 0) : -1;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == NULL) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)SendMessage(PSM_SETCURSEL, (WPARAM)nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    // A page not in the list gives -1, which the index version refuses.
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    // Only the PSH_PROPTITLE bit is taken from nStyle; the other header flags stay as they were.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != NULL)
        SendMessage(PSM_SETTITLEA, nStyle, (LPARAM)lpszText);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // FromHandle may return a temporary object, so callers should not keep the pointer.
    return (CTabCtrl*)CWnd::FromHandle((HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
}

BOOL CPropertySheet::PressButton(int nButton)
{
    return (BOOL)SendMessage(PSM_PRESSBUTTON, (WPARAM)nButton, 0);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // A modal sheet only leaves its loop here; DoModal then destroys the window and returns
    // nEndID.
    if (m_bModeless)
        DestroyWindow();
    else
        EndModalLoop(nEndID);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Ctrl+Tab and Ctrl+PgUp/PgDn switch pages in every sheet.
    if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        if (SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg))
            return TRUE;
    }
    // Inside a dialog, that dialog runs Tab and Enter for the pages too.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    if ((pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
        (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST))
        return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
    return FALSE;
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The sheet's own handlers come first; AfxRouteCommand is asked only about what they leave.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return AfxRouteCommand(this, nID, nCode, pExtra, pHandlerInfo);
}
