// Signal and card type mappings.
#include "CfgSignal.h"

namespace kivra {

s32 CfgSignalDbm(s32 level)
{
    struct Step {
        s32 below;
        s32 dbm;
    };
    static const Step steps[] = {{1, -101}, {8, -82}, {17, -72}, {23, -68}, {32, -58}};
    for (const Step& step : steps) {
        if (level < step.below)
            return step.dbm;
    }
    return -57;
}

void CfgCardTypeFromChar(u8 c, u32& type)
{
    if (c >= 0x20 && c <= 0x22)
        type = c - 0x20u;
}

} // namespace kivra
