// The modem's end of the USB link. Reports go out as the modem frames them;
// what the driver writes is parsed here with the modem's own reading of the
// header, so that a framing mistake on either side shows against the other.
#include "UsbEnd.h"

#include <arpa/inet.h>

#include <algorithm>

#include "Device.h"
#include "ModemState.h"

namespace zjmodem {

namespace {

// Both flags sit above the 11 length bits in the header's first word, so flags and length never
// overlap.
const uint32_t kFlagA = 0x4000;
const uint32_t kFlagB = 0x8000;
// 9 bytes of configuration, 9 of interface and 4 endpoints of 7 bytes each.
const size_t kOwnConfigSize = 46;
// The driver drops a message whose payload is longer.
const size_t kMaxPayload = 2000;

ControlAnswer Done(const std::string& text = "ok")
{
    return ControlAnswer{0, text};
}

ControlAnswer Refused(const std::string& text)
{
    return ControlAnswer{1, text};
}

bool ParseAddress(const std::string& text, uint32_t* address)
{
    in_addr parsed;
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    *address = ntohl(parsed.s_addr);
    return true;
}

bool ParseHex(const std::string& text, CUsbEnd::Packet* bytes)
{
    // An empty text is an empty payload and succeeds. On failure bytes may hold the pairs read so
    // far.
    if (text.size() % 2)
        return false;
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        uint32_t value;
        if (!ParseNumber("0x" + text.substr(i, 2), &value))
            return false;
        bytes->push_back((uint8_t)value);
    }
    return true;
}

void PutAddress(CUsbEnd::Packet& payload, size_t at, uint32_t address)
{
    if (!address)
        return;
    payload[at] = 4;
    for (int i = 0; i < 4; ++i)
        payload[at + 1 + i] = (uint8_t)(address >> (24 - 8 * i));
}

}  // namespace

CUsbEnd::CUsbEnd()
{
    // User-mode requests 0 to 4 are answered by 64 to 68.
    for (uint32_t id = 0; id <= 4; ++id)
        m_replies[id] = 64 + id;
}

std::string CUsbEnd::Help()
{
    return "usb send <id> <sub> [flags] [hex payload]   a message to the driver\n"
           "usb raw <hex>                 one IN transfer of exactly these bytes\n"
           "usb ping [a]                  message 96, with flag A\n"
           "usb link up [address] [dns1] [dns2] | down | dormant\n"
           "usb address <address> [dns1] [dns2]   for the next data call\n"
           "usb signal <level> | card <char code> | session <sub>\n"
           "usb credit <limit> | hold | release | flowstop <0|1>\n"
           "usb reply <request id> <reply id>\n"
           "usb failread | failwrite\n"
           "usb config <size>             another configuration descriptor (0: the modem's)\n"
           "usb stats\n";
}

CUsbEnd::Packet CUsbEnd::Frame(uint32_t id, uint32_t subCode, const Packet& payload, uint32_t flags,
                               bool extra)
{
    // Length and flags go out high byte first: 3 bytes with kFlagB give 0x8003, sent as 80 03,
    // then id and sub code. kMaxPayload, 2000, fits the mask of 2047.
    uint32_t word = (uint32_t)(payload.size() & 0x7FF) | (flags & (kFlagA | kFlagB));
    Packet wire = {(uint8_t)(word >> 8), (uint8_t)word, (uint8_t)((id & 0x7F) | (extra ? 0x80 : 0)),
                   (uint8_t)subCode};
    // These two bytes are announced by the top bit of the id byte and not counted in the length.
    if (extra) {
        wire.push_back(0);
        wire.push_back(0);
    }
    wire.insert(wire.end(), payload.begin(), payload.end());
    return wire;
}

void CUsbEnd::SendIn(const Packet& transfer)
{
    if (!m_output)
        return;
    Packet packet = {KindBulkIn};
    packet.insert(packet.end(), transfer.begin(), transfer.end());
    m_output(packet);
}

