// The serial side's two modes. The boot loader answers each command in one
// write, as the card's does, and offers its start character every so often
// until the first block comes, so a programmer that missed one still gets
// the next. Every block is checked before it is kept: its number, the
// number's complement, the two trailing bytes and, beyond the image's size
// announced by STA and END, the zero padding.
#include "SerialSide.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Device.h"

namespace zjmodem {

namespace {

// Reads incoming bytes as text lines or as fixed-size blocks, the current mode deciding for each
// byte. AT!BOOT opens the prompt, where STA, END, ERA with its Y, and PRG build on one another:
// each needs what the step before it left in the members. PRG switches to blocks, an accepted end
// block returns to the prompt, and RES goes back to AT lines. Start offers run later through the
// device's timer, so they compare m_generation to notice that their transfer is over.
const uint32_t kFlashStart = 0x20000;
const uint32_t kFlashLast = 0x17FFFF;
const uint32_t kEndMargin = 0x800;
const size_t kBlock = 1029;
const size_t kData = 1024;
const size_t kMaxLine = 256;
const char kAck = 0x06;
const char kNak = 0x15;
const char kStx = 0x02;
const char kEot = 0x04;
// Between the pieces of an answer a test asked to come in pieces: longer
// than a reader's poll, so the reader really sees the answer in parts.
const auto kPiecePause = std::chrono::milliseconds(15);

std::string Trimmed(const std::string& text)
{
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos)
        return std::string();
    size_t to = text.find_last_not_of(" \t");
    return text.substr(from, to - from + 1);
}

// Drops inner blanks too, so "sta 20000" becomes "STA20000" and the address can be cut off at
// position 3.
std::string Upper(const std::string& text)
{
    std::string upper;
    for (char c : text)
        if (c != ' ' && c != '\t')
            upper += (char)std::toupper((unsigned char)c);
    return upper;
}

bool Hex(const std::string& text, uint32_t* value)
{
    // Eight digits are the most that fit 32 bits. On any refusal the caller's value stays as it
    // was.
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    unsigned long v = strtoul(text.c_str(), &end, 16);
    if (*end)
        return false;
    *value = (uint32_t)v;
    return true;
}

// The release an image carries: model tag at 0x110, release at 0x11C.
std::string ReleaseOf(const std::string& image)
{
    // The length check comes first because compare throws when its start lies past the end of the
    // image.
    if (image.size() < 0x11C || image.compare(0x110, 4, "AK7R") != 0)
        return std::string();
    std::string release;
    for (size_t i = 0x11C; i < image.size() && release.size() < 83; ++i) {
        char c = image[i];
        if (!std::isalnum((unsigned char)c) && c != '_')
            break;
        release += c;
    }
    return release;
}

}  // namespace

void CSerialSide::Send(const std::string& text)
{
    if (m_write && !text.empty())
        m_write(text);
}

bool CSerialSide::Faulted(const char* step, std::string* kind) const
{
    const CModemState& state = m_device.State();
    // With no step set the text is empty and matches no step, so nothing fails. The kind is
    // written only when the step does fail.
    if (Upper(state.Text("boot.fault.step")) != step)
        return false;
    *kind = state.Text("boot.fault.kind");
    return true;
}

void CSerialSide::Feed(const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        char c = (char)data[i];
        if (m_mode == Mode::Receive) {
            // A block can therefore begin only with STX or EOT, which OnBlock relies on. This also
            // swallows the line feed that follows the carriage return of PRG.
            if (m_block.empty() && c != kStx && c != kEot)
                continue;  // line noise between blocks
            m_block += c;
            if (m_block.size() == kBlock) {
                OnBlock();
                m_block.clear();
            }
            continue;
        }
        // Only the carriage return ends a line, so CR LF gives one line and not an extra empty
        // one.
        if (c == '\n')
            continue;
        if (c != '\r') {
            // Characters past the limit are dropped, but the line's first 256 are still carried
            // out.
            if (m_line.size() < kMaxLine)
                m_line += c;
            continue;
        }
        std::string line = Trimmed(m_line);
        m_line.clear();
        if (line.empty())
            continue;
        if (m_mode == Mode::At)
            OnAtLine(line);
        else
            OnBootLine(line);
    }
}

