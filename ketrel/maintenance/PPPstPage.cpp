/*
 * Gives the pages their shared behaviour: posted messages lead to the virtual read, show and
 * reset, and lists are created over placeholder controls. A counter list's items hold pointers to
 * the model's field records, so a read changes only the model and a show then copies the texts
 * into the cells. The counter page runs these steps over one or two lists taken from its
 * constructor. The owning window supplies the flag that stops reads and shows.
 */
#include "PPPstPage.h"

#include <mbstring.h>

#include "DlgProtoStats.h"
#include "app/Utility.h"

namespace {

const CPPPstPage::Column kStatColumns[] = {{IDS_PST_COL_FIELD, 200}, {IDS_PST_COL_VALUE, 139}};

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPPPstPage, CPropertyPage)
    ON_MESSAGE(UM_PST_SHOW, OnShowMsg)
    ON_MESSAGE(UM_PST_READ, OnReadMsg)
    ON_MESSAGE(UM_PST_RESET, OnResetMsg)
END_MESSAGE_MAP()

CPPPstPage::CPPPstPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate)
{
}

// Switching to a page reads and shows it at once, not at the next tick.
BOOL CPPPstPage::OnSetActive()
{
    // The window is known only after Init; a page without one still reads and shows.
    if (m_pDlg)
        m_pDlg->SetActivePage(this);
    // Posted messages of one window arrive in order, so the read is done before the show takes its
    // values.
    PostMessage(UM_PST_READ);
    PostMessage(UM_PST_SHOW);
    return CPropertyPage::OnSetActive();
}

LRESULT CPPPstPage::OnShowMsg(WPARAM, LPARAM)
{
    if (!Stop())
        ShowStats();
    return 0;
}

// The modem is left alone while no session is open: a tab switch or a
// Reset then keeps the last values.
LRESULT CPPPstPage::OnReadMsg(WPARAM, LPARAM)
{
    if (CDlgProtoStats::s_pfnIsSessionReady())
        ReadStats();
    return 0;
}

LRESULT CPPPstPage::OnResetMsg(WPARAM, LPARAM)
{
    if (CDlgProtoStats::s_pfnIsSessionReady())
        ResetStats();
    return 0;
}

const protostats::StopFlag& CPPPstPage::Stop() const
{
    // A page without a window gets a flag that stays zero. It is static because a reference to it
    // is returned.
    static const protostats::StopFlag s_never{0};
    return m_pDlg ? m_pDlg->GetStopFlag() : s_never;
}

DWORD CPPPstPage::Timeout() const
{
    return CUtility::GetModemTimeout();
}

BOOL CPPPstPage::CreateList(CSortListCtrl& list, UINT nPlaceId, UINT nListId, const Column* columns, int nColumns)
{
    CWnd* pPlace = GetDlgItem(nPlaceId);
    if (!pPlace)
        return FALSE;
    CRect rc;
    pPlace->GetWindowRect(&rc);
    // The rectangle comes in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rc);
    if (!list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, rc, this,
                     nListId))
        return FALSE;
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < nColumns; i++)
        list.InsertColumn(i, LoadText(columns[i].nTitle), LVCFMT_LEFT, columns[i].nWidth);
    return TRUE;
}

BOOL CPPPstPage::CreateStatList(CSortListCtrl& list, UINT nPlaceId, UINT nListId)
{
    if (!CreateList(list, nPlaceId, nListId, kStatColumns, 2))
        return FALSE;
    list.SetCompareFunc(CompareStatFields);
    return TRUE;
}

void CPPPstPage::FillStatList(CSortListCtrl& list, protostats::ListId id)
{
    // The labels must be loaded first, since InsertItem is given their text as it stands now.
    protostats::LoadLabels(id);
    StatField* fields = protostats::Fields(id);
    int nRows = protostats::Shape(id).nRows;
    for (int i = 0; i < nRows; i++) {
        int nItem = list.InsertItem(i, fields[i].strLabel);
        // The sort and ShowStatList find the record through this pointer, which stays good because
        // the model's rows are static.
        list.SetItemData(nItem, (DWORD_PTR)&fields[i]);
    }
}

void CPPPstPage::ShowStatList(CSortListCtrl& list)
{
    int nItems = list.GetItemCount();
    for (int i = 0; i < nItems; i++)
        if (const StatField* pField = (const StatField*)list.GetItemData(i))
            list.SetItemText(i, 1, pField->strValue);
}

// Values are compared as text too, so "10" comes before "9".
int CALLBACK CPPPstPage::CompareStatFields(LPARAM lField1, LPARAM lField2, LPARAM lList)
{
    const StatField* p1 = (const StatField*)lField1;
    const StatField* p2 = (const StatField*)lField2;
    const CSortListCtrl* pList = (const CSortListCtrl*)lList;
    if (!p1 || !p2 || !pList)
        return 0;
    bool bValue = pList->GetSortColumn() == 1;
    const CString& text1 = bValue ? p1->strValue : p1->strLabel;
    const CString& text2 = bValue ? p2->strValue : p2->strLabel;
    return _mbsicmp((const unsigned char*)(LPCSTR)text1, (const unsigned char*)(LPCSTR)text2);
}

CPPPstCounterPage::CPPPstCounterPage(UINT nIDTemplate, LPCSTR lpszSource, ListPlace first, ListPlace second)
    : CPPPstPage(nIDTemplate), m_lpszSource(lpszSource), m_nLists(2), m_places{first, second}
{
}

// The only list fills both places of the array; the count of 1 keeps the loops from handling it
// twice.
CPPPstCounterPage::CPPPstCounterPage(UINT nIDTemplate, LPCSTR lpszSource, ListPlace only)
    : CPPPstPage(nIDTemplate), m_lpszSource(lpszSource), m_nLists(1), m_places{only, only}
{
}

BOOL CPPPstCounterPage::OnInitDialog()
{
    CPPPstPage::OnInitDialog();
    for (int i = 0; i < m_nLists; i++) {
        // A list that could not be created is passed over, and the next one is still tried.
        if (!CreateStatList(m_lists[i], m_places[i].nPlaceId, i == 0 ? IDC_PST_LIST : IDC_PST_LIST2))
            continue;
        FillStatList(m_lists[i], m_places[i].id);
    }
    return TRUE;
}

// A refused read leaves its list's texts as they were.
void CPPPstCounterPage::ReadStats()
{
    // A stop raised during the first list's read keeps the second from starting.
    for (int i = 0; i < m_nLists && !Stop(); i++)
        protostats::ReadCounters(m_places[i].id, Stop(), Timeout());
}

void CPPPstCounterPage::ShowStats()
{
    for (int i = 0; i < m_nLists; i++) {
        if (m_lists[i].GetSafeHwnd())
            ShowStatList(m_lists[i]);
        // The log gets the values even when the list has no window.
        protostats::LogCounters(m_places[i].id, m_lpszSource);
    }
}

void CPPPstCounterPage::ResetStats()
{
    // A refused reset does not hold up the next list, and the read afterwards brings back what the
    // modem really holds.
    for (int i = 0; i < m_nLists; i++)
        protostats::ResetCounters(m_places[i].id, m_lpszSource, Timeout());
    ReadStats();
}
