// libFuzzer target of what Windows hands the adapter: frames into the
// send path with its local ARP and DHCP answers, and private OID requests
// of any length, in any order, after a link-up that gives the client its
// address. Each record is a kind byte, two length bytes, then the bytes;
// a request is copied into a buffer of exactly its length.
#include "OidLayer.h"
#include "NativeOs.h"
#include "RecordingUpper.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

class CCheckingHost : public kivra::IUifHost {
public:
    void IndicateReceive(const kivra::UifReceive* context, const kivra::u8* header,
                         const kivra::u8* data, kivra::u32 length) override
    {
        // Every byte indicated is read, so a short answer shows as an
        // overread under the address sanitizer.
        unsigned sum = 0;
        for (kivra::u32 i = 0; i < 14; i++)
            sum += header[i];
        for (kivra::u32 i = 0; i < length; i++)
            sum += data[i];
        m_sum += sum;
        kivra::u8 copy[64];
        kivra::u32 copied;
        kivra::UifTransferData(context, length / 2, copy, sizeof copy, &copied);
    }
    void SendComplete(kivra::UifPacket*, kivra::u32) override {}
    volatile unsigned m_sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kivra;
    static CNativeOs os;
    CRecordingUpper upper;
    CCfgChannel channel(os, upper);
    u32 osType = size ? (u32)(data[0] & 7) + 1 : 1u;
    CfgSettings settings = {osType, false};
    if (!channel.Start(settings))
        return 0;
    CDrainWriter writer(channel);
    channel.SetWriter(&writer);
    CCheckingHost host;
    KivraStats stats = {};
    CUifEmulation uif(os, channel, host, stats);
    COidLayer oid(os, channel, uif, stats);
    UifSettings u = {{2, 0, 0, 0, 0, 1}, osType, (size & 1) != 0};
    OidSettings o = {{2, 0, 0, 0, 0, 1}, osType, 1500, "ZJ Series Network"};
    if (uif.Start(u) && oid.Start(o)) {
        const u8 up[] = {0, 81, 105, 0, 0, 2, 4};
        std::vector<u8> report(up, up + sizeof up);
        report.resize(4 + 81, 0);
        report[4 + 36] = 0;
        report[4 + 37] = 4;
        report[4 + 38] = 10;
        report[4 + 41] = 5;
        channel.DispatchRx(report.data(), (u32)report.size());
        size_t at = 1;
        while (at + 3 <= size) {
            u8 kind = data[at];
            size_t length = ((size_t)data[at + 1] << 8 | data[at + 2]) % 2100;
            at += 3;
            if (length > size - at)
                length = size - at;
            std::vector<u8> bytes(data + at, data + at + length);
            at += length;
            if (kind & 1) {
                channel.SetOidSessionState((s32)((kind >> 1) & 3) - 1);
                u32 written = 0, needed = 0;
                oid.Query((kind & 2) ? OidPrivateStandard : OidPrivate, bytes.data(),
                          (u32)bytes.size(), &written, &needed);
                if (written > bytes.size())
                    __builtin_trap();
            } else {
                size_t split = bytes.empty() ? 0 : kind % bytes.size();
                UifPiece pieces[2] = {{bytes.data(), (u32)split},
                                      {bytes.data() + split, (u32)(bytes.size() - split)}};
                UifPacket packet = {pieces, 2, nullptr};
                // A queued frame is the work timer's until it completes:
                // the run ends there, and the stop completes it while the
                // frame still exists.
                if (uif.Send(&packet) == NdisStatusPending) {
                    oid.Stop();
                    uif.Stop();
                    channel.Stop();
                    return 0;
                }
            }
        }
    }
    oid.Stop();
    uif.Stop();
    channel.Stop();
    return 0;
}
