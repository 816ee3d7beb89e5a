/*
 * Shows the current NAM's SID/NID table as a two-column list and edits one row at a time. The
 * model owns the table: the list is refilled from it when the slots are shown, and after each
 * confirmed pair dialog the row is redrawn from it. The switches need no code here, as the control
 * table given to the base page names them.
 */
#include "PPCfgCDMA2.h"

#include <stdlib.h>

namespace {

const CfgControl kControls[] = {
    {CCfgCdma2Model::TermHome, IDC_CFG_TERM_HOME, 0},
    {CCfgCdma2Model::TermSid, IDC_CFG_TERM_SID, 0},
    {CCfgCdma2Model::TermNid, IDC_CFG_TERM_NID, 0},
};

long RowValue(const CString& text)
{
    // atol would turn the word into 0, which is a number a pair can hold; -1 keeps the two apart.
    return text == "empty" ? -1 : atol(text);
}

CString Decimal(UINT value)
{
    CString text;
    text.Format("%d", (int)value);
    return text;
}

void ShowRangeError(CWnd* pOwner, UINT nMax, UINT nCaptionId)
{
    CString format, text, caption;
    format.LoadString(IDS_VALUE_RANGE);
    text.Format(format, 0u, nMax);
    caption.LoadString(nCaptionId);
    pOwner->MessageBox(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgCDMA2, CPropertyPage)

CPPCfgCDMA2::CPPCfgCDMA2()
    : CCfgNamPage(IDD, m_data, kControls, (int)(sizeof kControls / sizeof kControls[0])), m_dlgSidNid(this)
{
}

void CPPCfgCDMA2::OnInitPage()
{
    CListCtrl* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_CFG_SIDNID_LIST));
    if (!pList)
        return;
    pList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect rc;
    pList->GetClientRect(&rc);
    // The two columns share 85% of the width: a client area of 200 pixels gives 85 each and leaves
    // 30 free.
    int width = (int)(0.85 * rc.Width() / 2);
    CString sid, nid;
    sid.LoadString(IDS_CFG_SID);
    nid.LoadString(IDS_CFG_NID);
    pList->InsertColumn(0, sid, LVCFMT_LEFT, width);
    pList->InsertColumn(1, nid, LVCFMT_LEFT, width);
}

void CPPCfgCDMA2::OnSlotsShown()
{
    FillPairList();
}

void CPPCfgCDMA2::FillPairList()
{
    CListCtrl* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_CFG_SIDNID_LIST));
    if (!pList)
        return;
    const VYX_SIDNID_TABLE& table = m_data.GetTable(m_data.ShownNam());
    // The list is filled again on each showing, so the old rows must go first or they would pile
    // up.
    pList->DeleteAllItems();
    for (int i = 0; i < CCfgCdma2Model::PairCount; i++) {
        pList->InsertItem(i, Decimal(table.pairs[i].wSid));
        pList->SetItemText(i, 1, Decimal(table.pairs[i].wNid));
    }
}

void CPPCfgCDMA2::EditPair()
{
    CListCtrl* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_CFG_SIDNID_LIST));
    // A double click below the last row also gets here; with no row selected the result is -1 and
    // nothing opens.
    int row = pList ? pList->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0 || row >= CCfgCdma2Model::PairCount)
        return;
    m_dlgSidNid.m_nSid = RowValue(pList->GetItemText(row, 0));
    m_dlgSidNid.m_nNid = RowValue(pList->GetItemText(row, 1));
    m_dlgSidNid.m_nPair = row + 1;
    // The numbers are not set again inside the loop, so after a refusal the dialog starts from
    // those it last left.
    for (;;) {
        if (m_dlgSidNid.DoModal() != IDOK)
            return;
        // The main window may have ended everything while the pair was open.
        if (!HasWindow())
            return;
        CCfgCdma2Model::PairResult result = m_data.StorePair(row, m_dlgSidNid.m_nSid, m_dlgSidNid.m_nNid);
        const VYX_SIDNID_PAIR& pair = m_data.GetTable(m_data.ShownNam()).pairs[row];
        // The row is redrawn before the result is looked at, so it shows what the model holds even
        // when a number was refused.
        pList->SetItemText(row, 0, Decimal(pair.wSid));
        pList->SetItemText(row, 1, Decimal(pair.wNid));
        if (result == CCfgCdma2Model::SidOutOfRange) {
            ShowRangeError(this, CCfgCdma2Model::MaxSid, IDS_CFG_SID_ERROR);
            continue;
        }
        if (result == CCfgCdma2Model::NidOutOfRange) {
            ShowRangeError(this, CCfgCdma2Model::MaxNid, IDS_CFG_NID_ERROR);
            continue;
        }
        OnFieldChanged();
        return;
    }
}

BOOL CPPCfgCDMA2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_CFG_SIDNID_LIST && pHeader->code == NM_DBLCLK) {
        EditPair();
        *pResult = 0;
        return TRUE;
    }
    return CCfgNamPage::OnNotify(wParam, lParam, pResult);
}

// The dialog's Cancel reaches the page first, so an open pair dialog is
// closed with it.
LRESULT CPPCfgCDMA2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The dialog object lives as long as the page but has a window only while it is open. The
    // message is posted, so the dialog handles it in its own loop after this call.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && m_dlgSidNid.m_hWnd && ::IsWindow(m_dlgSidNid.m_hWnd))
        m_dlgSidNid.PostMessage(WM_COMMAND, IDCANCEL, 0);
    return CCfgNamPage::WindowProc(message, wParam, lParam);
}
