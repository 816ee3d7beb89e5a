// Message maps of windows made with CWnd::CreateEx: each entry gets its
// message's parameters unpacked as MFC documents them, commands and
// registered messages find their handlers, a derived map falls back to its
// base's, WindowProc runs before the map, and what no entry takes reaches
// the window's own procedure.
#include <gtest/gtest.h>

#include <string>

#include "WinTestSupport.h"

namespace {

const UINT UM_PLAIN = WM_APP + 5;
const UINT UM_BEFORE_MAP = WM_APP + 9;
// Windows picks this number at run time, from 0xC000 up, so it cannot be a compile-time constant
// like the others, and its map entry is ON_REGISTERED_MESSAGE rather than ON_MESSAGE.
const UINT UM_REGISTERED = ::RegisterWindowMessageA("ZJMfcTestRegistered");
const UINT ID_SINGLE = 400;
const UINT ID_RANGE_FIRST = 300;
const UINT ID_RANGE_LAST = 310;

class CBaseProbe : public CWnd {
public:
    std::string m_log;

protected:
    // Appends without a separator, so a message that reached two handlers would show both texts
    // run together and fail the comparison. The arguments must match the format's types; text
    // beyond 127 characters is cut.
    void Log(const char* format, ...)
    {
        char line[128];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        m_log += line;
    }
    // Stays in the base alone: CProbe's map has no WM_MOVE entry, so this text in the log proves
    // that the search went on to the base's map.
    afx_msg void OnMove(int x, int y) { Log("OnMove %d %d", x, y); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
    ON_WM_MOVE()
END_MESSAGE_MAP()

class CProbe : public CBaseProbe {
public:
    BOOL m_bCreated = FALSE;
    BOOL m_bDestroyed = FALSE;
    BOOL m_bPostNcDestroy = FALSE;
    BOOL m_bPreSubclassAttached = FALSE;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        // The test passes 0 as the extended style, so finding this bit on the window shows that
        // the changed structure was the one used to create it.
        cs.dwExStyle |= WS_EX_TOOLWINDOW;
        return CBaseProbe::PreCreateWindow(cs);
    }
    void PreSubclassWindow() override { m_bPreSubclassAttached = FromHandlePermanent(m_hWnd) == this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_BEFORE_MAP) {
            Log("WindowProc %d", (int)wParam);
            return 99;
        }
        return CBaseProbe::WindowProc(message, wParam, lParam);
    }
    // Only takes a note, because the probes live on the stack; the "delete this" that heap windows
    // often do here would not suit them.
    void PostNcDestroy() override { m_bPostNcDestroy = TRUE; }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        m_bCreated = lpCreateStruct != NULL && FromHandlePermanent(m_hWnd) == this;
        return CBaseProbe::OnCreate(lpCreateStruct);
    }
    afx_msg void OnDestroy()
    {
        m_bDestroyed = TRUE;
        CBaseProbe::OnDestroy();
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) { Log("OnSize %u %d %d", nType, cx, cy); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { Log("OnLButtonDown %u %ld %ld", nFlags, point.x, point.y); }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Log("OnKeyDown %u %u %u", nChar, nRepCnt, nFlags); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { Log("OnTimer %u", (unsigned)nIDEvent); }
    // The handle in wParam arrives as a CWnd pointer. The 1 in the log means it was this very
    // object and not a temporary wrapper around the same handle.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos)
    {
        Log("OnContextMenu %d %ld %ld", pWnd == this ? 1 : 0, pos.x, pos.y);
    }
    afx_msg LRESULT OnPlain(WPARAM wParam, LPARAM lParam)
    {
        Log("OnPlain %d %d", (int)wParam, (int)lParam);
        return 55;
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        Log("OnRegistered %d", (int)wParam);
        return 66;
    }
    // Command handlers return nothing; the 1 that the sender gets back for WM_COMMAND says that an
    // entry was found, and 0 that none was.
    afx_msg void OnSingle() { Log("OnSingle"); }
    afx_msg void OnRange(UINT nID) { Log("OnRange %u", nID); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbe, CBaseProbe)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(UM_PLAIN, &CProbe::OnPlain)
    ON_REGISTERED_MESSAGE(UM_REGISTERED, &CProbe::OnRegistered)
    ON_COMMAND(ID_SINGLE, &CProbe::OnSingle)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CProbe::OnRange)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, EachEntryGetsItsMessagesParameters)
{
    CProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, NULL, "probe", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    EXPECT_TRUE(probe.m_bCreated);
    EXPECT_TRUE(probe.m_bPreSubclassAttached);
    EXPECT_TRUE(probe.GetExStyle() & WS_EX_TOOLWINDOW);
    HWND hWnd = probe.m_hWnd;

    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* log;
        LRESULT result;
    };
    // The expected texts follow from the packing: for the key, VK_F1 is 112, the low word of
    // 0x003B0001 is the repeat count 1 and the high word 0x3B is 59. The range command carries
    // code 1, an accelerator's, with no control handle, and must still match as 300 + 5 = 305; 310
    // + 1 = 311 falls outside, leaving the log empty and the result 0.
    const Row rows[] = {
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), "OnSize 0 30 40", 0},
        {WM_MOVE, 0, MAKELPARAM(-5, -7), "OnMove -5 -7", 0},  // from the base's map, signed
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), "OnLButtonDown 1 10 20", 0},
        {WM_KEYDOWN, VK_F1, 0x003B0001, "OnKeyDown 112 1 59", 0},
        {WM_TIMER, 7, 0, "OnTimer 7", 0},
        {WM_CONTEXTMENU, (WPARAM)hWnd, MAKELPARAM(-1, -1), "OnContextMenu 1 -1 -1", 0},
        {UM_PLAIN, 3, 4, "OnPlain 3 4", 55},
        {UM_REGISTERED, 8, 0, "OnRegistered 8", 66},
        {WM_COMMAND, MAKEWPARAM(ID_SINGLE, 0), 0, "OnSingle", 1},
        {WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST + 5, 1), 0, "OnRange 305", 1},
        {WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST + 1, 0), 0, "", 0},
        {UM_BEFORE_MAP, 6, 0, "WindowProc 6", 99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.log);
        // Drops the previous row's text, and before the first row whatever the creation of the
        // window logged.
        probe.m_log.clear();
        // Sending on the window's own thread calls its procedure directly, so no message loop is
        // needed and the log is complete on return.
        LRESULT result = ::SendMessageA(hWnd, row.message, row.wParam, row.lParam);
        EXPECT_EQ(row.log, probe.m_log);
        EXPECT_EQ(row.result, result);
    }

    // What no entry takes goes to the window's own procedure.
    ::SendMessageA(hWnd, WM_SETTEXT, 0, (LPARAM)"renamed");
    CString text;
    probe.GetWindowText(text);
    EXPECT_EQ(CString("renamed"), text);

    EXPECT_TRUE(probe.DestroyWindow());
    EXPECT_TRUE(probe.m_bDestroyed);
    EXPECT_TRUE(probe.m_bPostNcDestroy);
    EXPECT_EQ(NULL, probe.m_hWnd);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hWnd));
}

