// A bitmap of the skinned windows together with the palette built from its
// colour table, so that it draws right on palette displays, and a smoothing
// scaler that fits it to a window. Bitmaps come from the program's
// resources or from image files.
#pragma once

#include <afxwin.h>

class CPaletteBitmap {
public:
    CPaletteBitmap();
    virtual ~CPaletteBitmap();

    // Without palette a device-dependent bitmap; with it LoadDibWithPalette.
    BOOL Load(UINT nResourceId, BOOL bWithPalette);
    // A device-independent section from the file; no palette is built.
    BOOL LoadFile(LPCSTR lpszPath);
    // The file when one is named and loads, else the resource; TRUE always.
    BOOL LoadFileOrResource(LPCSTR lpszPath, UINT nResourceId);

    // Realises the palette in pPaletteDC (palette devices only) and selects
    // the bitmap into pBitmapDC; answers the bitmap it replaced there.
    CBitmap* SelectInto(CDC* pPaletteDC, CDC* pBitmapDC);
    // Puts back what SelectInto replaced.
    void Deselect();

    CBitmap* GetBitmap() const { return m_pBitmap; }
    // Replaces the bitmap by a copy scaled to the size (ScaleBitmap).
    BOOL ScaleTo(WORD nWidth, WORD nHeight);
    // The name the skinned windows use for ScaleTo.
    BOOL ConvertForDevice(WORD nWidth, WORD nHeight) { return ScaleTo(nWidth, nHeight); }

private:
    CPaletteBitmap(const CPaletteBitmap&) = delete;
    CPaletteBitmap& operator=(const CPaletteBitmap&) = delete;

    void DeleteBitmap();

    CBitmap* m_pBitmap;
    CPalette m_palette;
    CBitmap* m_pPrevBitmap;
    CPalette* m_pPrevPalette;
    CDC* m_pPaletteDC;
    CDC* m_pBitmapDC;
};

// Loads a bitmap resource as a section and builds its palette: from the
// colour table for up to 256 colours, else the screen's halftone palette.
BOOL LoadDibWithPalette(UINT nResourceId, CBitmap* pBitmap, CPalette* pPalette);

// Box-filter resampling to nWidth by nHeight: each target pixel is the mean
// of the source pixels under it, weighted by the share they cover. Refuses
// (and leaves the bitmap) when one side grows while the other shrinks, or
// for an empty target. The palette, when it has one, is realised while the
// pixels are read.
BOOL ScaleBitmap(CBitmap* pBitmap, CPalette* pPalette, int nWidth, int nHeight);
