// The Options pages' shared window side; see PPPrefPage.h.
#include "PPPrefPage.h"

#include "DlgPref.h"
#include "app/AppData.h"
#include "app/Utility.h"

// Both ends are included: a first id of 100 and a last of 102 give three entries. The ids must be
// consecutive, and old entries are dropped first.
void CPPPrefPage::FillList(UINT nId, UINT nFirstString, UINT nLastString)
{
    CComboBox* pList = static_cast<CComboBox*>(GetDlgItem(nId));
    if (!pList)
        return;
    pList->ResetContent();
    for (UINT id = nFirstString; id <= nLastString; ++id) {
        CString text;
        text.LoadString(id);
        pList->AddString(text);
    }
}

void CPPPrefPage::ShowControl(UINT nId, BOOL bShow)
{
    if (CWnd* pWnd = GetDlgItem(nId))
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CPPPrefPage::Changed(DWORD dwBit)
{
    if (dwBit)
        m_model.Mark(dwBit);
    else if (m_pOwner)
        m_pOwner->EnableApply(TRUE);
}

BOOL CPPPrefPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ShowModel();
    return TRUE;
}

void CPPPrefPage::ShowModel()
{
    if (!GetSafeHwnd())
        return;
    // SetWindowText sends EN_CHANGE before it returns. Without this flag OnCommand would take the
    // page's own filling for an edit and mark the page.
    m_bShowing = TRUE;
    for (const Binding& b : m_bindings) {
        CWnd* pWnd = GetDlgItem(b.nId);
        if (!pWnd)
            continue;
        // The kind decides which of the three pointers is set; the other two are null.
        if (b.kind == Check)
            static_cast<CButton*>(pWnd)->SetCheck(*b.pCheck ? BST_CHECKED : BST_UNCHECKED);
        else if (b.kind == List)
            static_cast<CComboBox*>(pWnd)->SetCurSel(*b.pIndex);
        else
            pWnd->SetWindowText(*b.pText);
    }
    m_bShowing = FALSE;
}

// For a bound control the field is updated first, then the page is marked, then OnBoundChanged
// runs, so a page reacting there already sees the new value. Clicks that no binding took are
// offered to OnPageCommand, and the rest go to the base class.
BOOL CPPPrefPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (!m_bShowing) {
        for (const Binding& b : m_bindings) {
            if (b.nId != nId)
                continue;
            CWnd* pWnd = GetDlgItem(nId);
            if (b.kind == Check && nCode == BN_CLICKED) {
                *b.pCheck = static_cast<CButton*>(pWnd)->GetCheck() == BST_CHECKED;
            } else if (b.kind == List && nCode == CBN_SELCHANGE) {
                *b.pIndex = static_cast<CComboBox*>(pWnd)->GetCurSel();
            } else if (b.kind == Text && nCode == EN_CHANGE) {
                pWnd->GetWindowText(*b.pText);
            } else {
                // A bound control's other notices, such as an edit losing the focus, change no
                // field and go on below.
                break;
            }
            Changed(b.dwBit);
            OnBoundChanged(nId);
            return TRUE;
        }
    }
    if (nCode == BN_CLICKED && OnPageCommand(nId, nCode))
        return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Returning TRUE ends the help request here; the default handling would pass it on to the parent
// window.
LRESULT CPPPrefPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(m_model.PageId(), TRUE);
        return TRUE;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
