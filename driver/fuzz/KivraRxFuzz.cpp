// libFuzzer target of the control channel's receive dispatch: the input is
// a run of transfers (two length bytes, then the bytes), fed in that order
// to one channel, so that reports, credit, pings and data meet in any order
// and any shape. Between transfers a packet is offered for sending.
#include "CfgChannel.h"
#include "NativeOs.h"
#include "RecordingUpper.h"

#include <cstddef>
#include <cstdint>

namespace {

class CDrainWriter : public kivra::IUsbWriter {
public:
    explicit CDrainWriter(kivra::CCfgChannel& channel) : m_channel(channel) {}
    void StartWrite() override
    {
        while (kivra::CfgBuffer* buffer = m_channel.TakeTx())
            m_channel.RunTxHandler(buffer);
    }

private:
    kivra::CCfgChannel& m_channel;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CNativeOs os;
    CRecordingUpper upper;
    kivra::CCfgChannel channel(os, upper);
    kivra::CfgSettings settings = {size ? (kivra::u32)(data[0] & 7) + 1 : 1u, (size & 1) != 0};
    if (!channel.Start(settings))
        return 0;
    CDrainWriter writer(channel);
    channel.SetWriter(&writer);
    const uint8_t packet[28] = {0x45, 0, 0, 28, 0, 0, 0, 0, 64, 17};
    size_t at = 1;
    while (at + 2 <= size) {
        size_t length = ((size_t)data[at] << 8 | data[at + 1]) % 2049;
        at += 2;
        if (length > size - at)
            length = size - at;
        channel.DispatchRx(data + at, (kivra::u32)length);
        at += length;
        channel.SendData(packet, sizeof packet);
    }
    channel.Stop();
    return 0;
}
