// Drawing and menus: the wrappers paint where they say, selections hand
// back what was selected before (the owning object when there is one), and
// menus answer their items' texts and sub-menus.
#include <gtest/gtest.h>

#include "WinTestIds.h"
#include "WinTestSupport.h"

namespace {

// A 20 x 20 bitmap selected into a memory context, white to start with.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    // What the context held at first; it has to go back in before the bitmap can be deleted.
    CBitmap* pOld = nullptr;

    Canvas()
    {
        CClientDC screen(CWnd::GetDesktopWindow());
        dc.CreateCompatibleDC(&screen);
        // Made compatible with the screen, not with dc: a new memory context holds a monochrome
        // bitmap, and one made from it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 20, 20);
        pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    }
    // The destructor body runs before the members are destroyed, so the bitmap is out of the
    // context when its handle is deleted.
    ~Canvas() { dc.SelectObject(pOld); }
};

}  // namespace

TEST(Drawing, FilledAndFramedRectanglesLandOnTheirPixels)
{
    Canvas canvas;
    // Right and bottom edges are excluded: (5,5) is the last red pixel and (6,6) is still white.
    canvas.dc.FillSolidRect(CRect(2, 2, 6, 6), RGB(255, 0, 0));
    // Green runs along the top and left, blue along the right and bottom. Blue takes the top right
    // corner, so the top row is green up to x = 16 and blue at 17. The inside is not painted.
    canvas.dc.Draw3dRect(CRect(10, 10, 18, 18), RGB(0, 255, 0), RGB(0, 0, 255));
    struct Row {
        int x, y;
        COLORREF colour;
    };
    const Row rows[] = {
        {2, 2, RGB(255, 0, 0)},     {5, 5, RGB(255, 0, 0)},     {6, 6, RGB(255, 255, 255)},
        {10, 10, RGB(0, 255, 0)},   {16, 10, RGB(0, 255, 0)},   {10, 16, RGB(0, 255, 0)},
        {17, 10, RGB(0, 0, 255)},   {17, 17, RGB(0, 0, 255)},   {11, 17, RGB(0, 0, 255)},
        {13, 13, RGB(255, 255, 255)}, {1, 1, RGB(255, 255, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(row.colour, canvas.dc.GetPixel(row.x, row.y));
    }
}

TEST(Drawing, SelectionAnswersTheObjectSelectedBefore)
{
    Canvas canvas;
    EXPECT_EQ(&canvas.bitmap, canvas.dc.GetCurrentBitmap());

    CFont font;
    // The size is in tenths of a point, so 100 asks for 10 points. A negative lfHeight below means
    // character height without internal leading.
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    LOGFONTA logFont;
    ASSERT_TRUE(font.GetLogFont(&logFont));
    EXPECT_LT(logFont.lfHeight, 0);
    EXPECT_STREQ("Arial", logFont.lfFaceName);

    CFont* pDefault = canvas.dc.SelectObject(&font);
    ASSERT_NE(nullptr, pDefault);
    EXPECT_NE(&font, pDefault);
    // Selecting back gives the owning object, not a wrapper of its handle.
    EXPECT_EQ(&font, canvas.dc.SelectObject(pDefault));
    EXPECT_EQ(pDefault->GetSafeHandle(), canvas.dc.GetCurrentFont()->GetSafeHandle());

    CBrush brush(RGB(1, 2, 3));
    CBrush* pOldBrush = canvas.dc.SelectObject(&brush);
    EXPECT_EQ(&brush, canvas.dc.GetCurrentBrush());
    // The brush is declared after the canvas and destroyed before it, so it must leave the context
    // first.
    canvas.dc.SelectObject(pOldBrush);

    CGdiObject* pNull = NULL;
    EXPECT_EQ(NULL, pNull->GetSafeHandle());
}

TEST(Drawing, ObjectsGiveUpTheirHandlesOnlyWhenDetached)
{
    HBRUSH hBrush;
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(9, 9, 9)));
        // Ownership passes to hBrush, so the end of this block deletes nothing and GetObjectA can
        // still describe the brush.
        hBrush = (HBRUSH)brush.Detach();
        EXPECT_EQ(NULL, brush.GetSafeHandle());
    }
    LOGBRUSH logBrush;
    EXPECT_EQ((int)sizeof logBrush, GetObjectA(hBrush, sizeof logBrush, &logBrush));
    {
        CBrush owner;
        // Attach takes ownership again: FromHandle now finds this very object, and its destructor
        // deletes the handle, after which GetObjectA answers 0.
        owner.Attach(hBrush);
        EXPECT_EQ(&owner, CBrush::FromHandle(hBrush));
    }
    EXPECT_EQ(0, GetObjectA(hBrush, sizeof logBrush, &logBrush));
}

TEST(Drawing, MenusAnswerTheirItemsAndSubMenus)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST));
    EXPECT_EQ(2u, menu.GetMenuItemCount());
    CMenu* pTools = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, pTools);
    EXPECT_EQ(pTools, menu.GetSubMenu(1));
    CString text;
    // The count includes the ampersand: "&Options" has 8 characters.
    EXPECT_EQ(8, pTools->GetMenuString(ID_TEST_OPTIONS, text, MF_BYCOMMAND));
    EXPECT_EQ(CString("&Options"), text);
    pTools->EnableMenuItem(ID_TEST_OPTIONS, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(pTools->GetMenuState(ID_TEST_OPTIONS, MF_BYCOMMAND) & MF_GRAYED);
    // By command, the new item goes in before the named one, which puts 101 at position 0.
    EXPECT_TRUE(pTools->InsertMenu(ID_TEST_OPTIONS, MF_BYCOMMAND | MF_STRING, 101, "Unlock..."));
    EXPECT_EQ(101u, pTools->GetMenuItemID(0));
    EXPECT_TRUE(pTools->DeleteMenu(101, MF_BYCOMMAND));
    // A missing item must also empty the string, which still held "&Options".
    EXPECT_EQ(0u, pTools->GetMenuString(101, text, MF_BYCOMMAND));
    EXPECT_TRUE(text.IsEmpty());
}
