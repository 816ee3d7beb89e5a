// Palette bitmaps and their box-filter scaler; see PaletteBitmap.h. The
// scaler works on a 24-bit copy of the pixels read through the screen's
// context, and writes the result into a new bitmap compatible with it.
#include "PaletteBitmap.h"

#include <string.h>

#include <vector>

// Loads bitmaps from resources or files, holds each with its palette, lends both to device
// contexts and resizes the bitmap by area averaging. A load first drops what was held, so a failed
// one leaves the object empty. SelectInto remembers what the contexts had selected and Deselect
// puts it back; that has to come before a new load or a scaling, because GDI does not delete a
// bitmap that is still selected. ScaleTo hands over to ScaleBitmap, which builds one weight table
// per axis, runs Shrink or Enlarge and swaps the result into the same CBitmap.
CPaletteBitmap::CPaletteBitmap()
    : m_pBitmap(NULL), m_pPrevBitmap(NULL), m_pPrevPalette(NULL), m_pPaletteDC(NULL), m_pBitmapDC(NULL)
{
}

CPaletteBitmap::~CPaletteBitmap()
{
    delete m_pBitmap;
    m_palette.DeleteObject();
}

// Unlike the destructor, this leaves an object that can be used again: the null pointer is what
// SelectInto and ScaleBitmap take for "no bitmap".
void CPaletteBitmap::DeleteBitmap()
{
    delete m_pBitmap;
    m_pBitmap = NULL;
    m_palette.DeleteObject();
}

BOOL CPaletteBitmap::Load(UINT nResourceId, BOOL bWithPalette)
{
    DeleteBitmap();
    m_pBitmap = new CBitmap;
    BOOL bLoaded = bWithPalette ? LoadDibWithPalette(nResourceId, m_pBitmap, &m_palette)
                                : m_pBitmap->LoadBitmap(nResourceId);
    // LoadDibWithPalette can fail after it has attached the bitmap, when only the palette could
    // not be made; this releases that half as well.
    if (!bLoaded)
        DeleteBitmap();
    return bLoaded;
}

