// kivrahost's control socket, where OID queries and sets arrive as Windows
// would make them. One SOCK_SEQPACKET packet per request and per answer;
// numbers little-endian.
//   request: kind ('Q' query, 'S' set), OID (4), the information buffer's
//            length (4), then the buffer's first bytes (the rest is zero)
//   answer:  status (4), bytes written or read (4), bytes needed (4), then
//            for a query the bytes written
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum KivraHostKind : uint8_t { KivraHostQuery = 'Q', KivraHostSet = 'S' };

enum { KivraHostMaxBuffer = 65536, KivraHostMaxRequest = 9 + KivraHostMaxBuffer };

struct KivraHostRequest {
    uint8_t kind = KivraHostQuery;
    uint32_t oid = 0;
};

inline uint32_t KivraHostLe32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline void KivraHostPutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)(v >> (8 * i)));
}

inline std::vector<uint8_t> KivraHostMakeRequest(uint8_t kind, uint32_t oid, uint32_t length,
                                                 const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = {kind};
    KivraHostPutLe32(out, oid);
    KivraHostPutLe32(out, length);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// False for a request of another kind, a buffer over the limit or more
// data than the buffer it names.
inline bool KivraHostParseRequest(const uint8_t* p, size_t size, KivraHostRequest* r,
                                  std::vector<uint8_t>* buffer)
{
    if (size < 9 || (p[0] != KivraHostQuery && p[0] != KivraHostSet))
        return false;
    uint32_t length = KivraHostLe32(p + 5);
    if (length > KivraHostMaxBuffer || size - 9 > length)
        return false;
    r->kind = p[0];
    r->oid = KivraHostLe32(p + 1);
    buffer->assign(length, 0);
    for (size_t i = 9; i < size; i++)
        (*buffer)[i - 9] = p[i];
    return true;
}

inline std::vector<uint8_t> KivraHostAnswer(uint32_t status, uint32_t done, uint32_t needed,
                                            const uint8_t* data, uint32_t length)
{
    std::vector<uint8_t> out;
    KivraHostPutLe32(out, status);
    KivraHostPutLe32(out, done);
    KivraHostPutLe32(out, needed);
    if (data)
        out.insert(out.end(), data, data + length);
    return out;
}
