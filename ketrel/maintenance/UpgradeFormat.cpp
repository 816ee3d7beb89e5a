// Readers of upgrade files: every byte is checked against what is left.
#include "UpgradeFormat.h"

#include <cstdio>
#include <cstring>

namespace upgrade {

// R1_2_3_LK and R1_2_3_4LK both pass, since the third underscore may stand directly before the L;
// R1_2_3LK has only two and comes back empty.
std::string ReadRelease(const uint8_t* head, size_t size)
{
    if (size < kModelTagOffset + 4 || memcmp(head + kModelTagOffset, "AK7R", 4) != 0)
        return std::string();
    size_t at = kReleaseOffset;
    if (at >= size || head[at] != 'R')
        return std::string();
    std::string release = "R";
    int underscores = 0;
    bool afterMark = true;  // directly after "R" or an underscore
    for (++at;; ++at) {
        if (at >= size)
            return std::string();
        uint8_t c = head[at];
        if (c >= '0' && c <= '9') {
            afterMark = false;
        } else if (c == '_') {
            // Refuses an underscore with no digit before it, as in R_1 or R1__2, and a fourth one.
            if (afterMark || ++underscores > 3)
                return std::string();
            afterMark = true;
        } else {
            break;
        }
        release += (char)c;
    }
    // The loop breaks only after its bounds check, so only the byte after at needs another.
    if (head[at] != 'L' || underscores != 3 || at + 1 >= size || head[at + 1] != 'K')
        return std::string();
    release += "LK";
    return release.size() <= kMaxRelease ? release : std::string();
}

std::string ReadPrlId(const uint8_t* head, size_t size)
{
    if (size < 4)
        return std::string();
    // High byte first: 01 02 at offsets 2 and 3 give 258. The largest id, 65535, fits text with
    // its ending zero.
    unsigned id = (unsigned)head[2] * 256 + head[3];
    if (id == 0)
        return std::string();
    char text[8];
    snprintf(text, sizeof text, "%u", id);
    return text;
}

void BuildBlock(uint8_t block[kBlockBytes], uint32_t number, const uint8_t* data, size_t count)
{
    if (count > kBlockData)
        count = kBlockData;
    // Clearing first leaves zeros after a short piece of data and in the last two bytes, 1027 and
    // 1028.
    memset(block, 0, kBlockBytes);
    block[0] = 0x02;
    block[1] = (uint8_t)number;
    block[2] = (uint8_t)~block[1];
    if (count)
        memcpy(block + 3, data, count);
}

void BuildEndBlock(uint8_t block[kBlockBytes])
{
    memset(block, 0, kBlockBytes);
    block[0] = 0x04;
}

}  // namespace upgrade
