// Writing the preferred roaming list. A locked list is written only inside
// a programming session opened with the service programming code; the
// length travels beside the bytes, and the two must agree.
#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"

namespace zjmodem {

uint32_t SetPrl(CallContext& c, const FunctionRow&)
{
    const std::string& list = c.Bytes(1);
    if (c.Num(0) > 1 || c.Num(2) != list.size() || list.size() < 4)
        return VYX_RC_BAD_ARGUMENT;
    if (c.State().Num("prl.locked") && !c.device.IsProgramming())
        return VYX_RC_FAILED;
    c.State().SetText("prl.data", list);
    c.State().SetNum("prl.version", (uint8_t)list[2] * 256u + (uint8_t)list[3]);
    return VYX_RC_OK;
}

}  // namespace zjmodem
