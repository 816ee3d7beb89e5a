// Property pages: the page's description for comctl32, its attachment to
// the object when comctl32 creates its window, and the sheet's PSN_
// notifications turned into the page's virtual calls.
#include <afxdlgs.h>

#include "WindowState.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

// The dialog procedure of every page. comctl32 creates a page only when it
// is first shown (or with the sheet, for PSP_PREMATURE), so the object takes
// its window here, at the page's first WM_INITDIALOG, which then goes
// through the object like every later message.
static INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG || lParam == 0 || CWnd::FromHandlePermanent(hWnd) != NULL)
        return FALSE;
    CPropertyPage* pPage = (CPropertyPage*)((LPPROPSHEETPAGEA)lParam)->lParam;
    if (pPage == NULL || !pPage->SubclassWindow(hWnd))
        return FALSE;
    return (INT_PTR)AfxCallWndProc(pPage, hWnd, message, wParam, lParam);
}

CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE)
{
    memset(&m_psp, 0, sizeof m_psp);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage()
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage()
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    memset(&m_psp, 0, sizeof m_psp);
    // The first version of the structure, which comctl32 of every Windows
    // the suite runs on accepts.
    m_psp.dwSize = PROPSHEETPAGEA_V1_SIZE;
    m_psp.hInstance = AfxFindResourceHandle(lpszTemplateName, (LPCSTR)RT_DIALOG);
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = PageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
    m_bFirstSetActive = TRUE;
}

void CPropertyPage::CancelToClose()
{
    if (HWND hWndSheet = ::GetParent(m_hWnd))
        ::SendMessageA(hWndSheet, PSM_CANCELTOCLOSE, 0, 0);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    if (HWND hWndSheet = ::GetParent(m_hWnd))
        ::SendMessageA(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    HWND hWndSheet = ::GetParent(m_hWnd);
    return hWndSheet != NULL ? ::SendMessageA(hWndSheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog filled the controls for the first showing.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The sheet (or, for a sheet inside a dialog, that dialog) runs the
    // dialog keys for all its pages.
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);

    // While the sheet only makes its pages, none is shown or left.
    CWnd* pParent = CWnd::FromHandlePermanent(pNMHDR->hwndFrom);
    if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CPropertySheet)) &&
        ((CPropertySheet*)pParent)->m_bMakingPages &&
        (pNMHDR->code == PSN_SETACTIVE || pNMHDR->code == PSN_KILLACTIVE)) {
        *pResult = 0;
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, 0);
        return TRUE;
    }

    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // Also where a dialog procedure's answer goes, for a sheet that reads it there.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, *pResult);
    return TRUE;
}
