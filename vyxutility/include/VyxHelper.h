// CVyxHelper: resamples a bitmap in place by area averaging, so that a skin
// strip drawn for one size fits a control of another. The skinned controls
// scale their strips with it once, at their first paint.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

#include <vector>

class VYXUTILITY_API CVyxHelper {
public:
    CVyxHelper() = default;
    CVyxHelper(const CVyxHelper&) = default;
    CVyxHelper& operator=(const CVyxHelper&) = default;
    virtual ~CVyxHelper();

    // Gives the CBitmap a new screen-compatible bitmap of the new size;
    // nothing when the size is within 2 pixels across and 1 down already.
    void ScaleBitmap(CBitmap* pBitmap, int nWidth, int nHeight);

protected:
    // Pixels of a bottom-up 24-bit device-independent bitmap, rows padded
    // to four bytes, as GetDIBits and SetDIBits take them.
    struct Pixels {
        int nWidth = 0;
        int nHeight = 0;
        std::vector<BYTE> bytes;
        int Stride() const { return (3 * nWidth + 3) & ~3; }
    };

    // The two steps of ScaleBitmap: to a size no larger either way, and to
    // one larger at least one way. Both take the same rule (ResampleData),
    // so a strip comes out alike whichever way it was drawn.
    static void ShrinkData(const Pixels& source, Pixels& target);
    static void EnlargeData(const Pixels& source, Pixels& target);

private:
    // Every target pixel is the mean of the source pixels its area covers,
    // each weighted by the part of it that is covered; the means are exact
    // fractions, truncated to a byte. Growing and shrinking alike.
    static void ResampleData(const Pixels& source, Pixels& target);
};
