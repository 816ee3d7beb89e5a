// Cuts a byte stream into frames. Bytes come in through Feed in pieces of any
// size; each whole frame goes to the callback. A length word outside the
// allowed range poisons the reader: the peer is broken and must be dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vyxwire {

struct Frame {
    uint8_t type = 0;
    uint32_t seq = 0;
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
};

class CFrameReader {
public:
    using Handler = std::function<void(const Frame&)>;

    explicit CFrameReader(Handler handler) : m_handler(std::move(handler)) {}

    // False once the stream is broken; nothing more is delivered then.
    bool Feed(const uint8_t* data, size_t length);
    bool IsBroken() const { return m_broken; }
    // Called by the handler when a frame's body makes no sense.
    void Break() { m_broken = true; }

private:
    Handler m_handler;
    std::vector<uint8_t> m_pending;
    bool m_broken = false;
};

}  // namespace vyxwire
