/*
 * Computes an MD5 digest over input that arrives in pieces of any size. Update gathers bytes in a
 * 64-byte buffer and runs Block on it each time it fills, folding it into the four state words.
 * Final pads through the same Update path, writes the state out low byte first and resets the
 * object, so one instance can hash message after message.
 */
#include "Md5.h"

namespace kivra {

namespace {

// The per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
const u32 g_sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// One row per round, indexed by i & 3 within it: step 17 uses row 1, column 1, a rotation by 9.
const u8 g_shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must stay within 1 to 31, since a shift by 32 is undefined; g_shift holds 4 to 23.
inline u32 Rotate(u32 x, u32 n) { return (x << n) | (x >> (32 - n)); }

} // namespace

void CMd5::Reset()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_lengthLow = m_lengthHigh = 0;
    m_used = 0;
}

void CMd5::Block(const u8* block)
{
    u32 x[16];
    for (u32 i = 0; i < 16; i++)
        x[i] = (u32)block[4 * i] | ((u32)block[4 * i + 1] << 8) | ((u32)block[4 * i + 2] << 16)
               | ((u32)block[4 * i + 3] << 24);
    u32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (u32 i = 0; i < 64; i++) {
        u32 round = i / 16, f, k;
        switch (round) {
        case 0: f = (b & c) | (~b & d); k = i; break;
        // The word order differs per round: step 16 reads word (5 * 16 + 1) & 15 = 1, step 17 word
        // 6.
        case 1: f = (d & b) | (~d & c); k = (5 * i + 1) & 15; break;
        case 2: f = b ^ c ^ d; k = (3 * i + 5) & 15; break;
        default: f = c ^ (b | ~d); k = (7 * i) & 15; break;
        }
        u32 next = b + Rotate(a + f + g_sine[i] + x[k], g_shift[round][i & 3]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Update(const u8* data, u32 length)
{
    u32 before = m_lengthLow;
    m_lengthLow += length;
    // A sum smaller than before means the low word wrapped, so one is carried.
    if (m_lengthLow < before)
        m_lengthHigh++;
    while (length) {
        u32 take = 64 - m_used;
        if (take > length)
            take = length;
        MemCopy(m_buffer + m_used, data, take);
        m_used += take;
        data += take;
        length -= take;
        if (m_used == 64) {
            Block(m_buffer);
            m_used = 0;
        }
    }
}

void CMd5::Final(u8 digest[16])
{
    // The bit count is taken before padding, because the Update calls below add to the byte count
    // too.
    u32 bitsLow = m_lengthLow << 3;
    u32 bitsHigh = (m_lengthHigh << 3) | (m_lengthLow >> 29);
    u8 pad = 0x80;
    Update(&pad, 1);
    u8 zero = 0;
    // A 60-byte message stands at 61 after the 0x80 byte; zeros fill that block, then 56 more
    // bytes of the next.
    while (m_used != 56)
        Update(&zero, 1);
    u8 bits[8];
    for (u32 i = 0; i < 4; i++) {
        bits[i] = (u8)(bitsLow >> (8 * i));
        bits[4 + i] = (u8)(bitsHigh >> (8 * i));
    }
    Update(bits, 8);
    for (u32 i = 0; i < 16; i++)
        digest[i] = (u8)(m_state[i / 4] >> (8 * (i & 3)));
    Reset();
}

} // namespace kivra