// An image from a file gets no palette: m_palette stays empty, so SelectInto skips its palette
// step. An empty path still drops the current image.
BOOL CPaletteBitmap::LoadFile(LPCSTR lpszPath)
{
    DeleteBitmap();
    if (!lpszPath || !*lpszPath)
        return FALSE;
    HBITMAP hBitmap = (HBITMAP)LoadImageA(NULL, lpszPath, IMAGE_BITMAP, 0, 0,
                                          LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    if (!hBitmap)
        return FALSE;
    m_pBitmap = new CBitmap;
    m_pBitmap->Attach(hBitmap);
    return TRUE;
}

// The file comes first; an empty path or a file that does not load falls back to the resource with
// its palette.
BOOL CPaletteBitmap::LoadFileOrResource(LPCSTR lpszPath, UINT nResourceId)
{
    if (!lpszPath || !*lpszPath || !LoadFile(lpszPath))
        Load(nResourceId, TRUE);
    return TRUE;
}

// The palette and the bitmap may go to different contexts, such as a window's and a memory
// context. NULL means that no bitmap was selected, but the palette may have been, so Deselect is
// still due. There is room for one selection: a second call before Deselect would overwrite the
// objects to be restored.
CBitmap* CPaletteBitmap::SelectInto(CDC* pPaletteDC, CDC* pBitmapDC)
{
    // Only a palette device, such as a 256-colour screen, needs this; elsewhere the palette step
    // is left out.
    if (pPaletteDC && m_palette.GetSafeHandle() && (pPaletteDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
        m_pPrevPalette = pPaletteDC->SelectPalette(&m_palette, FALSE);
        pPaletteDC->RealizePalette();
        m_pPaletteDC = pPaletteDC;
    }
    if (!pBitmapDC || !m_pBitmap)
        return NULL;
    m_pPrevBitmap = pBitmapDC->SelectObject(m_pBitmap);
    m_pBitmapDC = pBitmapDC;
    return m_pPrevBitmap;
}

// Each half checks its own pair of pointers and clears it, so the call is harmless after a partial
// SelectInto or a second time.
void CPaletteBitmap::Deselect()
{
    if (m_pBitmapDC && m_pPrevBitmap) {
        m_pBitmapDC->SelectObject(m_pPrevBitmap);
        m_pBitmapDC = NULL;
        m_pPrevBitmap = NULL;
    }
    if (m_pPaletteDC && m_pPrevPalette) {
        m_pPaletteDC->SelectPalette(m_pPrevPalette, FALSE);
        m_pPaletteDC = NULL;
        m_pPrevPalette = NULL;
    }
}

BOOL CPaletteBitmap::ScaleTo(WORD nWidth, WORD nHeight)
{
    return ScaleBitmap(m_pBitmap, &m_palette, nWidth, nHeight);
}

BOOL LoadDibWithPalette(UINT nResourceId, CBitmap* pBitmap, CPalette* pPalette)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nResourceId);
    HINSTANCE hResource = AfxFindResourceHandle(lpszName, (LPCSTR)RT_BITMAP);
    // A DIB section keeps the resource's own colour format and table, which the steps below read;
    // a device-dependent bitmap would have lost them.
    HBITMAP hBitmap = (HBITMAP)LoadImageA(hResource, lpszName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!hBitmap)
        return FALSE;
    // From here on pBitmap owns the handle, so the later failures return without deleting it and
    // leave that to the caller.
    if (!pBitmap->Attach(hBitmap)) {
        DeleteObject(hBitmap);
        return FALSE;
    }

    DIBSECTION section;
    memset(&section, 0, sizeof(section));
    GetObjectA(hBitmap, sizeof(section), &section);
    UINT nColors = section.dsBmih.biClrUsed;
    // A count of 0 stands for the full table: 16 colours at 4 bits, 256 at 8. From 16 bits up
    // there is no full table, and 0x10000 just forces the halftone branch.
    if (nColors == 0)
        nColors = section.dsBmih.biBitCount < 16 ? 1u << section.dsBmih.biBitCount : 0x10000;

    if (nColors > 256) {
        HDC hScreen = GetDC(NULL);
        HPALETTE hHalftone = hScreen ? CreateHalftonePalette(hScreen) : NULL;
        if (hScreen)
            ReleaseDC(NULL, hScreen);
        return hHalftone && pPalette->Attach(hHalftone);
    }
    RGBQUAD table[256];
    HDC hMemory = CreateCompatibleDC(NULL);
    // GetDIBColorTable reads the table of the DIB section selected in the context. The bitmap is
    // taken out again before the context goes, so that it is free for later selection.
    HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
    UINT nRead = GetDIBColorTable(hMemory, 0, nColors, table);
    SelectObject(hMemory, hOld);
    DeleteDC(hMemory);
    // Entries that could not be read become black instead of stack contents.
    if (nRead < nColors)
        memset(table + nRead, 0, (nColors - nRead) * sizeof(RGBQUAD));

    // LOGPALETTE already contains one entry, so this is one entry more than needed.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + nColors * sizeof(PALETTEENTRY));
    LOGPALETTE* pLog = (LOGPALETTE*)storage.data();
    pLog->palVersion = 0x300;
    pLog->palNumEntries = (WORD)nColors;
    for (UINT i = 0; i < nColors; ++i) {
        pLog->palPalEntry[i].peRed = table[i].rgbRed;
        pLog->palPalEntry[i].peGreen = table[i].rgbGreen;
        pLog->palPalEntry[i].peBlue = table[i].rgbBlue;
        pLog->palPalEntry[i].peFlags = 0;
    }
    return pPalette->CreatePalette(pLog);
}

namespace {

// One element of a weight table: its share of the current pixel on the
// other side, and, when it straddles a boundary, its share of the next.
// Positions are whole numbers, so straddling and closing are exact.
struct Weight {
    float first;
    // Meaningful only when straddles is set; Shrink and Enlarge do not read it otherwise.
    float second;
    bool straddles;  // part of it lies in the next pixel of the other side
    bool closes;     // the current pixel of the other side is complete
};

// n elements of m units each against pixels of n units on the other side;
// normalised shares are of the other side's pixel (divisor n), else of
// this element (divisor m).
std::vector<Weight> BuildWeights(int n, int m, bool normalised)
{
    // Needs m <= n, so that an element touches two pixels at most. With n = 3, m = 2, normalised,
    // the first shares are 2/3, 1/3 and 2/3 and the middle element's second share is 1/3: each of
    // the two pixels receives 1 in total. Not normalised, the shares are 1, then 1/2 and 1/2, then
    // 1.
    std::vector<Weight> table(n);
    float divisor = (float)(normalised ? n : m);
    int position = 0;
    for (int i = 0; i < n; ++i) {
        int end = position + m;
        Weight& w = table[i];
        if (end > n) {
            w.first = (float)(n - position) / divisor;
            w.second = (float)(end - n) / divisor;
            w.straddles = w.closes = true;
            position = end - n;
        } else {
            w.first = normalised ? (float)m / (float)n : 1.0f;
            w.straddles = false;
            w.closes = end == n;
            w.second = w.closes ? -1.0f : 0.0f;
            position = w.closes ? 0 : end;
        }
    }
    return table;
}

// The 24-bit working image: rows of blue, green, red padded to 4 bytes.
struct Image24 {
    int width;
    int height;
    int stride;
    std::vector<BYTE> bits;

