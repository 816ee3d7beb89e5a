// CVyxHelper: area resampling of skin strips. The overlaps are counted in
// integer units in which a source pixel is (new size) long and a target
// pixel (old size), so every weight is an exact fraction and a flat area
// keeps its colour exactly, whatever the two sizes.
#include "VyxHelper.h"

#include <algorithm>
#include <cstdint>

namespace {

// The source pixels under one target pixel, along one direction: the first
// of them and how many units of each the target pixel covers.
struct Span {
    int nFirst = 0;
    std::vector<uint32_t> overlaps;
};

std::vector<Span> Overlaps(int nOld, int nNew)
{
    std::vector<Span> spans(nNew);
    for (int t = 0; t < nNew; t++) {
        int64_t begin = (int64_t)t * nOld, end = begin + nOld;
        Span& span = spans[t];
        span.nFirst = (int)(begin / nNew);
        for (int64_t s = span.nFirst; s * nNew < end; s++) {
            int64_t sourceBegin = s * nNew, sourceEnd = sourceBegin + nNew;
            span.overlaps.push_back((uint32_t)(std::min(end, sourceEnd) - std::max(begin, sourceBegin)));
        }
    }
    return spans;
}

BITMAPINFOHEADER DibHeader(int nWidth, int nHeight)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = nWidth;
    header.biHeight = nHeight;  // positive: bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

}  // namespace

CVyxHelper::~CVyxHelper() = default;

void CVyxHelper::ResampleData(const Pixels& source, Pixels& target)
{
    std::vector<Span> across = Overlaps(source.nWidth, target.nWidth);
    std::vector<Span> down = Overlaps(source.nHeight, target.nHeight);
    target.bytes.assign((size_t)target.Stride() * target.nHeight, 0);

    // Across first, into sums of (value x units) per source row.
    std::vector<uint64_t> rows((size_t)source.nHeight * target.nWidth * 3);
    for (int y = 0; y < source.nHeight; y++) {
        const BYTE* line = &source.bytes[(size_t)y * source.Stride()];
        for (int x = 0; x < target.nWidth; x++) {
            const Span& span = across[x];
            for (int c = 0; c < 3; c++) {
                uint64_t sum = 0;
                for (size_t i = 0; i < span.overlaps.size(); i++)
                    sum += (uint64_t)line[(span.nFirst + i) * 3 + c] * span.overlaps[i];
                rows[((size_t)y * target.nWidth + x) * 3 + c] = sum;
            }
        }
    }
    // Then down; the total weight of a target pixel is old width x old height.
    uint64_t total = (uint64_t)source.nWidth * source.nHeight;
    for (int y = 0; y < target.nHeight; y++) {
        const Span& span = down[y];
        BYTE* line = &target.bytes[(size_t)y * target.Stride()];
        for (int x = 0; x < target.nWidth; x++) {
            for (int c = 0; c < 3; c++) {
                uint64_t sum = 0;
                for (size_t i = 0; i < span.overlaps.size(); i++)
                    sum += rows[(((size_t)span.nFirst + i) * target.nWidth + x) * 3 + c] * span.overlaps[i];
                line[x * 3 + c] = (BYTE)(sum / total);
            }
        }
    }
}

void CVyxHelper::ShrinkData(const Pixels& source, Pixels& target)
{
    ResampleData(source, target);
}

void CVyxHelper::EnlargeData(const Pixels& source, Pixels& target)
{
    ResampleData(source, target);
}

void CVyxHelper::ScaleBitmap(CBitmap* pBitmap, int nWidth, int nHeight)
{
    BITMAP info;
    if (pBitmap == NULL || pBitmap->GetSafeHandle() == NULL || !pBitmap->GetBitmap(&info))
        return;
    if (nWidth <= 0 || nHeight <= 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    if (abs(info.bmWidth - nWidth) < 3 && abs(info.bmHeight - nHeight) < 2)
        return;

    HDC hScreen = ::GetDC(NULL);
    Pixels source, target;
    source.nWidth = info.bmWidth;
    source.nHeight = info.bmHeight;
    source.bytes.resize((size_t)source.Stride() * source.nHeight);
    BITMAPINFOHEADER header = DibHeader(source.nWidth, source.nHeight);
    if (::GetDIBits(hScreen, (HBITMAP)pBitmap->GetSafeHandle(), 0, source.nHeight, source.bytes.data(),
                    (BITMAPINFO*)&header, DIB_RGB_COLORS) == source.nHeight) {
        target.nWidth = nWidth;
        target.nHeight = nHeight;
        if (nWidth <= source.nWidth && nHeight <= source.nHeight)
            ShrinkData(source, target);
        else
            EnlargeData(source, target);
        HBITMAP hScaled = ::CreateCompatibleBitmap(hScreen, nWidth, nHeight);
        header = DibHeader(nWidth, nHeight);
        if (hScaled != NULL && ::SetDIBits(hScreen, hScaled, 0, nHeight, target.bytes.data(),
                                           (BITMAPINFO*)&header, DIB_RGB_COLORS) == nHeight) {
            pBitmap->DeleteObject();
            pBitmap->Attach(hScaled);
        } else if (hScaled != NULL) {
            ::DeleteObject(hScaled);
        }
    }
    ::ReleaseDC(NULL, hScreen);
}
