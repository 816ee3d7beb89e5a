// The common controls made by their wrappers' Create: each is a window of
// the right class whose members reach the control (rich edit of the 2.0
// library, tree, tool tip, progress bar, slider, tabs, spin button).
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "WinTestSupport.h"

namespace {

// Creates real common controls as children of one popup window and reads back through the wrappers
// what was set through them. The fixture makes a fresh parent before each test and destroys it
// afterwards, so the child ids need to be unique only within a test. ClassOf asks Windows for the
// class name, which shows which control library a wrapper really used.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without WS_VISIBLE the parent stays off the screen. A failed ASSERT here keeps the test
        // body from running without a parent.
        ASSERT_TRUE(m_parent.CreateEx(0, NULL, "controls", WS_POPUP, 0, 0, 300, 300, NULL, NULL));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    std::string ClassOf(const CWnd& wnd)
    {
        char name[64] = "";
        GetClassNameA(wnd.m_hWnd, name, sizeof name);
        return name;
    }

    CWnd m_parent;
    const CRect m_rect{0, 0, 200, 100};
};

}  // namespace

TEST_F(ControlsTest, RichEditIsOfTheVersionTwoLibraryAndMarksLinks)
{
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, m_rect, &m_parent, 1));
    EXPECT_EQ("RichEdit20A", ClassOf(edit));
    edit.SetWindowText("call 555-123-4567 now");
    // The end is exclusive: "call " takes positions 0 to 4, and the 12 characters of the number
    // run from 5 up to 17.
    edit.SetSel(5, 17);
    EXPECT_EQ(CString("555-123-4567"), edit.GetSelText());
    long nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(5, nStart);
    EXPECT_EQ(17, nEnd);

    edit.SetEventMask(ENM_LINK);
    EXPECT_EQ((DWORD)ENM_LINK, edit.GetEventMask());
    CHARFORMATA cf;
    memset(&cf, 0, sizeof cf);
    // Only attributes named in dwMask are changed, so the rest of the selection's format is left
    // alone.
    cf.dwMask = CFM_LINK;
    cf.dwEffects = CFE_LINK;
    EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
    // Cleared so that the CFE_LINK found below can only have come from the control.
    memset(&cf, 0, sizeof cf);
    edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_LINK);
}

TEST_F(ControlsTest, TreeAnswersItsItems)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS, m_rect, &m_parent, 2));
    HTREEITEM hRoot = tree.InsertItem("Phone book");
    HTREEITEM hChild = tree.InsertItem("Alice", hRoot);
    ASSERT_NE(nullptr, hChild);
    EXPECT_TRUE(tree.SetItemData(hChild, 7));
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hChild, tree.GetChildItem(hRoot));
    EXPECT_EQ(hRoot, tree.GetParentItem(hChild));
    EXPECT_TRUE(tree.ItemHasChildren(hRoot));
    EXPECT_EQ(CString("Alice"), tree.GetItemText(hChild));
    EXPECT_EQ(7u, tree.GetItemData(hChild));
    EXPECT_TRUE(tree.SetItemText(hChild, "Bob"));
    EXPECT_EQ(CString("Bob"), tree.GetItemText(hChild));
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(ControlsTest, ToolTipKnowsItsTools)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent, TTS_ALWAYSTIP));
    EXPECT_EQ(TOOLTIPS_CLASSA, ClassOf(tip));
    CRect rect(0, 0, 10, 10);
    // The window and the id 1 together identify the tool, and the later calls must pass the same
    // pair to reach it.
    EXPECT_TRUE(tip.AddTool(&m_parent, "first tip", &rect, 1));
    EXPECT_EQ(1, tip.GetToolCount());
    tip.UpdateTipText("second tip", &m_parent, 1);
    TTTOOLINFOA info;
    EXPECT_TRUE(tip.GetToolInfo(info, &m_parent, 1));
    EXPECT_EQ(CRect(0, 0, 10, 10), CRect(info.rect));
    tip.DelTool(&m_parent, 1);
    EXPECT_EQ(0, tip.GetToolCount());
}

TEST_F(ControlsTest, RangedControlsKeepTheirPositions)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, m_rect, &m_parent, 3));
    // The range goes in before the position, since the control keeps a position within its current
    // limits.
    progress.SetRange32(0, 200);
    progress.SetPos(50);
    EXPECT_EQ(50, progress.GetPos());
    // Neither start value is an expected answer, so GetRange has to write both.
    int nLower = -1, nUpper = -1;
    progress.GetRange(nLower, nUpper);
    EXPECT_EQ(0, nLower);
    EXPECT_EQ(200, nUpper);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD, m_rect, &m_parent, 4));
    slider.SetRange(0, 99);
    slider.SetPos(30);
    EXPECT_EQ(30, slider.GetPos());
    EXPECT_EQ(99, slider.GetRangeMax());

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, m_rect, &m_parent, 5));
    // A negative lower limit shows that the sign survives the way into the control and back.
    spin.SetRange(-5, 5);
    spin.GetRange(nLower, nUpper);
    EXPECT_EQ(-5, nLower);
    EXPECT_EQ(5, nUpper);

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD, m_rect, &m_parent, 6));
    EXPECT_EQ(0, tabs.InsertItem(0, "Inbox"));
    EXPECT_EQ(1, tabs.InsertItem(1, "Outbox"));
    EXPECT_EQ(2, tabs.GetItemCount());
    tabs.SetCurSel(1);
    EXPECT_EQ(1, tabs.GetCurSel());
}
