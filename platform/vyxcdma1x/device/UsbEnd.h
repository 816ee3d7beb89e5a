// The modem's end of its USB link to the network driver: descriptors,
// the bulk pipes' message framing (written here on its own, apart from the
// driver's), the ping check, credit and flow stop, the reports of card
// type, signal, session and link state, and scripted replies to the
// messages user-mode programs send. Socket-free like the rest of the
// device: the server hands it the bus's packets and sends what it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zjmodem {

struct ControlAnswer;

class CUsbEnd {
public:
    using Packet = std::vector<uint8_t>;
    using Output = std::function<void(const Packet&)>;

    // Packet kinds on the USB socket; an answer is its request's kind | 0x80.
    enum Kind : uint8_t {
        KindGetDescriptor = 0x01,
        KindSelectConfig = 0x02,
        KindBulkOut = 0x03,
        KindAnswer = 0x80,
        KindBulkIn = 0x84,
        KindInError = 0x85,
    };

    CUsbEnd();
    void SetOutput(Output output) { m_output = std::move(output); }
    bool Attached() const { return (bool)m_output; }
    // The network side: the IP packets of the driver's data messages go
    // here; without a sink they are counted and dropped.
    void SetNetwork(Output network) { m_network = std::move(network); }
    // An IP packet from the network for the driver: message 99 while the
    // data call is up, dropped otherwise.
    void OnNetworkPacket(const uint8_t* data, size_t size);

    // One packet from the driver's bus.
    void OnPacket(const uint8_t* data, size_t size);
    // The modem's own data call came up or ended.
    void OnDataCall(bool up);
    // "usb ..." control commands.
    ControlAnswer Control(const std::vector<std::string>& args);
    static std::string Help();

    // A message as the modem frames it; `extra` puts two bytes before the payload.
    static Packet Frame(uint32_t id, uint32_t subCode, const Packet& payload, uint32_t flags,
                        bool extra = false);

    uint32_t DataMessages() const { return m_dataMessages; }
    uint32_t PingsAnswered() const { return m_pingsAnswered; }
    uint32_t PingsWrong() const { return m_pingsWrong; }

private:
    void SendIn(const Packet& transfer);
    void OnTransfer(const Packet& transfer);
    void SendLink(uint32_t state, uint32_t service, uint32_t address);
    void Grant(uint32_t limit);
    Packet ConfigDescriptor() const;

    Output m_output;
    Output m_network;
    size_t m_configSize = 0;            // 0: the modem's own configuration
    bool m_failNextWrite = false;
    bool m_holdCredit = false;
    uint32_t m_window = 8;              // sequences granted ahead of the last one seen
    uint32_t m_address = 0x0A400102;    // 10.64.1.2, the data call's address
    uint32_t m_dns[2] = {0x0A400001, 0};
    bool m_linkUp = false;
    bool m_pingPending = false;
    bool m_pingFlagA = false;
    uint32_t m_dataMessages = 0;
    uint32_t m_outTransfers = 0;
    uint32_t m_pingsAnswered = 0;
    uint32_t m_pingsWrong = 0;
    uint32_t m_lastSequence = 0;
    uint32_t m_toNetwork = 0;
    uint32_t m_fromNetwork = 0;
    uint32_t m_message49 = 0;
    uint32_t m_pppEnded = 0;
    std::map<uint32_t, uint32_t> m_replies;  // user-mode message id -> reply id
};

}  // namespace zjmodem
