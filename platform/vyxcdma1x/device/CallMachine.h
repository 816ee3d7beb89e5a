// The modem's calls: one voice call (dialled, answered, or ringing and maybe
// waiting behind the first), and one data call (the modem's own connection
// through VyxZjConnect, or a dial-up call through the RAS stand-in). Each
// change is reported with the notification sequences the program expects.
#pragma once

#include <cstdint>
#include <string>

namespace zjmodem {

class CDevice;

class CCallMachine {
public:
    explicit CCallMachine(CDevice& device) : m_device(device) {}

    // Call-state bits of the calls up now (VyxGetCallConnectionState).
    uint32_t StateBits() const;
    bool IsCallUp() const;
    uint32_t DurationSeconds() const;
    void ByteCounts(uint32_t* sent, uint32_t* received) const;

    // Library commands; each returns the call's result code.
    uint32_t Originate(const std::string& number);
    uint32_t Answer();
    uint32_t Flash(const std::string& digits);
    uint32_t Disconnect();
    // vehicleMode: the vehicle modem connects in its own mode, so the link
    // is up (and reported by the call state) when it answers the request.
    uint32_t ZjConnect(uint32_t profile, bool vehicleMode);
    uint32_t ZjDisconnect();
    bool IsVoiceUp() const { return m_voice == Voice::Connected; }
    // The profile of the modem's own connection while it is up, else 0.
    uint32_t OwnProfile() const;

    // Network and test events.
    bool Incoming(const std::string& number, const std::string& name);
    void NetworkEnd(bool voice, bool data, uint32_t reason);
    bool DialUp(bool qnc, uint32_t origination);
    bool HangUpDialUp();
    bool SetDormant(bool dormant);
    // A reset: every call ends with a disconnect notification.
    void EndAll();

private:
    enum class Voice { None, Dialling, Connected };
    enum class Data { None, Connecting, Up };

    void ConnectVoice(uint32_t generation);
    void RunOtaspStep(uint32_t generation, uint32_t step);
    void EndVoice(uint32_t reason);
    void DataUp(uint32_t generation, uint32_t bits);
    void LinkUp(uint32_t bits);
    void ReportUp(uint32_t generation);
    // modemReport: the modem's own connection ended (48 then 65), else 15.
    void EndData(uint32_t reason, bool modemReport);
    void CountTraffic(uint32_t generation);
    void RingTimeout(uint32_t generation);
    bool IsEmergency(const std::string& number) const;
    void Connected(uint32_t bits);

    CDevice& m_device;
    Voice m_voice = Voice::None;
    bool m_otasp = false;
    bool m_otaspFailed = false;
    uint32_t m_voiceGeneration = 0;
    uint64_t m_voiceStart = 0;

    bool m_ringing = false;
    bool m_ringWaiting = false;
    uint32_t m_ringGeneration = 0;

    Data m_data = Data::None;
    bool m_dataOwn = false;   // the modem's own connection, else dial-up
    uint32_t m_dataBits = 0;
    uint32_t m_dataProfile = 0;
    bool m_dormant = false;
    uint32_t m_dataGeneration = 0;
    uint64_t m_dataStart = 0;
    uint32_t m_sent = 0;
    uint32_t m_received = 0;

    uint32_t m_originations = 0;
};

}  // namespace zjmodem