    // The stride rounds up to a multiple of 4, as DIB rows require: a width of 5 gives 15 bytes,
    // padded to 16. bits uses stride, so stride must stay declared before it.
    Image24(int w, int h) : width(w), height(h), stride((3 * w + 3) & ~3), bits((size_t)stride * h) {}
    const BYTE* Pixel(int x, int y) const { return &bits[(size_t)y * stride + 3 * x]; }
    BYTE* Pixel(int x, int y) { return &bits[(size_t)y * stride + 3 * x]; }

    void Describe(BITMAPINFO* pInfo) const
    {
        memset(pInfo, 0, sizeof(*pInfo));
        pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        pInfo->bmiHeader.biWidth = width;
        // A negative height makes GDI store the top row first, which is the order Pixel assumes.
        pInfo->bmiHeader.biHeight = -height;  // rows from the top
        pInfo->bmiHeader.biPlanes = 1;
        pInfo->bmiHeader.biBitCount = 24;
        pInfo->bmiHeader.biCompression = BI_RGB;
    }
};

// Rounding may push a sum just past 255, and converting an out-of-range float to BYTE is
// undefined, hence the limits. Fractions are cut: 127.9 gives 127.
BYTE ToChannel(float value)
{
    if (value >= 255.0f)
        return 255;
    return value <= 0.0f ? 0 : (BYTE)value;
}

void AddPixel(std::vector<float>& row, int x, const BYTE* pixel, float weight)
{
    for (int c = 0; c < 3; ++c)
        row[3 * x + c] += pixel[c] * weight;
}

// Spreads each source pixel over up to four target pixels. Two rows of sums are enough, since a
// source row reaches at most into the target row after the current one.
void Shrink(const Image24& src, Image24& dst)
{
    std::vector<Weight> columns = BuildWeights(src.width, dst.width, true);
    std::vector<Weight> rows = BuildWeights(src.height, dst.height, true);
    std::vector<float> current(3 * dst.width), next(3 * dst.width);
    int ty = 0;
    for (int sy = 0; sy < src.height && ty < dst.height; ++sy) {
        const Weight& wy = rows[sy];
        int tx = 0;
        for (int sx = 0; sx < src.width && tx < dst.width; ++sx) {
            const Weight& wx = columns[sx];
            const BYTE* pixel = src.Pixel(sx, sy);
            // Keeps the second share inside the row of sums.
            bool right = wx.straddles && tx + 1 < dst.width;
            AddPixel(current, tx, pixel, wx.first * wy.first);
            if (right)
                AddPixel(current, tx + 1, pixel, wx.second * wy.first);
            if (wy.straddles) {
                AddPixel(next, tx, pixel, wx.first * wy.second);
                if (right)
                    AddPixel(next, tx + 1, pixel, wx.second * wy.second);
            }
            if (wx.closes)
                ++tx;
        }
        if (wy.closes) {
            for (int x = 0; x < dst.width; ++x) {
                BYTE* out = dst.Pixel(x, ty);
                for (int c = 0; c < 3; ++c)
                    out[c] = ToChannel(current[3 * x + c]);
            }
            // What spilled over the boundary is already part of the next target row, so it becomes
            // the current sums; the other buffer must start again from zero.
            current.swap(next);
            std::fill(next.begin(), next.end(), 0.0f);
            ++ty;
        }
    }
}

// Works the other way round from Shrink: each target pixel gathers from up to four source pixels,
// with shares that add up to 1. Widening a row of 0 and 100 to three pixels gives 0, 50, 100.
void Enlarge(const Image24& src, Image24& dst)
{
    std::vector<Weight> columns = BuildWeights(dst.width, src.width, false);
    std::vector<Weight> rows = BuildWeights(dst.height, src.height, false);
    int sy = 0;
    for (int ty = 0; ty < dst.height && sy < src.height; ++ty) {
        const Weight& wy = rows[ty];
        bool below = wy.straddles && sy + 1 < src.height;
        int sx = 0;
        for (int tx = 0; tx < dst.width && sx < src.width; ++tx) {
            const Weight& wx = columns[tx];
            bool right = wx.straddles && sx + 1 < src.width;
            float sum[3] = {};
            for (int c = 0; c < 3; ++c) {
                sum[c] = src.Pixel(sx, sy)[c] * wx.first * wy.first;
                if (right)
                    sum[c] += src.Pixel(sx + 1, sy)[c] * wx.second * wy.first;
                if (below)
                    sum[c] += src.Pixel(sx, sy + 1)[c] * wx.first * wy.second;
                if (right && below)
                    sum[c] += src.Pixel(sx + 1, sy + 1)[c] * wx.second * wy.second;
            }
            BYTE* out = dst.Pixel(tx, ty);
            for (int c = 0; c < 3; ++c)
                out[c] = ToChannel(sum[c]);
            // The source position moves on only after the target pixel that finishes it, so a
            // straddling pixel still reads the old column as its first.
            if (wx.closes)
                ++sx;
        }
        if (wy.closes)
            ++sy;
    }
}

}  // namespace

