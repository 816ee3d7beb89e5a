/*
 * Shows two fixed-size lists, the fingers and the active set, from one pair of records that the
 * model keeps. Each list item carries its row number in the record, which both the cell texts and
 * the sort keys are looked up by. Sorting works on 64-bit keys made from the raw values, so the
 * order does not depend on how a value is written.
 */
#include "PPPstNetwork2.h"

#include <limits.h>

namespace {

const CPPPstPage::Column kFingerColumns[] = {
    {IDS_PST_COL_PN, 120}, {IDS_PST_COL_WALSH, 120}, {IDS_PST_COL_RSSI, 120}};
const CPPPstPage::Column kActiveSetColumns[] = {{IDS_PST_COL_PN, 120}, {IDS_PST_COL_ECIO, 120}};

// A row's number in a column, as a 64-bit value so that every 32-bit value
// of the modem orders; an empty row before any.
const long long kEmptyRow = LLONG_MIN;

// A row at or past the modem's count has no number, even though the list keeps an item for it.
long long FingerKey(int nRow, int nColumn)
{
    const VYX_STRUCT_TechFinger& f = protostats::Network2().fingers;
    if (nRow < 0 || nRow >= protostats::kFingerRows || (DWORD)nRow >= f.count)
        return kEmptyRow;
    const VYX_STRUCT_TechFingerEntry& e = f.entries[nRow];
    switch (nColumn) {
    case 0:
        return (int)e.pnOffset;
    case 1:
        // Both numbers go into one key, the first in the upper half: {1, 5} gives 4294967301 and
        // {2, 0} gives 8589934592, so the second number decides only between equal first ones.
        return (long long)e.walsh1 << 32 | e.walsh2;
    default:
        return (int)e.rssi;
    }
}

// An ecio of 9 gets the key -9 and 12 gets -12, so -6.0 dBm comes before -4.5 dBm.
long long ActiveSetKey(int nRow, int nColumn)
{
    const VYX_STRUCT_TechActiveSet& a = protostats::Network2().activeSet;
    if (nRow < 0 || nRow >= protostats::kActiveSetRows || (DWORD)nRow >= a.count)
        return kEmptyRow;
    const VYX_STRUCT_TechActiveSetEntry& e = a.entries[nRow];
    // Ec/Io shows as the value times -0.5: its order turns round.
    return nColumn == 0 ? (long long)(int)e.pnOffset : -(long long)e.ecio;
}

int Order(long long a, long long b)
{
    // Compared and not subtracted: a difference with the empty-row key could overflow, and 64 bits
    // do not fit the int result.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void FillRows(CSortListCtrl& list, int nRows)
{
    for (int i = 0; i < nRows; i++) {
        int nItem = list.InsertItem(i, "");
        list.SetItemData(nItem, (DWORD_PTR)i);
    }
}

}  // namespace

BOOL CPPPstNetwork2::OnInitDialog()
{
    CPPPstPage::OnInitDialog();
    if (CreateList(m_fingers, IDC_PST_FINGER_PLACE, IDC_PST_LIST, kFingerColumns, 3)) {
        m_fingers.SetCompareFunc(CompareFingers);
        FillRows(m_fingers, protostats::kFingerRows);
    }
    if (CreateList(m_activeSet, IDC_PST_ACTIVESET_PLACE, IDC_PST_LIST2, kActiveSetColumns, 2)) {
        m_activeSet.SetCompareFunc(CompareActiveSet);
        FillRows(m_activeSet, protostats::kActiveSetRows);
    }
    return TRUE;
}

void CPPPstNetwork2::ReadStats()
{
    protostats::ReadNetwork2(Stop(), Timeout());
}

void CPPPstNetwork2::ShowStats()
{
    // The item data names the record's row, while i is only the place that sorting gave it.
    for (int i = 0; m_fingers.GetSafeHwnd() && i < m_fingers.GetItemCount(); i++) {
        CString cells[3];
        protostats::FingerCells((int)m_fingers.GetItemData(i), cells);
        for (int c = 0; c < 3; c++)
            m_fingers.SetItemText(i, c, cells[c]);
    }
    for (int i = 0; m_activeSet.GetSafeHwnd() && i < m_activeSet.GetItemCount(); i++) {
        CString cells[2];
        protostats::ActiveSetCells((int)m_activeSet.GetItemData(i), cells);
        for (int c = 0; c < 2; c++)
            m_activeSet.SetItemText(i, c, cells[c]);
    }
}

int CALLBACK CPPPstNetwork2::CompareFingers(LPARAM lRow1, LPARAM lRow2, LPARAM lList)
{
    int nColumn = ((const CSortListCtrl*)lList)->GetSortColumn();
    return Order(FingerKey((int)lRow1, nColumn), FingerKey((int)lRow2, nColumn));
}

int CALLBACK CPPPstNetwork2::CompareActiveSet(LPARAM lRow1, LPARAM lRow2, LPARAM lList)
{
    int nColumn = ((const CSortListCtrl*)lList)->GetSortColumn();
    return Order(ActiveSetKey((int)lRow1, nColumn), ActiveSetKey((int)lRow2, nColumn));
}