CUsbEnd::Packet CUsbEnd::ConfigDescriptor() const
{
    size_t total = m_configSize ? m_configSize : kOwnConfigSize;
    // Interface 0, alternate setting 0, four bulk endpoints: the driver
    // reads at pipe index 2 and writes at index 3.
    Packet c = {9, 2, 0, 0, 1, 1, 0, 0x80, 250, 9, 4, 0, 0, 4, 0xFF, 0, 0, 0};
    // The top bit marks an IN endpoint, so pipe 2 is 0x83 and pipe 3 is 0x04.
    const uint8_t endpoints[4] = {0x81, 0x02, 0x83, 0x04};
    for (uint8_t ep : endpoints) {
        Packet e = {7, 5, ep, 2, 64, 0, 0};
        c.insert(c.end(), e.begin(), e.end());
    }
    // A larger configuration carries class-specific descriptors after it.
    while (c.size() + 2 <= total) {
        // (no descriptor of one byte: a remainder of one stays zero)
        size_t n = std::min<size_t>(total - c.size(), 250);
        // A total of 297 leaves 251 after the fixed part: 250 would strand one byte, so this
        // filler is 249 and the next one 2.
        if (total - c.size() - n == 1)
            n--;
        Packet filler(n, 0);
        filler[0] = (uint8_t)n;
        filler[1] = 0x24;
        c.insert(c.end(), filler.begin(), filler.end());
    }
    c.resize(total);
    // The total length goes low byte first: 300 is 2C 01.
    c[2] = (uint8_t)total;
    c[3] = (uint8_t)(total >> 8);
    return c;
}

void CUsbEnd::OnPacket(const uint8_t* data, size_t size)
{
    if (size < 1 || !m_output)
        return;
    Packet answer = {(uint8_t)(data[0] | KindAnswer)};
    switch (data[0]) {
    case KindGetDescriptor: {
        if (size < 4)
            return;
        size_t length = data[2] | (data[3] << 8);
        Packet d = data[1] == 1 ? Packet{18, 1, 0x10, 1, 0xFF, 0, 0, 64, 0x6A, 0x1B, 0x01, 0x30, 0, 1, 1, 2, 3, 1}
                                : ConfigDescriptor();
        // Cut to what was asked, so the host can read the short header first and then ask for the
        // total length it names.
        answer.insert(answer.end(), d.begin(), d.begin() + std::min(length, d.size()));
        break;
    }
    case KindSelectConfig:
        answer.push_back(size >= 3 && data[1] >= 1 && data[2] == 0 ? 0 : 1);
        answer.push_back(4);
        break;
    case KindBulkOut: {
        // Taken and cleared at once, so usb failwrite spoils one write and no more. A failed write
        // is counted, but its content is not parsed.
        bool fail = m_failNextWrite;
        m_failNextWrite = false;
        ++m_outTransfers;
        answer.push_back(fail ? 1 : 0);
        // The write is completed before its content is handled, because OnTransfer may send IN
        // transfers of its own.
        m_output(answer);
        if (!fail)
            OnTransfer(Packet(data + 1, data + size));
        return;
    }
    default:
        return;
    }
    m_output(answer);
}

