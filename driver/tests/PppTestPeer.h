// The far end of the driver's PPP client in the native tests and the
// fuzzer: the client runs inside a real control channel in data mode 1 on a
// clock the test turns; frames are built and read here with a framing of
// the tests' own (bitwise FCS, every control byte escaped).
#pragma once

#include "KivraTestSupport.h"

#include <atomic>
#include <cstdint>
#include <vector>

inline uint16_t BitwiseFcs(const Bytes& bytes)
{
    uint16_t fcs = 0xFFFF;
    for (unsigned char c : bytes) {
        fcs ^= c;
        for (int i = 0; i < 8; i++)
            fcs = (fcs & 1) ? (uint16_t)((fcs >> 1) ^ 0x8408) : (uint16_t)(fcs >> 1);
    }
    return fcs;
}

// Flag, content with its FCS, every byte below 0x20 and 0x7D, 0x7E escaped, flag.
inline Bytes HdlcFrame(const Bytes& content)
{
    Bytes body = content;
    uint16_t fcs = (uint16_t)~BitwiseFcs(content);
    body.push_back((unsigned char)fcs);
    body.push_back((unsigned char)(fcs >> 8));
    Bytes out = {0x7E};
    for (unsigned char c : body) {
        if (c < 0x20 || c == 0x7D || c == 0x7E) {
            out.push_back(0x7D);
            out.push_back(c ^ 0x20);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(0x7E);
    return out;
}

inline Bytes PeerFrame(uint16_t protocol, const Bytes& info)
{
    Bytes content = {0xFF, 0x03, (unsigned char)(protocol >> 8), (unsigned char)protocol};
    content.insert(content.end(), info.begin(), info.end());
    return HdlcFrame(content);
}

inline Bytes ControlPacket(int code, int id, const Bytes& data)
{
    size_t n = data.size() + 4;
    Bytes p = {(unsigned char)code, (unsigned char)id, (unsigned char)(n >> 8), (unsigned char)n};
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

// One frame the client sent, as read back.
struct SentFrame {
    uint16_t protocol = 0;
    Bytes info;
    bool withAddress = false;       // FF 03 present
    bool controlEscaped = true;     // no raw byte below 0x20 on the line
    bool fcsGood = false;
    int code() const { return info.empty() ? -1 : info[0]; }
    int id() const { return info.size() < 2 ? -1 : info[1]; }
    Bytes data() const { return info.size() < 4 ? Bytes() : Bytes(info.begin() + 4, info.end()); }
};

inline std::vector<SentFrame> ReadFrames(const Bytes& stream)
{
    std::vector<SentFrame> frames;
    Bytes content;
    bool escaped = false, rawControl = false;
    for (unsigned char c : stream) {
        if (c == 0x7E) {
            if (content.size() >= 4) {
                SentFrame f;
                f.fcsGood = BitwiseFcs(content) == 0xF0B8;
                Bytes body(content.begin(), content.end() - 2);
                size_t at = 0;
                if (body.size() >= 2 && body[0] == 0xFF && body[1] == 0x03) {
                    f.withAddress = true;
                    at = 2;
                }
                if (at < body.size() && (body[at] & 1)) {
                    f.protocol = body[at];
                    at += 1;
                } else if (at + 1 < body.size()) {
                    f.protocol = (uint16_t)(body[at] << 8 | body[at + 1]);
                    at += 2;
                }
                f.info.assign(body.begin() + at, body.end());
                f.controlEscaped = !rawControl;
                frames.push_back(f);
            }
            content.clear();
            escaped = rawControl = false;
            continue;
        }
        if (c < 0x20)
            rawControl = true;
        if (c == 0x7D) {
            escaped = true;
            continue;
        }
        content.push_back(escaped ? c ^ 0x20 : c);
        escaped = false;
    }
    return frames;
}

// A modem's clock that never runs: the test ticks the client itself.
class CManualClockOs : public CNativeOs {
public:
    void TimerSet(kivra::KivraTimer*, kivra::u32) override { armed++; }
    std::atomic<int> armed{0};
};

enum PeerAuth { PeerNoAuth, PeerPap, PeerChap };

struct PppFixture {
    CManualClockOs os;
    CRecordingUpper upper;
    kivra::CCfgChannel channel{os, upper};
    CRecordingWriter writer{channel};
    size_t readTransfers = 0;
    int peerId = 100;

    explicit PppFixture(kivra::u32 osType = 5)
    {
        kivra::CfgSettings settings = {osType, false, 0};
        channel.Start(settings);
        channel.StartPpp();
        channel.SetWriter(&writer);
        channel.SetLinkUpDataMode(1);
        Credit(100);
        Bytes report = LinkReportPayload(105, 2, 4, 0, Ip(10, 9, 9, 9), Ip(10, 9, 9, 1));
        Feed(ModemMessage(105, 0, report));
    }
    ~PppFixture() { channel.Stop(); }
    kivra::CPppClient& ppp() { return channel.Ppp(); }
    void Feed(const Bytes& transfer) { channel.DispatchRx(transfer.data(), (kivra::u32)transfer.size()); }
    // Credit for `ahead` more data messages than the channel has sent.
    void Credit(int ahead) { Feed(ModemMessage(100, (channel.NextSequence() + ahead - 1) & 0xFF, {0})); }
    void FromPeer(uint16_t protocol, const Bytes& info) { Feed(ModemMessage(99, 0, PeerFrame(protocol, info))); }
    void Control(uint16_t protocol, int code, int id, const Bytes& data)
    {
        FromPeer(protocol, ControlPacket(code, id, data));
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++)
            ppp().Tick();
    }
    // The data messages 35 written since the last call: sequence and payload.
    std::vector<std::pair<int, Bytes>> DataMessages()
    {
        std::vector<std::pair<int, Bytes>> out;
        for (; readTransfers < writer.transfers.size(); readTransfers++) {
            const Bytes& t = writer.transfers[readTransfers];
            if (t.size() < 4 || (t[2] & 0x7F) != 35)
                continue;
            size_t n = (size_t)((t[0] & 7) << 8 | t[1]);
            out.push_back({t[3], Bytes(t.begin() + 4, t.begin() + 4 + n)});
        }
        return out;
    }
    std::vector<SentFrame> Sent()
    {
        Bytes stream;
        for (auto& m : DataMessages())
            stream.insert(stream.end(), m.second.begin(), m.second.end());
        std::vector<SentFrame> frames = ReadFrames(stream);
        history.insert(history.end(), frames.begin(), frames.end());
        return frames;
    }
    std::vector<SentFrame> history;     // every frame Sent() has read
    // The last frame of `protocol` and `code` the client sent.
    const SentFrame* Last(uint16_t protocol, int code)
    {
        Sent();
        for (size_t i = history.size(); i-- > 0;)
            if (history[i].protocol == protocol && history[i].code() == code)
                return &history[i];
        return nullptr;
    }
    // Other messages the channel wrote, by id.
    std::vector<Bytes> Messages(int id)
    {
        std::vector<Bytes> out;
        for (const Bytes& t : writer.transfers)
            if (t.size() >= 4 && (t[2] & 0x7F) == id)
                out.push_back(Bytes(t.begin() + 4, t.begin() + 4 + ((t[0] & 7) << 8 | t[1])));
        return out;
    }
    std::vector<int> Phases()
    {
        std::vector<int> out;
        for (auto& m : upper.Notices())
            if (m.id == 128 && m.payload.size() == 9 && m.payload[5] == 4)
                out.push_back(m.payload[8]);
        return out;
    }
    kivra::u32 SendIp(const Bytes& packet)
    {
        return channel.SendData(packet.data(), (kivra::u16)packet.size());
    }
    static Bytes SomeIp()
    {
        Bytes ip = {0x45, 0, 0, 28, 0, 1, 0, 0, 64, 17, 0, 0, 10, 0, 0, 9, 10, 64, 0, 1,
                    0x30, 0x39, 0x00, 0x35, 0, 8, 0, 0};
        return ip;
    }

    // LCP open: our request acknowledged, the peer's request (with `auth`)
    // acknowledged by us. Answers the frames the client sent on the way.
    std::vector<SentFrame> OpenLcp(PeerAuth auth)
    {
        SendIp(SomeIp());
        std::vector<SentFrame> sent = Sent();
        const SentFrame* request = Last(0xC021, 1);
        if (!request)
            return sent;
        Control(0xC021, 2, request->id(), request->data());
        Bytes options = {2, 6, 0, 0, 0, 0, 5, 6, 0x12, 0x34, 0x56, 0x78, 7, 2, 8, 2};
        if (auth == PeerPap)
            options.insert(options.end(), {3, 4, 0xC0, 0x23});
        if (auth == PeerChap)
            options.insert(options.end(), {3, 5, 0xC2, 0x23, 5});
        Control(0xC021, 1, peerId++, options);
        std::vector<SentFrame> more = Sent();
        sent.insert(sent.end(), more.begin(), more.end());
        return sent;
    }

    // IPCP: the peer gives `local` and both DNS by Nak, then acknowledges;
    // its own request carries its address and compression with 16 slots.
    std::vector<SentFrame> OpenIpcp(uint32_t local, uint32_t dns1, uint32_t dns2, bool vj = true)
    {
        std::vector<SentFrame> sent = Sent();
        const SentFrame* first = Last(0x8021, 1);
        if (first)
            sent = {*first};
        auto address = [](int type, uint32_t a) {
            return Bytes{(unsigned char)type, 6, (unsigned char)(a >> 24), (unsigned char)(a >> 16),
                         (unsigned char)(a >> 8), (unsigned char)a};
        };
        for (auto& f : sent) {
            if (f.protocol != 0x8021 || f.code() != 1)
                continue;
            Bytes nak = address(3, local);
            Bytes d1 = address(129, dns1), d2 = address(131, dns2);
            nak.insert(nak.end(), d1.begin(), d1.end());
            nak.insert(nak.end(), d2.begin(), d2.end());
            Control(0x8021, 3, f.id(), nak);
        }
        std::vector<SentFrame> second = Sent();
        for (auto& f : second)
            if (f.protocol == 0x8021 && f.code() == 1)
                Control(0x8021, 2, f.id(), f.data());
        Bytes peer = address(3, Ip(10, 64, 0, 1));
        if (vj)
            peer.insert(peer.end(), {2, 6, 0x00, 0x2D, 15, 1});
        Control(0x8021, 1, peerId++, peer);
        sent.insert(sent.end(), second.begin(), second.end());
        std::vector<SentFrame> last = Sent();
        sent.insert(sent.end(), last.begin(), last.end());
        return sent;
    }
};
