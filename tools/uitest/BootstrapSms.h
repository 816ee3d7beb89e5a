// Builds bootstrap SMS payloads the way a provisioning server lays them out,
// for the tests of the decoder, of the SMS store and of a whole session:
// octet k of a segment is carried by the low three bits of payload byte
// 8 + k and the high five bits of byte 9 + k. Written from the layout, not
// from the decoder, so that the two can disagree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bootstrap {

typedef std::vector<uint8_t> Bytes;

// The segment's data as kept in its slot: two unused octets, the header
// block (its length counts from its own first octet up to the body), and
// the body.
inline Bytes Segment(const Bytes& fields, const Bytes& body, uint8_t contentType = 0x44)
{
    // Content type: limit 1, no high octets, the octet that ends the run.
    Bytes tail = {1, contentType};
    tail.insert(tail.end(), fields.begin(), fields.end());
    Bytes slot = {0, 0};
    // A one-octet header length covers itself and the rest of the block.
    size_t headerLength = 1 + tail.size();
    if (headerLength < 128) {
        slot.push_back((uint8_t)headerLength);
    } else {
        ++headerLength;
        slot.push_back((uint8_t)(0x80 | (headerLength >> 7)));
        slot.push_back((uint8_t)(headerLength & 0x7F));
    }
    slot.insert(slot.end(), tail.begin(), tail.end());
    slot.insert(slot.end(), body.begin(), body.end());
    return slot;
}

// A whole payload: octets 0 to 6 (total at 1, index at 2), then the slot.
inline Bytes Pack(uint8_t total, uint8_t index, const Bytes& slot)
{
    Bytes octets = {0, total, index, 0, 0, 0, 0};
    octets.insert(octets.end(), slot.begin(), slot.end());
    Bytes payload(9 + octets.size(), 0x5A);
    payload[8] = (uint8_t)((payload[8] & 0xF8) | (octets[0] >> 5));
    for (size_t k = 0; k < octets.size(); ++k) {
        uint8_t next = k + 1 < octets.size() ? (uint8_t)(octets[k + 1] >> 5) : 0;
        payload[9 + k] = (uint8_t)(((octets[k] & 0x1F) << 3) | next);
    }
    return payload;
}

// Body tokens: the element that holds the URL, then the tokens.
inline Bytes UrlBody(const Bytes& tokens)
{
    Bytes body = {0x85};
    body.insert(body.end(), tokens.begin(), tokens.end());
    return body;
}

// Token 3 with a text ended by NUL and the octet passed over after it.
inline Bytes Inline(const std::string& text)
{
    Bytes tokens = {3};
    for (char c : text)
        tokens.push_back((uint8_t)c);
    tokens.push_back(0);
    tokens.push_back(0x7E);
    return tokens;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

}  // namespace bootstrap
