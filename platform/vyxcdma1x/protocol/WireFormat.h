// The link between the modem library and the simulated modem: frames of
// [u32 length][u8 type][u32 sequence][body], little-endian, over TCP on
// 127.0.0.1. Portable: the DLL, the device and the test clients share it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyxwire {

enum FrameType : uint8_t {
    kFrameCall = 1,          // library -> modem: a function call
    kFrameReply = 2,         // modem -> library: its result and outputs
    kFrameNotify = 3,        // modem -> library: a notification record
    kFrameControl = 4,       // test client -> modem: a control command
    kFrameControlReply = 5,  // modem -> test client
};

enum ValueTag : uint8_t {
    kValueNumber = 1,  // u32
    kValueBytes = 2,   // u32 length, then the bytes
};

// Type and sequence follow the length word; a frame never has less.
constexpr uint32_t kFrameHeader = 5;
// Large enough for a call log read back in one piece, small enough that a
// broken length word cannot make either side allocate without bound.
constexpr uint32_t kMaxFrame = 4u << 20;
constexpr uint32_t kMaxRecord = 4096;
constexpr size_t kMaxValues = 32;
constexpr size_t kMaxControlArgs = 64;

inline uint32_t GetLE32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline uint16_t GetLE16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

inline void PutLE32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

inline void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

}  // namespace vyxwire
