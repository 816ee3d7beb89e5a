// SMS calls. The store record arrives without its size word filled (the
// program leaves it unset), so only its length is checked.
#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

const size_t kStatusSize = 16;

}  // namespace

uint32_t GetSmsStatus(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kStatusSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string record(kStatusSize, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(&record[0]);
    vyxwire::PutLE32(p, (uint32_t)kStatusSize);
    vyxwire::PutLE32(p + 4, c.device.Sms().Waiting());
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t RetrieveSms(CallContext& c, const FunctionRow&)
{
    std::string record, data;
    if (!c.device.Sms().TakeOldest(&record, &data))
        return VYX_RC_FAILED;
    c.Out(record);
    c.Out(data);
    return VYX_RC_OK;
}

uint32_t StoreSms(CallContext& c, const FunctionRow&)
{
    if (c.Bytes(0).size() != kStoreRecordSize || c.Bytes(1).size() > kSmsUserDataMax)
        return VYX_RC_BAD_ARGUMENT;
    return c.device.Sms().Store(c.Bytes(0), c.Bytes(1)) ? VYX_RC_OK : VYX_RC_FAILED;
}

uint32_t SendSms(CallContext& c, const FunctionRow&)
{
    c.device.Sms().Send();
    return VYX_RC_OK;
}

}  // namespace zjmodem
