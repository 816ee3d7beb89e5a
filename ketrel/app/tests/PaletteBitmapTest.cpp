// Palette bitmaps from resources and files, their palettes, the box-filter
// scaler checked pixel by pixel in memory contexts, and the picture window
// painting one on the screen.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "BitmapWnd.h"
#include "HelpersTestIds.h"
#include "PaletteBitmap.h"
#include "VyxUtility.h"

namespace {

// Pixels of one row, left to right, as COLORREFs.
typedef std::vector<COLORREF> Row;

// A screen-compatible bitmap with these rows.
void MakeBitmap(CBitmap& bitmap, const std::vector<Row>& rows)
{
    CClientDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    // Compatible with the screen and not with dc: a new memory context holds a monochrome bitmap,
    // and one made to match it would lose the colours. The size comes from the first row, so there
    // must be at least one.
    bitmap.CreateCompatibleBitmap(&screen, (int)rows[0].size(), (int)rows.size());
    CBitmap* pOld = dc.SelectObject(&bitmap);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            dc.SetPixel((int)x, (int)y, rows[y][x]);
    // A bitmap can be selected into only one context at a time, so it has to leave this one before
    // ScaleBitmap or ReadBitmap can use it.
    dc.SelectObject(pOld);
}

// Every pixel of a bitmap, read through a memory context.
std::vector<Row> ReadBitmap(CBitmap& bitmap)
{
    BITMAP info;
    bitmap.GetBitmap(&info);
    CClientDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    // The bitmap must not be selected anywhere else at this point, or the selection fails and the
    // pixels read aren't its own.
    CBitmap* pOld = dc.SelectObject(&bitmap);
    std::vector<Row> rows(info.bmHeight, Row(info.bmWidth));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            rows[y][x] = dc.GetPixel(x, y);
    dc.SelectObject(pOld);
    return rows;
}

// Colours are compared as text so that a failure shows its channels: A reads as "(200,40,10)" and
// not as one number with red in the lowest byte.
std::string Describe(COLORREF colour)
{
    char text[32];
    snprintf(text, sizeof(text), "(%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

std::string Describe(const Row& row)
{
    std::string text;
    for (COLORREF colour : row)
        text += Describe(colour);
    return text;
}

// A and B differ in every channel, and green rises where red falls, so swapped channels or a wrong
// weight show up. Their mean is (150,140,20).
const COLORREF A = RGB(200, 40, 10);
const COLORREF B = RGB(100, 240, 30);

}  // namespace

TEST(ScaleBitmap, TwoPixelsWidenByHalvesAndDoubles)
{
    struct Case {
        int width;
        Row expected;
    } cases[] = {
        {3, {A, RGB(150, 140, 20), B}},
        {4, {A, A, B, B}},
        {2, {A, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // ScaleBitmap changes the bitmap it is given, so each case starts from a new one.
        CBitmap bitmap;
        MakeBitmap(bitmap, {{A, B}});
        ASSERT_TRUE(ScaleBitmap(&bitmap, NULL, c.width, 1));
        std::vector<Row> rows = ReadBitmap(bitmap);
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(Describe(c.expected), Describe(rows[0]));
    }
}

TEST(ScaleBitmap, HalvingAveragesTwoByTwoBlocks)
{
    // 100 by 50 with a 2 by 2 pattern whose blocks all average the same,
    // and one block of its own in the top left corner.
    const COLORREF p = RGB(0, 0, 0), q = RGB(200, 100, 40);
    std::vector<Row> source(50, Row(100));
    // Any 2 by 2 block of this chequered pattern has two pixels of each colour, so it averages
    // (100,50,20) wherever it lies.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            source[y][x] = (x + y) % 2 ? p : q;
    // Three pixels of (40,40,40) and one of (80,0,4) make red 200 / 4 = 50, green 120 / 4 = 30 and
    // blue 124 / 4 = 31. If a block took in pixels of its neighbours, this result or the ones
    // around it would be off.
    source[0][0] = source[0][1] = source[1][0] = RGB(40, 40, 40);
    source[1][1] = RGB(80, 0, 4);
    CBitmap bitmap;
    MakeBitmap(bitmap, source);

    ASSERT_TRUE(ScaleBitmap(&bitmap, NULL, 50, 25));
    std::vector<Row> rows = ReadBitmap(bitmap);
    ASSERT_EQ(25u, rows.size());
    ASSERT_EQ(50u, rows[0].size());
    EXPECT_EQ(Describe(RGB(50, 30, 31)), Describe(rows[0][0]));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 50; ++x)
            if (x || y) {
                ASSERT_EQ(Describe(RGB(100, 50, 20)), Describe(rows[y][x])) << x << "," << y;
            }
}

TEST(ScaleBitmap, ThirdsShareTheStraddlingPixel)
{
    // Three pixels into two: the middle one gives half of itself to each.
    CBitmap bitmap;
    MakeBitmap(bitmap, {{RGB(90, 0, 0), RGB(0, 90, 0), RGB(0, 0, 90)}, {RGB(90, 0, 0), RGB(0, 90, 0), RGB(0, 0, 90)}});
    ASSERT_TRUE(ScaleBitmap(&bitmap, NULL, 2, 2));
    std::vector<Row> rows = ReadBitmap(bitmap);
    // A target pixel covers 1.5 source pixels. The left one has the whole red pixel and half the
    // green: 90 / 1.5 = 60 and 45 / 1.5 = 30. The height stays 2, so both rows come out alike.
    EXPECT_EQ(Describe(Row{RGB(60, 30, 0), RGB(0, 30, 60)}), Describe(rows[0]));
    EXPECT_EQ(Describe(rows[0]), Describe(rows[1]));
}

TEST(ScaleBitmap, RefusesMixedDirectionsAndEmptyTargets)
{
    struct Case {
        int width, height;
    } cases[] = {{200, 40}, {40, 200}, {50, 0}, {0, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CBitmap bitmap;
        MakeBitmap(bitmap, std::vector<Row>(50, Row(100, A)));
        // The same handle afterwards shows that a refused call leaves the caller's bitmap in
        // place, rather than swapping in another of equal size.
        HGDIOBJ hBefore = bitmap.GetSafeHandle();
        EXPECT_FALSE(ScaleBitmap(&bitmap, NULL, c.width, c.height));
        EXPECT_EQ(hBefore, bitmap.GetSafeHandle());
        BITMAP info;
        bitmap.GetBitmap(&info);
        EXPECT_EQ(100, info.bmWidth);
        EXPECT_EQ(50, info.bmHeight);
    }
    EXPECT_FALSE(ScaleBitmap(NULL, NULL, 10, 10));
}

TEST(PaletteBitmap, ColourTableBecomesThePalette)
{
    // An 8-bit picture: red, green, blue, magenta, then a grey ramp.
    CBitmap bitmap;
    CPalette palette;
    ASSERT_TRUE(LoadDibWithPalette(IDB_TEST_PALETTE8, &bitmap, &palette));
    ASSERT_EQ(256, palette.GetEntryCount());
    PALETTEENTRY entries[256];
    palette.GetPaletteEntries(0, 256, entries);
    const COLORREF first[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255)};
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // The file's colour table stores blue first and a palette entry red first. A copy without
        // the swap would exchange entries 0 and 2, while the grey ramp would look right either
        // way.
        COLORREF expected = i < 4 ? first[i] : RGB(i, i, i);
        EXPECT_EQ(Describe(expected), Describe(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue)));
        EXPECT_EQ(0, entries[i].peFlags);
    }
    std::vector<Row> rows = ReadBitmap(bitmap);
    // The four pixels of the top row use the first four colours, which ties the bitmap to the same
    // table as the palette.
    EXPECT_EQ(Describe(Row{first[0], first[1], first[2], first[3]}), Describe(rows[0]));
}

TEST(PaletteBitmap, TrueColourGetsTheHalftonePalette)
{
    CBitmap bitmap;
    CPalette palette;
    ASSERT_TRUE(LoadDibWithPalette(IDB_TEST_TRUECOLOUR, &bitmap, &palette));
    HDC hScreen = GetDC(NULL);
    HPALETTE hHalftone = CreateHalftonePalette(hScreen);
    ReleaseDC(NULL, hScreen);
    int nCount = palette.GetEntryCount();
    // Without a buffer, GetPaletteEntries returns the number of entries. The size is compared
    // first, because both vectors below are sized by it.
    ASSERT_EQ(GetPaletteEntries(hHalftone, 0, 0, NULL), (UINT)nCount);
    std::vector<PALETTEENTRY> ours(nCount), halftone(nCount);
    palette.GetPaletteEntries(0, nCount, ours.data());
    GetPaletteEntries(hHalftone, 0, nCount, halftone.data());
    DeleteObject(hHalftone);
    // Two palettes never share a handle, so it is their entries that are compared, flags included.
    EXPECT_EQ(0, memcmp(ours.data(), halftone.data(), nCount * sizeof(PALETTEENTRY)));

    CBitmap missing;
    CPalette unused;
    EXPECT_FALSE(LoadDibWithPalette(4711, &missing, &unused));
}

namespace {

// A copy of a test bitmap as a file of its own.
std::string WriteBitmapFile(UINT nId)
{
    // A null module means the test program itself, whose resources hold the pictures.
    HRSRC hInfo = FindResourceA(NULL, MAKEINTRESOURCEA(nId), (LPCSTR)RT_BITMAP);
    const BYTE* pDib = (const BYTE*)LockResource(LoadResource(NULL, hInfo));
    DWORD nDib = SizeofResource(NULL, hInfo);
    const BITMAPINFOHEADER* pHeader = (const BITMAPINFOHEADER*)pDib;
    // The count is taken as the header states it, so the picture must either have no colour table
    // or give its size here. A zero standing for a full table would put the pixel offset too low.
    DWORD nColours = pHeader->biClrUsed;
    // A bitmap resource starts at its info header, so the file header has to be made here. Without
    // colours and with an info header of 40 bytes, the pixels start at 14 + 40 = 54.
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = sizeof(file) + nDib;
    file.bfOffBits = sizeof(file) + pHeader->biSize + nColours * sizeof(RGBQUAD);
    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    // The process id keeps test programs running side by side from writing the same file. The
    // caller deletes it.
    std::string path = std::string(folder) + "zj-picture-" + std::to_string(GetCurrentProcessId()) + ".bmp";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(&file, sizeof(file), 1, f);
    fwrite(pDib, nDib, 1, f);
    fclose(f);
    return path;
}

// The width tells which picture is loaded: 3 for the true colour one, 4 for the one with a
// palette. There must be a bitmap, as the pointer isn't checked.
int Width(CPaletteBitmap& picture)
{
    BITMAP info = {};
    picture.GetBitmap()->GetBitmap(&info);
    return info.bmWidth;
}

}  // namespace

TEST(PaletteBitmap, FileOrResource)
{
    std::string path = WriteBitmapFile(IDB_TEST_TRUECOLOUR);
    CPaletteBitmap picture;
    // The file and the resource are different pictures, so width 3 proves that the file is
    // preferred. An empty path and a missing file both fall back to the resource.
    EXPECT_TRUE(picture.LoadFileOrResource(path.c_str(), IDB_TEST_PALETTE8));
    EXPECT_EQ(3, Width(picture));
    EXPECT_TRUE(picture.LoadFileOrResource("", IDB_TEST_PALETTE8));
    EXPECT_EQ(4, Width(picture));
    EXPECT_TRUE(picture.LoadFileOrResource("C:\\no\\such\\picture.bmp", IDB_TEST_PALETTE8));
    EXPECT_EQ(4, Width(picture));
    EXPECT_TRUE(picture.Load(IDB_TEST_TRUECOLOUR, FALSE));
    EXPECT_EQ(3, Width(picture));
    EXPECT_FALSE(picture.Load(4711, TRUE));
    // A failed load drops the picture that was there before, so GetBitmap has to be checked after
    // it.
    EXPECT_EQ(nullptr, picture.GetBitmap());
    DeleteFileA(path.c_str());
}

TEST(PaletteBitmap, SelectIntoAndBack)
{
    CPaletteBitmap picture;
    ASSERT_TRUE(picture.Load(IDB_TEST_PALETTE8, TRUE));
    CClientDC screen(NULL);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    // The bitmap a new memory context starts with. Deselect must put this one back, since a bitmap
    // can't be deleted while a context still holds it.
    HGDIOBJ hOriginal = GetCurrentObject(memory.GetSafeHdc(), OBJ_BITMAP);

    CBitmap* pPrevious = picture.SelectInto(&screen, &memory);
    ASSERT_NE(nullptr, pPrevious);
    EXPECT_EQ(hOriginal, pPrevious->GetSafeHandle());
    EXPECT_EQ(picture.GetBitmap()->GetSafeHandle(), GetCurrentObject(memory.GetSafeHdc(), OBJ_BITMAP));
    EXPECT_EQ(RGB(0, 0, 255), memory.GetPixel(2, 0));

    picture.Deselect();
    EXPECT_EQ(hOriginal, GetCurrentObject(memory.GetSafeHdc(), OBJ_BITMAP));
    // A second Deselect has nothing left to put back.
    picture.Deselect();
    EXPECT_EQ(hOriginal, GetCurrentObject(memory.GetSafeHdc(), OBJ_BITMAP));
}

TEST(PaletteBitmap, ScaleToFitsTheWindow)
{
    CPaletteBitmap picture;
    ASSERT_TRUE(picture.Load(IDB_TEST_PALETTE8, TRUE));
    ASSERT_TRUE(picture.ScaleTo(8, 4));
    std::vector<Row> rows = ReadBitmap(*picture.GetBitmap());
    ASSERT_EQ(4u, rows.size());
    // Going from 4 to 8 columns doubles each one, so no colours are mixed.
    EXPECT_EQ(Describe(Row{RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                           RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 255)}),
              Describe(rows[0]));
    // Narrower but taller than the 8 by 4 picture is one of the mixed directions that ScaleBitmap
    // refuses.
    EXPECT_FALSE(picture.ScaleTo(2, 8));
}

