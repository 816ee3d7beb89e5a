// libFuzzer target of the PPP client's receive side: the peer's frames,
// built with a good FCS so that they reach the LCP, PAP, CHAP and IPCP
// parsers and the header decompressor, mixed with raw bytes for the
// receiver itself. The first byte picks how far the link is negotiated.
#include "PppTestPeer.h"

using namespace kivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PppFixture f;
    switch (data[0] & 3) {
    case 0:
        f.SendIp(PppFixture::SomeIp());
        break;
    case 1:
        f.OpenLcp(PeerChap);
        break;
    case 2:
        f.OpenLcp(PeerPap);
        break;
    case 3:
        f.OpenLcp(PeerNoAuth);
        f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
        break;
    }
    static const uint16_t protocols[] = {0xC021, 0xC023, 0xC223, 0x8021, 0x002D, 0x002F, 0x0021, 0x8057};
    size_t at = 1;
    while (at + 2 <= size) {
        uint8_t kind = data[at];
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        Bytes chunk(data + at, data + at + length);
        at += length;
        if (kind == 0xFF) {
            f.Ticks(length);
        } else if (kind & 0x80) {
            f.Feed(ModemMessage(99, 0, chunk));
        } else {
            f.FromPeer(protocols[kind & 7], chunk);
        }
        f.Sent();
        if (f.history.size() > 64)
            f.history.clear();
    }
    f.SendIp(PppFixture::SomeIp());
    return 0;
}