void CUsbEnd::OnTransfer(const Packet& transfer)
{
    if (transfer.size() < 4)
        return;
    uint32_t word = (transfer[0] << 8) | transfer[1];
    // Trailing bytes beyond this length are accepted; a transfer too short for it is dropped.
    uint32_t length = word & 0x7FF;
    uint32_t id = transfer[2] & 0x7F;
    uint32_t subCode = transfer[3];
    // The driver pads to even length and adds a byte at a packet boundary.
    if (4 + length > transfer.size())
        return;
    if (id == 35) {
        // Data goes to the network side when there is one; the credit
        // moves on with it either way.
        ++m_dataMessages;
        m_lastSequence = subCode;
        if (m_network && length > 0) {
            ++m_toNetwork;
            m_network(Packet(transfer.begin() + 4, transfer.begin() + 4 + length));
        }
        // The sub code is the sequence number. The new limit lies m_window ahead and wraps at 256,
        // so with a window of 10 message 250 moves the limit to 4. While credit is held the limit
        // stays where it was.
        if (!m_holdCredit)
            Grant((subCode + m_window) & 0xFF);
        return;
    }
    if (id == 49) {
        ++m_message49;
        return;
    }
    // The driver's PPP client tells of a terminated link with 0, 0.
    if (id == 9 && length == 2 && transfer[4] == 0 && transfer[5] == 0)
        ++m_pppEnded;
    if (id == 32) {
        // A right answer is empty, comes while a ping is out and returns flag A of the ping as
        // flag B. Clearing m_pingPending afterwards makes a second answer count as wrong.
        if (m_pingPending && (word & kFlagB) == (m_pingFlagA ? kFlagB : 0) && length == 0)
            ++m_pingsAnswered;
        else
            ++m_pingsWrong;
        m_pingPending = false;
        return;
    }
    // 35, 49 and 32 have returned by now, so a usb reply set for one of them has no effect; id 9
    // does get here.
    auto reply = m_replies.find(id);
    if (reply != m_replies.end())
        SendIn(Frame(reply->second, subCode, Packet(transfer.begin() + 4, transfer.begin() + 4 + length), kFlagB));
}

void CUsbEnd::OnNetworkPacket(const uint8_t* data, size_t size)
{
    if (!m_linkUp || size == 0 || size > kMaxPayload)
        return;
    ++m_fromNetwork;
    SendIn(Frame(99, 0, Packet(data, data + size), kFlagB));
}

void CUsbEnd::Grant(uint32_t limit)
{
    // The limit travels in the sub code, and the payload byte 0 means no stop; usb flowstop sends
    // the same message with 1 to stop.
    SendIn(Frame(100, limit & 0xFF, Packet{0}, kFlagB));
}

void CUsbEnd::SendLink(uint32_t state, uint32_t service, uint32_t address)
{
    // Message 105: new state at 1, service at 2, status at 36, then the
    // addresses with their lengths at 37, 59 and 76.
    Packet payload(81, 0);
    payload[1] = (uint8_t)state;
    payload[2] = (uint8_t)service;
    payload[36] = 0;
    PutAddress(payload, 37, address);
    PutAddress(payload, 59, m_dns[0]);
    // The last address takes 76 to 80, the end of the 81-byte payload.
    PutAddress(payload, 76, m_dns[1]);
    SendIn(Frame(105, 0, payload, kFlagB));
}

void CUsbEnd::OnDataCall(bool up)
{
    // A repeated state sends nothing. By contrast, usb link up sets the state itself and reports
    // it whether or not it changed.
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    if (up) {
        SendLink(2, 4, m_address);
        // Counts on from the last sequence number, so the driver has credit for the new call
        // before its first data message.
        if (!m_holdCredit)
            Grant((m_lastSequence + m_window) & 0xFF);
    } else {
        SendLink(0, 0, 0);
    }
}

