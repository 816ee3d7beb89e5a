// Rows of controls on the option and configuration pages: each row is a
// group headed by its key control; Layout stacks the rows from the top and
// closes the gaps that hidden rows leave.
#pragma once

#include <afxwin.h>

#include <vector>

class CCtrlGroupList {
public:
    // pOwner's client coordinates are used; rows start at nTop, nGap apart.
    CCtrlGroupList(CWnd* pOwner, int nTop, int nGap);
    ~CCtrlGroupList();

    // A new row holding only this control, unless it already keys one.
    void AddKey(CWnd* pKey);
    // Adds the member to the key's row (making the row when there is none).
    void AddMember(CWnd* pKey, CWnd* pMember);
    // Places every row with a visible control; hidden rows take no room.
    void Layout();
    // Centres the row's controls vertically on its tallest one at top y;
    // answers that height (0 for an empty row).
    int PlaceGroup(const std::vector<CWnd*>& group, int y);

private:
    CCtrlGroupList(const CCtrlGroupList&) = delete;
    CCtrlGroupList& operator=(const CCtrlGroupList&) = delete;

    std::vector<CWnd*>* FindGroup(CWnd* pKey);

    CWnd* m_pOwner;
    int m_nTop;
    int m_nGap;
    std::vector<std::vector<CWnd*>> m_groups;
};
