// Rows of controls on a page: placed from the top with a gap, centred on
// their tallest control, hidden rows taking no room.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CtrlGroupList.h"

namespace {

class Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, "STATIC", "page", WS_POPUP, 100, 100, 300, 200, NULL, NULL));
    }
    void TearDown() override { m_owner.DestroyWindow(); }

    // A static control of that height at (x, 150), visible or not.
    CWnd* Add(int x, int height, bool visible = true)
    {
        m_controls.push_back(std::make_unique<CStatic>());
        CStatic* pControl = m_controls.back().get();
        DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0);
        EXPECT_TRUE(pControl->Create("", style, CRect(x, 150, x + 30, 150 + height), &m_owner,
                                     (UINT)m_controls.size()));
        return pControl;
    }

    CRect Where(CWnd* pControl)
    {
        CRect rect;
        pControl->GetWindowRect(&rect);
        m_owner.ScreenToClient(&rect);
        return rect;
    }

    CWnd m_owner;
    std::vector<std::unique_ptr<CStatic>> m_controls;
};

}  // namespace

TEST_F(Page, HiddenRowsTakeNoRoom)
{
    CWnd* pFirst = Add(10, 20);
    CWnd* pSmall = Add(50, 14);
    CWnd* pHidden = Add(10, 14, false);
    CWnd* pThird = Add(10, 24);

    CCtrlGroupList list(&m_owner, 10, 4);
    list.AddKey(pFirst);
    list.AddMember(pFirst, pSmall);
    list.AddKey(pHidden);
    list.AddKey(pThird);
    list.Layout();

    EXPECT_EQ(CRect(10, 10, 40, 30), Where(pFirst));
    // 14 high in a 20-high row: (20 - 14) / 2 below the row's top.
    EXPECT_EQ(CRect(50, 13, 80, 27), Where(pSmall));
    EXPECT_EQ(CRect(10, 34, 40, 58), Where(pThird));
    // The hidden row was not moved.
    EXPECT_EQ(150, Where(pHidden).top);
}

TEST_F(Page, KeysAndMembersMakeRowsOnce)
{
    CWnd* pKey = Add(10, 10);
    CWnd* pMember = Add(50, 30);
    CWnd* pOther = Add(10, 10);

    CCtrlGroupList list(&m_owner, 0, 0);
    // A member whose key has no row yet makes the row; the key added again
    // makes none.
    list.AddMember(pKey, pMember);
    list.AddKey(pKey);
    list.AddKey(pOther);
    list.Layout();

    EXPECT_EQ(10, Where(pKey).top);
    EXPECT_EQ(0, Where(pMember).top);
    EXPECT_EQ(30, Where(pOther).top);
}

TEST_F(Page, PlacingAnEmptyRowOrWithoutOwnerDoesNothing)
{
    CCtrlGroupList list(&m_owner, 0, 0);
    EXPECT_EQ(0, list.PlaceGroup({}, 10));

    CWnd* pControl = Add(10, 10);
    CCtrlGroupList orphan(NULL, 0, 0);
    orphan.AddKey(pControl);
    orphan.Layout();
    EXPECT_EQ(150, Where(pControl).top);
}
