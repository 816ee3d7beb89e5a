// The pad lives as long as the main window; the main window shows and
// hides it.
#include "DlgScratchPad.h"

#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {
// Told after the window is up, so that the box does not hold up the main
// window's creation.
const UINT kShowLoadFailure = WM_APP + 20;
}  // namespace

BEGIN_MESSAGE_MAP(CDlgScratchPad, CDialog)
    ON_BN_CLICKED(IDC_SCRATCH_OK, OnOkButton)
    ON_BN_CLICKED(IDC_SCRATCH_CLEAR, OnClearButton)
    ON_WM_DESTROY()
    ON_MESSAGE(kShowLoadFailure, OnShowLoadFailure)
END_MESSAGE_MAP()

CDlgScratchPad::CDlgScratchPad(CWnd* pParent) : CDialog(IDD, pParent), m_file("scratch.dat")
{
}

BOOL CDlgScratchPad::OnInitDialog()
{
    CDialog::OnInitDialog();
    CEdit* pEdit = GetEdit();
    if (pEdit && g_pAppData && g_pAppData->m_pFontCourier)
        pEdit->SetFont(g_pAppData->m_pFontCourier, TRUE);
    if (Load() && pEdit)
        pEdit->SetWindowText(m_scratch.m_strText);
    return TRUE;
}

BOOL CDlgScratchPad::Load()
{
    m_scratch.m_strText.Empty();
    // Reading never creates the file: a pad nobody wrote in leaves none.
    if (GetFileAttributesA(m_file.GetPath()) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    BOOL bRead = FALSE;
    BOOL bOk = m_file.LoadArchive([&](CArchive& ar) {
        m_scratch.Serialize(ar);
        bRead = TRUE;
    });
    if (!bOk) {
        m_scratch.m_strText.Empty();
        if (GetSafeHwnd())
            PostMessage(kShowLoadFailure);
        return FALSE;
    }
    return bRead;
}

void CDlgScratchPad::Save()
{
    if (CEdit* pEdit = GetEdit())
        pEdit->GetWindowText(m_scratch.m_strText);
    m_file.SaveArchive([&](CArchive& ar) { m_scratch.Serialize(ar); });
}

void CDlgScratchPad::AppendChar(char ch)
{
    CEdit* pEdit = GetEdit();
    if (!pEdit)
        return;
    int nEnd = pEdit->GetWindowTextLength();
    char text[2] = {ch, 0};
    pEdit->SetFocus();
    pEdit->SetSel(nEnd, nEnd);
    pEdit->ReplaceSel(text);
    nEnd = pEdit->GetWindowTextLength();
    pEdit->SetSel(nEnd, nEnd);
}

void CDlgScratchPad::ClearText()
{
    if (CEdit* pEdit = GetEdit()) {
        pEdit->SetWindowText("");
        pEdit->SetFocus();
    }
}

BOOL CDlgScratchPad::PreTranslateMessage(MSG* pMsg)
{
    // Esc would reach the main window's cancel through the dialog manager.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgScratchPad::OnOkButton()
{
    if (CDlgKetrel* pMain = g_pDlgKetrel)
        pMain->ShowScratchPad(false);
    else
        ShowWindow(SW_HIDE);
}

void CDlgScratchPad::OnClearButton()
{
    ClearText();
}

void CDlgScratchPad::OnDestroy()
{
    Save();
    CDialog::OnDestroy();
}

LRESULT CDlgScratchPad::OnShowLoadFailure(WPARAM, LPARAM)
{
    CUtility::AppMessageBoxId(IDS_SCRATCH_PAD_DAMAGED, NULL, MB_OK | MB_ICONWARNING);
    return 0;
}
