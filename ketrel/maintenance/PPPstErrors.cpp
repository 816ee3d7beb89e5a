/*
 * Shows the modem's error log as a sortable list whose rows carry only an index into the model's
 * error table. A read refills that table, a show asks the model for each row's texts, and a sort
 * compares the table's entries and not the cell texts. The rows are inserted once and stay, so an
 * unused entry is a blank row.
 */
#include "PPPstErrors.h"

#include <mbstring.h>

namespace {

const int kColumns = 5;
const CPPPstPage::Column kErrorColumns[kColumns] = {{IDS_PST_COL_SEQ, 50},
                                                     {IDS_PST_COL_MARK, 20},
                                                     {IDS_PST_COL_COUNT, 50},
                                                     {IDS_PST_COL_FILE, 120},
                                                     {IDS_PST_COL_LINE, 120}};
const int kFileColumn = 3;

// An index out of range and an entry that was not read both give NULL, so the comparison has one
// case for an empty row.
const TechErrorEntry* Entry(LPARAM lEntry)
{
    if (lEntry < 0 || lEntry >= protostats::kErrorEntries)
        return NULL;
    const TechErrorEntry* pEntry = &protostats::ErrorTable()[lEntry];
    return pEntry->bValid ? pEntry : NULL;
}

long long NumberKey(const TechErrorEntry& e, int nColumn)
{
    switch (nColumn) {
    case 0:
        return e.nSeq;
    case 1:
        // The same test that puts the "!" in the cell, so the order agrees with what is seen.
        return e.bMark == 1;
    case 2:
        return e.nCount;
    default:
        return e.wLine;
    }
}

}  // namespace

BOOL CPPPstErrors::OnInitDialog()
{
    CPPPstPage::OnInitDialog();
    if (CreateList(m_list, IDC_PST_LIST_PLACE, IDC_PST_LIST, kErrorColumns, kColumns)) {
        m_list.SetCompareFunc(CompareEntries);
        for (int i = 0; i < protostats::kErrorEntries; i++) {
            int nItem = m_list.InsertItem(i, "");
            m_list.SetItemData(nItem, (DWORD_PTR)i);
        }
    }
    return TRUE;
}

void CPPPstErrors::ReadStats()
{
    protostats::ReadErrors(Stop(), Timeout());
}

void CPPPstErrors::ShowStats()
{
    // After a sort position i can hold another entry, so the index is taken from the item data.
    for (int i = 0; m_list.GetSafeHwnd() && i < m_list.GetItemCount(); i++) {
        CString cells[kColumns];
        protostats::ErrorCells((int)m_list.GetItemData(i), cells);
        for (int c = 0; c < kColumns; c++)
            m_list.SetItemText(i, c, cells[c]);
    }
}

void CPPPstErrors::ResetStats()
{
    protostats::ResetErrors(Timeout());
    ReadStats();
}

int CALLBACK CPPPstErrors::CompareEntries(LPARAM lEntry1, LPARAM lEntry2, LPARAM lList)
{
    const TechErrorEntry* p1 = Entry(lEntry1);
    const TechErrorEntry* p2 = Entry(lEntry2);
    // Two empty rows are equal (0); one empty row gives -1 when it is the first and 1 when it is
    // the second.
    if (!p1 || !p2)
        return (p1 != NULL) - (p2 != NULL);
    int nColumn = ((const CSortListCtrl*)lList)->GetSortColumn();
    if (nColumn == kFileColumn)
        return _mbsicmp((const unsigned char*)p1->szFile, (const unsigned char*)p2->szFile);
    long long a = NumberKey(*p1, nColumn), b = NumberKey(*p2, nColumn);
    return a < b ? -1 : (a > b ? 1 : 0);
}