BOOL ScaleBitmap(CBitmap* pBitmap, CPalette* pPalette, int nWidth, int nHeight)
{
    BITMAP info;
    if (!pBitmap || !pBitmap->GetSafeHandle() || !pBitmap->GetBitmap(&info))
        return FALSE;
    int w = info.bmWidth, h = info.bmHeight;
    if (nWidth <= 0 || nHeight <= 0 || w <= 0 || h <= 0)
        return FALSE;
    // One call either shrinks or enlarges: 100x50 to 50x80 is refused, because a weight table
    // needs its finer side first on both axes. One unchanged dimension is fine.
    if ((w > nWidth && h < nHeight) || (w < nWidth && h > nHeight))
        return FALSE;

    HDC hScreen = GetDC(NULL);
    if (!hScreen)
        return FALSE;
    HPALETTE hOldPalette = NULL;
    if (pPalette && pPalette->GetSafeHandle()) {
        // GDI converts pixels through the palette selected in the context, so it has to be in
        // place before the bits are read and written.
        hOldPalette = SelectPalette(hScreen, (HPALETTE)pPalette->GetSafeHandle(), FALSE);
        RealizePalette(hScreen);
    }

    BOOL bDone = FALSE;
    Image24 source(w, h);
    Image24 target(nWidth, nHeight);
    BITMAPINFO sourceInfo, targetInfo;
    source.Describe(&sourceInfo);
    target.Describe(&targetInfo);
    if (GetDIBits(hScreen, (HBITMAP)pBitmap->GetSafeHandle(), 0, h, source.bits.data(), &sourceInfo,
                  DIB_RGB_COLORS) == h) {
        // An unchanged size also comes here; all weights are then 1 and the pixels are copied.
        if (w >= nWidth && h >= nHeight)
            Shrink(source, target);
        else
            Enlarge(source, target);
        HBITMAP hScaled = CreateCompatibleBitmap(hScreen, nWidth, nHeight);
        if (hScaled && SetDIBits(hScreen, hScaled, 0, nHeight, target.bits.data(), &targetInfo, DIB_RGB_COLORS)) {
            // The old bitmap goes only once the new one is filled, so a failure leaves the
            // caller's image intact. Pointers to the CBitmap stay valid, but an HBITMAP taken from
            // it earlier does not.
            pBitmap->DeleteObject();
            pBitmap->Attach(hScaled);
            bDone = TRUE;
        } else if (hScaled) {
            DeleteObject(hScaled);
        }
    }

    // The palette must be out of the screen's context before that is released, or its owner could
    // not delete it.
    if (hOldPalette)
        SelectPalette(hScreen, hOldPalette, FALSE);
    ReleaseDC(NULL, hScreen);
    return bDone;
}
