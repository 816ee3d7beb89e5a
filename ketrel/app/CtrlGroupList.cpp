// Stacking rows of controls; see CtrlGroupList.h. Visibility is the
// control's own WS_VISIBLE style, so a page can be laid out while it is
// still hidden itself.
#include "CtrlGroupList.h"

// Stacks groups of controls downwards in the owner's client area, in the order they were added.
// Each group is a row, found by its first control, the key. Layout skips rows with nothing
// visible, so calling it again after showing or hiding controls closes or opens the gaps.
CCtrlGroupList::CCtrlGroupList(CWnd* pOwner, int nTop, int nGap) : m_pOwner(pOwner), m_nTop(nTop), m_nGap(nGap) {}

CCtrlGroupList::~CCtrlGroupList() {}

// The pointer is good only until the next group is added, which may move the vector's contents.
std::vector<CWnd*>* CCtrlGroupList::FindGroup(CWnd* pKey)
{
    for (std::vector<CWnd*>& group : m_groups) {
        if (!group.empty() && group[0] == pKey)
            return &group;
    }
    return NULL;
}

void CCtrlGroupList::AddKey(CWnd* pKey)
{
    if (!FindGroup(pKey))
        m_groups.push_back({pKey});
}

void CCtrlGroupList::AddMember(CWnd* pKey, CWnd* pMember)
{
    std::vector<CWnd*>* pGroup = FindGroup(pKey);
    if (pGroup)
        pGroup->push_back(pMember);
    else
        m_groups.push_back({pKey, pMember});
}

void CCtrlGroupList::Layout()
{
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    int y = m_nTop;
    for (const std::vector<CWnd*>& group : m_groups) {
        bool bVisible = false;
        for (CWnd* pControl : group)
            bVisible = bVisible || (pControl && pControl->GetSafeHwnd() && (pControl->GetStyle() & WS_VISIBLE));
        // With top 10, gap 6 and a tallest control of 24, the next visible row starts at 40.
        if (bVisible)
            y += PlaceGroup(group, y) + m_nGap;
    }
}

int CCtrlGroupList::PlaceGroup(const std::vector<CWnd*>& group, int y)
{
    if (group.empty() || !m_pOwner)
        return 0;
    // Two passes, because the tallest height must be known before any control can be centred.
    std::vector<CRect> rects(group.size());
    int nTallest = 0;
    for (size_t i = 0; i < group.size(); ++i) {
        if (!group[i] || !group[i]->GetSafeHwnd())
            continue;
        group[i]->GetWindowRect(&rects[i]);
        m_pOwner->ScreenToClient(&rects[i]);
        if (rects[i].Height() > nTallest)
            nTallest = rects[i].Height();
    }
    for (size_t i = 0; i < group.size(); ++i) {
        if (!group[i] || !group[i]->GetSafeHwnd())
            continue;
        const CRect& rect = rects[i];
        // Centres the control in the row: 14 high in a row of 24, it goes 5 below y. Its left edge
        // and size stay the same.
        int nTop = y + (nTallest - rect.Height()) / 2;
        group[i]->MoveWindow(rect.left, nTop, rect.Width(), rect.Height(), TRUE);
    }
    return nTallest;
}