void CSerialSide::OnAtLine(const std::string& line)
{
    CModemState& state = m_device.State();
    bool boot = Upper(line) == "AT!BOOT";
    // When a test names AT!BOOT as the failing command, the line goes on to the AT interpreter and
    // the mode stays.
    if (boot && Upper(state.Text("at.fault.command")) != "AT!BOOT") {
        m_mode = Mode::Command;
        // Each entry starts without a range or an erase, but m_flash keeps the last image until an
        // erase is confirmed.
        m_start = m_end = 0;
        m_erased = false;
        // From here the card runs its boot loader: no library, no heartbeat.
        m_device.SetInBootLoader(true);
        Send("\r\nOK\r\nBoot loader ready\r\n> ");
        return;
    }
    AtAnswer answer = m_device.At().Answer(line);
    if (answer.silent)
        return;
    for (size_t i = 0; i < answer.pieces.size(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(kPiecePause);
        Send(answer.pieces[i]);
    }
}

void CSerialSide::OnBootLine(const std::string& line)
{
    std::string command = Upper(line);
    std::string kind;
    if (m_mode == Mode::Confirm) {
        // Left before the answer is looked at, so one that is refused or not Y needs a new ERA.
        m_mode = Mode::Command;
        if (command != "Y") {
            Send("\r\nErase aborted\r\n> ");
        } else if (Faulted("Y", &kind)) {
            if (kind != "silent")
                Send("\r\nErase FAILED\r\n> ");
        } else {
            m_erased = true;
            m_flash.clear();
            m_flashComplete = false;
            Send("\r\nErasing flash... SUCCESS\r\n> ");
        }
        return;
    }

    std::string word = command.substr(0, 3);
    const char* step = word == "STA" || word == "END" || word == "ERA" || word == "PRG" || word == "RES"
                           ? word.c_str()
                           : nullptr;
    if (step && Faulted(step, &kind)) {
        if (kind != "silent")
            Send("\r\nRefused\r\n> ");
        return;
    }
    uint32_t address = 0;
    if (word == "STA") {
        if (!Hex(command.substr(3), &address) || address != kFlashStart) {
            Send("\r\nBad address\r\n> ");
            return;
        }
        m_start = address;
        m_end = 0;
        Send("\r\nStart address set\r\n> ");
    } else if (word == "END") {
        // The end address lies 0x800 past the image's end. After STA 20000, END 20800 would mean
        // an empty image and is refused; END 20801 is the smallest accepted.
        if (!m_start || !Hex(command.substr(3), &address) || address <= m_start + kEndMargin ||
            address > kFlashLast + kEndMargin) {
            Send("\r\nBad address\r\n> ");
            return;
        }
        m_end = address;
        Send("\r\nEnd address set\r\n> ");
    } else if (command == "ERA") {
        if (!m_end) {
            Send("\r\nNo address range\r\n> ");
            return;
        }
        m_mode = Mode::Confirm;
        Send("\r\nErase flash? Enter Y to confirm: ");
    } else if (command == "PRG") {
        if (!m_erased) {
            Send("\r\nFlash not erased\r\n> ");
            return;
        }
        m_mode = Mode::Receive;
        m_block.clear();
        m_received.clear();
        m_nextBlock = 1;
        m_naks = 0;
        m_started = false;
        // The new number makes offers still waiting from an earlier transfer stop at their next
        // run.
        uint32_t generation = ++m_generation;
        Send("\r\nFlash ready, now in receive mode\r\n");
        if (!Faulted("C", &kind))
            m_device.After(m_device.State().Num("timing.bootSyncMs"),
                           [this, generation] { OfferStart(generation); });
    } else if (command == "RES") {
        Send(".");
        Reset();
    } else {
        Send("\r\nUnknown command\r\n> ");
    }
}

void CSerialSide::OfferStart(uint32_t generation)
{
    // Each run schedules the next, so returning here ends the chain for good.
    if (generation != m_generation || m_mode != Mode::Receive || m_started)
        return;
    Send("C");
    uint32_t period = m_device.State().Num("timing.bootSyncMs");
    // The floor of 10 ms keeps a period of zero from making an offer that is due again at once.
    m_device.After(period < 10 ? 10 : period, [this, generation] { OfferStart(generation); });
}

void CSerialSide::OnBlock()
{
    const std::string& b = m_block;
    // With start 20000 and end 20D00 this is 0x500, or 1280 bytes: one full block and 256 bytes of
    // a second.
    size_t imageSize = m_end - kEndMargin - m_start;
    std::string kind;
    if (b[0] == kEot) {
        // The end block also has the full 1029 bytes, all zero after EOT. A NAK here keeps the
        // transfer open, so it can be sent again.
        if (b.find_first_not_of('\0', 1) != std::string::npos) {
            Send(std::string(1, kNak));
            return;
        }
        if (Faulted("EOT", &kind)) {
            if (kind != "silent")
                Send("\r\nChecksum FAILED\r\n> ");
            return;
        }
        m_mode = Mode::Command;
        ++m_generation;
        if (m_received.size() < imageSize) {
            Send("\r\nTransfer incomplete\r\n> ");
            return;
        }
        // Whole blocks were stored, so the padding is cut off here: 2048 received bytes become
        // 1280 in the example above.
        m_flash = m_received.substr(0, imageSize);
        m_flashComplete = true;
        if (m_flashSink)
            m_flashSink(m_flash);
        Send("\r\nSUCCESS\r\n> ");
        return;
    }

    // Set before any check: even a block answered with NAK shows that the sender is there, and the
    // start offers stop.
    m_started = true;
    uint8_t number = (uint8_t)b[1];
    bool framed = (uint8_t)b[2] == (uint8_t)~number && b[kBlock - 2] == 0 && b[kBlock - 1] == 0;
    // Numbers wrap at 256, so block 256 arrives as 0. Without the test for a first block, a 0 sent
    // before block 1 would pass as a repeat. The repeat is acknowledged but not stored, or its
    // data would stand twice in the image.
    if (framed && number == (uint8_t)(m_nextBlock - 1) && m_nextBlock > 1) {
        // Our acknowledgement was lost and the block came again.
        Send(std::string(1, kAck));
        return;
    }
    size_t offset = (size_t)(m_nextBlock - 1) * kData;
    bool fits = framed && number == (uint8_t)m_nextBlock && offset < imageSize;
    // In the example the second block has offset 1024, so its padding begins at byte 259. The
    // search may find nothing before the two trailing bytes at 1027.
    if (fits && offset + kData > imageSize)
        fits = b.find_first_not_of('\0', 3 + imageSize - offset) >= kBlock - 2;
    uint32_t nakBlock = m_device.State().Num("boot.fault.nakBlock");
    // Counts only blocks that were otherwise good. With naks at 2, the named block is refused
    // twice and accepted on its third arrival.
    if (fits && nakBlock == m_nextBlock && m_naks < m_device.State().Num("boot.fault.naks")) {
        ++m_naks;
        fits = false;
    }
    if (!fits) {
        Send(std::string(1, kNak));
        return;
    }
    m_received.append(b, 3, kData);
    ++m_nextBlock;
    Send(std::string(1, kAck));
}

void CSerialSide::Reset()
{
    m_mode = Mode::At;
    m_line.clear();
    m_block.clear();
    ++m_generation;
    m_device.SetInBootLoader(false);
    // Without a complete image carrying a release, fw.version keeps its value. It is set before
    // StartReset, so the reset begins with the new one.
    std::string release = m_flashComplete ? ReleaseOf(m_flash) : std::string();
    if (!release.empty())
        m_device.State().SetText("fw.version", release);
    m_device.StartReset();
}

std::string CSerialSide::Describe() const
{
    // Indexed by the mode's number, so the order must follow the Mode enum.
    static const char* const kModes[] = {"at", "boot", "confirm", "receive"};
    char range[64];
    snprintf(range, sizeof range, "start %x end %x", m_start, m_end);
    return std::string("mode ") + kModes[(int)m_mode] + " " + range + " received " +
           std::to_string(m_received.size()) + " flash " + std::to_string(m_flash.size()) +
           (m_flashComplete ? " complete" : "");
}

}  // namespace zjmodem