ControlAnswer CUsbEnd::Control(const std::vector<std::string>& a)
{
    if (a.size() < 2)
        return Refused("usb takes a command; see help");
    const std::string& what = a[1];
    // Numbers are parsed inside the conditions below, so a command with a bad or missing one
    // mostly falls through to the last line and is called unknown.
    uint32_t n = 0, m = 0;
    if (what == "stats") {
        return Done("attached=" + std::to_string(Attached()) + " out=" + std::to_string(m_outTransfers) +
                    " data=" + std::to_string(m_dataMessages) + " pings=" + std::to_string(m_pingsAnswered) +
                    " wrongpings=" + std::to_string(m_pingsWrong) + " link=" + std::to_string(m_linkUp) +
                    " tonet=" + std::to_string(m_toNetwork) + " fromnet=" + std::to_string(m_fromNetwork) +
                    " msg49=" + std::to_string(m_message49) + " pppend=" + std::to_string(m_pppEnded));
    }
    if (what == "send" && a.size() >= 4 && ParseNumber(a[2], &n) && ParseNumber(a[3], &m)) {
        uint32_t flags = 0;
        Packet payload;
        if (a.size() >= 5 && !ParseNumber(a[4], &flags))
            return Refused("flags are a number");
        if (a.size() >= 6 && !ParseHex(a[5], &payload))
            return Refused("the payload is hex");
        SendIn(Frame(n, m, payload, flags));
        return Done();
    }
    if (what == "raw" && a.size() >= 3) {
        Packet transfer;
        if (!ParseHex(a[2], &transfer) || transfer.empty())
            return Refused("raw takes hex bytes");
        // Skips Frame, so a test can send a header that is wrong on purpose.
        SendIn(transfer);
        return Done();
    }
    if (what == "ping") {
        // Set before sending, so that an answer that comes back during SendIn is already expected.
        m_pingPending = true;
        m_pingFlagA = a.size() >= 3 && a[2] == "a";
        SendIn(Frame(96, 0, Packet{}, m_pingFlagA ? kFlagA : 0));
        return Done();
    }
    if (what == "address" || (what == "link" && a.size() >= 3 && a[2] == "up")) {
        size_t first = what == "address" ? 2 : 3;
        uint32_t values[3] = {m_address, m_dns[0], m_dns[1]};
        for (size_t i = first; i < a.size() && i - first < 3; ++i)
            if (!ParseAddress(a[i], &values[i - first]))
                return Refused("not an address: " + a[i]);
        m_address = values[0];
        m_dns[0] = values[1];
        m_dns[1] = values[2];
        if (what == "link") {
            m_linkUp = true;
            SendLink(2, 4, m_address);
        }
        return Done();
    }
    if (what == "link" && a.size() >= 3 && (a[2] == "down" || a[2] == "dormant")) {
        // Dormant counts as not up too, so OnNetworkPacket drops packets until the link is up
        // again.
        m_linkUp = false;
        // Dormancy is a link report with the dormant service bits.
        if (a[2] == "down")
            SendLink(0, 0, 0);
        else
            SendLink(4, 0x22, 0);
        return Done();
    }
    if (what == "signal" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        SendIn(Frame(117, 0, Packet{(uint8_t)(n >> 24), (uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n}, kFlagB));
        return Done();
    }
    if (what == "card" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        // The card type leads three text fields ending at 80, 164 and 244.
        Packet payload(250, 0);
        payload[0] = (uint8_t)n;
        const char* texts[3] = {"ZJ Vesta", "Corvane", "1.0"};
        const size_t at[3] = {1, 81, 165};
        for (int i = 0; i < 3; ++i)
            for (size_t j = 0; texts[i][j]; ++j)
                payload[at[i] + j] = (uint8_t)texts[i][j];
        SendIn(Frame(121, 0, payload, kFlagB));
        return Done();
    }
    if (what == "session" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        SendIn(Frame(98, n, Packet{'o', 'k'}, kFlagB));
        return Done();
    }
    if (what == "credit" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        Grant(n);
        return Done();
    }
    if (what == "hold" || what == "release") {
        // release sends no credit by itself; it comes with the next data message, a new data call
        // or usb credit.
        m_holdCredit = what == "hold";
        return Done();
    }
    if (what == "flowstop" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        SendIn(Frame(100, (m_lastSequence + m_window) & 0xFF, Packet{(uint8_t)(n ? 1 : 0)}, kFlagB));
        return Done();
    }
    if (what == "reply" && a.size() >= 4 && ParseNumber(a[2], &n) && ParseNumber(a[3], &m)) {
        m_replies[n] = m;
        return Done();
    }
    if (what == "failread") {
        m_output(Packet{KindInError});
        return Done();
    }
    if (what == "failwrite") {
        m_failNextWrite = true;
        return Done();
    }
    if (what == "config" && a.size() >= 3 && ParseNumber(a[2], &n)) {
        // Below 46 the resize in ConfigDescriptor would cut into the endpoints.
        if (n != 0 && (n < kOwnConfigSize || n > 4096))
            return Refused("a configuration is 46 to 4096 bytes");
        m_configSize = n;
        return Done();
    }
    return Refused("unknown usb command; see help");
}

}  // namespace zjmodem