TEST(MessageMap, ChildCreatedWithCreateHasItsIdAndParent)
{
    CProbe parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "parent", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    CProbe child;
    ASSERT_TRUE(child.Create(NULL, "", 0, CRect(0, 0, 0, 0), &parent, 642));
    EXPECT_EQ(642, child.GetDlgCtrlID());
    EXPECT_EQ(&parent, child.GetParent());
    // Create was given style 0, so it must have added WS_CHILD itself.
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(&child, parent.GetDlgItem(642));
    parent.DestroyWindow();
    // The parent's end takes the child's window with it.
    EXPECT_TRUE(child.m_bPostNcDestroy);
    EXPECT_EQ(NULL, child.m_hWnd);
}

TEST(MessageMap, NoParentObjectMakesATopLevelWindow)
{
    CProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, NULL, "alone", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    // For a popup GetParent answers the owner, so NULL means there is no owner either.
    EXPECT_EQ(NULL, ::GetParent(probe.m_hWnd));
    probe.DestroyWindow();
}

TEST(MessageMap, WindowsWithoutAnObjectGetOneTemporaryWrapper)
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pWnd);
    EXPECT_EQ(hWnd, pWnd->m_hWnd);
    // MFC deletes temporary wrappers at idle time; no message loop runs here, so both lookups meet
    // the same one.
    EXPECT_EQ(pWnd, CWnd::FromHandle(hWnd));
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(NULL, CWnd::FromHandle(NULL));

    // Subclassing makes the object the window's own, with its map.
    CProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hWnd));
    EXPECT_TRUE(probe.m_bPreSubclassAttached);
    EXPECT_EQ(&probe, CWnd::FromHandle(hWnd));
    // One window, one object.
    CProbe second;
    EXPECT_FALSE(second.SubclassWindow(hWnd));
    EXPECT_EQ(55, ::SendMessageA(hWnd, UM_PLAIN, 0, 0));
    // Gives the window its former procedure back, so the same message that answered 55 now gets 0
    // from the static control. The window itself lives on and has to be destroyed by hand.
    EXPECT_EQ(hWnd, probe.UnsubclassWindow());
    EXPECT_EQ(0, ::SendMessageA(hWnd, UM_PLAIN, 0, 0));
    ::DestroyWindow(hWnd);
}

TEST(MessageMap, ClassLibraryClassesKnowTheirRuntimeClasses)
{
    CDialog dlg;
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(dlg.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_STREQ("CDialog", dlg.GetRuntimeClass()->m_lpszClassName);
}

TEST(MessageMap, CenterWindowCentresOverTheParentOrTheWorkArea)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "centre", WS_POPUP, 100, 100, 300, 200, NULL, NULL));
    parent.CenterWindow();
    CRect rect;
    parent.GetWindowRect(&rect);
    EXPECT_NEAR((work.left + work.right) / 2, rect.CenterPoint().x, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, rect.CenterPoint().y, 1);

    CWnd child;
    ASSERT_TRUE(child.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 100, 50), &parent, 1));
    child.CenterWindow();
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    // Without a border the popup's client area is its full 300 by 200, so the child's corner is at
    // (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75.
    EXPECT_EQ(CRect(100, 75, 200, 125), rect);
    parent.DestroyWindow();
}
