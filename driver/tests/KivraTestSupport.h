// Helpers of the driver's native tests: a writer that takes the transmit
// queue as USB would and keeps each transfer, and builders of the modem's
// messages, written here apart from the driver's own framing.
#pragma once

#include "CfgChannel.h"
#include "NativeOs.h"
#include "RecordingUpper.h"

#include <cstdint>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// A message as the modem frames it: length word with flags, id, sub-code,
// optionally two extra bytes, then the payload.
inline Bytes ModemMessage(int id, int subCode, const Bytes& payload, int flags = 0,
                          bool extra = false, int declaredLength = -1)
{
    int length = declaredLength < 0 ? (int)payload.size() : declaredLength;
    Bytes wire = {(unsigned char)(((length >> 8) & 0x07) | (flags >> 8)), (unsigned char)length,
                  (unsigned char)(id | (extra ? 0x80 : 0)), (unsigned char)subCode};
    if (extra) {
        wire.push_back(0xEE);
        wire.push_back(0xEE);
    }
    wire.insert(wire.end(), payload.begin(), payload.end());
    return wire;
}

inline void PutAddress(Bytes& payload, size_t at, uint32_t address)
{
    if (!address)
        return;
    payload[at] = 4;
    for (int i = 0; i < 4; i++)
        payload[at + 1 + i] = (unsigned char)(address >> (24 - 8 * i));
}

// A link-state report (105 or 120) with the fields at the offsets each uses.
inline Bytes LinkReportPayload(int id, int state, int service, int status, uint32_t a1 = 0,
                               uint32_t a2 = 0, uint32_t a3 = 0)
{
    bool is120 = id == 120;
    Bytes payload(is120 ? 96 : 81, 0);
    payload[is120 ? 2 : 1] = (unsigned char)state;
    payload[is120 ? 3 : 2] = (unsigned char)service;
    payload[is120 ? 37 : 36] = (unsigned char)status;
    PutAddress(payload, is120 ? 38 : 37, a1);
    PutAddress(payload, is120 ? 74 : 59, a2);
    PutAddress(payload, is120 ? 91 : 76, a3);
    return payload;
}

inline uint32_t Ip(int a, int b, int c, int d)
{
    return ((uint32_t)a << 24) | ((uint32_t)b << 16) | ((uint32_t)c << 8) | (uint32_t)d;
}

// Takes every queued message at once and keeps its transfer.
class CRecordingWriter : public kivra::IUsbWriter {
public:
    explicit CRecordingWriter(kivra::CCfgChannel& channel) : m_channel(channel) {}
    void StartWrite() override
    {
        while (kivra::CfgBuffer* buffer = m_channel.TakeTx()) {
            kivra::u32 length = kivra::UsbWriteLength(buffer->desc.payloadLength);
            transfers.emplace_back(buffer->wire, buffer->wire + length);
            m_channel.RunTxHandler(buffer);
        }
    }
    std::vector<Bytes> transfers;

private:
    kivra::CCfgChannel& m_channel;
};

// A started channel with its recorders.
struct ChannelFixture {
    CNativeOs os;
    CRecordingUpper upper;
    kivra::CCfgChannel channel{os, upper};
    CRecordingWriter writer{channel};

    explicit ChannelFixture(kivra::u32 osType = 5, bool testGateway = false)
    {
        kivra::CfgSettings settings = {osType, testGateway};
        channel.Start(settings);
        channel.SetWriter(&writer);
    }
    ~ChannelFixture() { channel.Stop(); }
    void Feed(const Bytes& transfer) { channel.DispatchRx(transfer.data(), (kivra::u32)transfer.size()); }
};
