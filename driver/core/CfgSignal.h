// The modem's signal level and card type reports as the driver keeps them.
#pragma once

#include "KivraTypes.h"

namespace kivra {

// Message 117's level (big-endian signed) to dBm.
s32 CfgSignalDbm(s32 level);

// Message 121's first byte to a card type; any other character leaves
// `type` as it was.
void CfgCardTypeFromChar(u8 c, u32& type);

} // namespace kivra