TEST(BitmapWnd, PaintsOnItsBackgroundWithMagentaLeftOut)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "STATIC", "Picture window", WS_POPUP | WS_VISIBLE, 20, 20, 100, 60, NULL, NULL));
    struct Case {
        int mode;
        // Mode 1 paints magenta like any other colour. Mode 2 leaves it out, so the window's
        // background shows there.
        COLORREF corner;  // the magenta pixel at (3, 0)
    } cases[] = {{1, RGB(255, 0, 255)}, {2, GetSysColor(COLOR_BTNFACE)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CBitmapWnd picture;
        // A class registered with 0 has no background brush, so the button face colour found at
        // (20, 20), beside the picture, must come from the window's own painting.
        ASSERT_TRUE(picture.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40),
                                     &frame, 1));
        EXPECT_TRUE(picture.SetBitmap("", c.mode, IDB_TEST_PALETTE8));
        picture.Invalidate();
        // No message loop runs here, so the paint has to be forced before the pixels are read.
        picture.UpdateWindow();
        CClientDC dc(&picture);
        EXPECT_EQ(Describe(RGB(255, 0, 0)), Describe(dc.GetPixel(0, 0)));
        EXPECT_EQ(Describe(RGB(0, 0, 255)), Describe(dc.GetPixel(2, 0)));
        EXPECT_EQ(Describe(c.corner), Describe(dc.GetPixel(3, 0)));
        EXPECT_EQ(Describe(GetSysColor(COLOR_BTNFACE)), Describe(dc.GetPixel(20, 20)));
        picture.DestroyWindow();
    }
    frame.DestroyWindow();
}
