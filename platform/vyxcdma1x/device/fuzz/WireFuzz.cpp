// Fuzz target: bytes from a peer, cut into frames, decoded, and the calls and
// control commands among them run against a fresh modem, whose scheduled
// work then runs too. Nothing a peer sends may crash the modem.
#include <cstddef>
#include <cstdint>

#include "Device.h"
#include "FrameReader.h"
#include "WireMessage.h"

namespace {

class CNullSink : public zjmodem::INotificationSink {
public:
    void Deliver(zjmodem::SessionId, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNullSink sink;
    zjmodem::CDevice device(sink, 0);
    device.AddSession(1);
    uint64_t now = 0;
    vyxwire::CFrameReader reader([&](const vyxwire::Frame& frame) {
        now += 50;
        vyxwire::CallRequest call;
        vyxwire::CallReply reply;
        vyxwire::ControlRequest control;
        vyxwire::ControlReply controlReply;
        std::string record;
        if (vyxwire::Decode(frame, &call))
            device.Call(1, call, now);
        else if (vyxwire::Decode(frame, &control))
            device.Control(control.args, now);
        vyxwire::Decode(frame, &reply);
        vyxwire::Decode(frame, &controlReply);
        vyxwire::DecodeNotify(frame, &record);
    });
    // The first byte picks how the rest arrives: whole, or in small pieces.
    size_t piece = size ? (size_t)(data[0] % 7) + 1 : 1;
    for (size_t at = size ? 1 : 0; at < size; at += piece) {
        size_t n = size - at < piece ? size - at : piece;
        if (!reader.Feed(data + at, n))
            break;
    }
    device.Advance(now + 120000);
    return 0;
}
