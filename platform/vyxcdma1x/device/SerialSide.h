// The modem's serial side: what a program talking to its COM port meets.
// Lines of AT commands go to the same interpreter as the library's
// VyxAtCmd; "AT!BOOT" hands the line to the boot loader, which takes flash
// commands and a programming transfer until "RES" resets the modem. No
// file descriptor here: the server feeds bytes in and writes each answer
// out whole, so tests drive it by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zjmodem {

class CDevice;

class CSerialSide {
public:
    explicit CSerialSide(CDevice& device) : m_device(device) {}

    // Receives every answer, one call per answer.
    void SetOutput(std::function<void(const std::string&)> write) { m_write = std::move(write); }
    void Feed(const uint8_t* data, size_t length);

    bool InBootLoader() const { return m_mode != Mode::At; }
    // What the last transfer left in flash (the image, without padding),
    // and whether it holds one that ended well.
    const std::string& Flash() const { return m_flash; }
    bool FlashComplete() const { return m_flashComplete; }
    // Called when a transfer has ended well, so the server can keep it.
    void SetFlashSink(std::function<void(const std::string&)> sink) { m_flashSink = std::move(sink); }

    // "serial": mode, the address range, what was received.
    std::string Describe() const;

private:
    enum class Mode {
        At,        // AT commands, one line at a time
        Command,   // the boot loader's prompt
        Confirm,   // ERA asked "Enter Y"
        Receive,   // PRG: 1029-byte blocks until end of transmission
    };

    void OnAtLine(const std::string& line);
    void OnBootLine(const std::string& line);
    void OnBlock();
    void Send(const std::string& text);
    // The step a test made fail, and how: "silent" or "refuse".
    bool Faulted(const char* step, std::string* kind) const;
    void OfferStart(uint32_t generation);
    void Reset();

    CDevice& m_device;
    std::function<void(const std::string&)> m_write;
    std::function<void(const std::string&)> m_flashSink;
    Mode m_mode = Mode::At;
    std::string m_line;
    std::string m_block;          // the block being received
    uint32_t m_start = 0;         // STA
    uint32_t m_end = 0;           // END
    bool m_erased = false;
    uint32_t m_nextBlock = 1;     // the block number expected, before wrapping
    uint32_t m_naks = 0;          // NAKs sent for the block the fault names
    uint32_t m_generation = 0;    // ends the start-character offers of a transfer
    bool m_started = false;       // the first block has come
    std::string m_received;       // this transfer's data so far
    std::string m_flash;
    bool m_flashComplete = false;
};

}  // namespace zjmodem
