// Figures for the PPP client's framing: escaping a 1500-byte packet into a
// frame and reading it back, for random bytes and for bytes that all need
// escaping, beside a table-driven FCS-16 pass and a memcpy over the same
// 1500 bytes in the same run. Prints nanoseconds per packet and each as a
// multiple of the FCS pass.
#include "PppFrame.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using namespace kivra;

namespace {

struct Sink : IPppFrameSink {
    unsigned long frames = 0;
    void OnFrame(u16, const u8*, u32) override { frames++; }
};

template <typename F>
double NsPerCall(F f, int rounds)
{
    for (int i = 0; i < rounds / 10; i++)
        f();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; i++)
        f();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

volatile u32 g_keep;

} // namespace

int main()
{
    const int rounds = 20000;
    std::mt19937 random(1144);
    std::vector<u8> randomPacket(1504), flagPacket(1504, 0x7E);
    for (u8& b : randomPacket)
        b = (u8)random();
    for (auto* p : {&randomPacket, &flagPacket}) {
        (*p)[0] = 0xFF;
        (*p)[1] = 0x03;
        (*p)[2] = 0x00;
        (*p)[3] = 0x21;
    }
    PppTxMap map;
    map.Reset();
    map.SetControl(0);
    std::vector<u8> frame(4000), copy(1504), rx(PppDefaultMru + PppRxSlack);

    double fcs = NsPerCall([&] { g_keep = PppFcs16(PppFcsInit, randomPacket.data() + 4, 1500); }, rounds);
    double memcpyNs = NsPerCall([&] {
        memcpy(copy.data(), randomPacket.data() + 4, 1500);
        g_keep = copy[777];
    }, rounds);
    printf("%-34s %9s %8s\n", "1500 bytes", "ns", "x FCS");
    printf("%-34s %9.0f %8.2f\n", "FCS-16, table-driven", fcs, 1.0);
    printf("%-34s %9.0f %8.2f\n", "memcpy", memcpyNs, memcpyNs / fcs);
    const char* names[] = {"random", "all 0x7E"};
    int i = 0;
    for (auto* p : {&randomPacket, &flagPacket}) {
        u32 length = 0;
        double encode = NsPerCall([&] {
            length = PppFrameEncode(p->data(), (u32)p->size(), map, false, frame.data(), (u32)frame.size());
            g_keep = length;
        }, rounds);
        CPppReceiver receiver;
        receiver.Attach(rx.data(), (u32)rx.size());
        receiver.SetAccm(0);
        Sink sink;
        double decode = NsPerCall([&] { receiver.Feed(frame.data(), length, sink); }, rounds);
        if (sink.frames == 0) {
            fprintf(stderr, "the receiver took no frame\n");
            return 1;
        }
        char label[64];
        snprintf(label, sizeof label, "framing, %s (%u on the line)", names[i], length);
        printf("%-34s %9.0f %8.2f\n", label, encode, encode / fcs);
        snprintf(label, sizeof label, "deframing, %s", names[i]);
        printf("%-34s %9.0f %8.2f\n", label, decode, decode / fcs);
        i++;
    }
    return 0;
}
