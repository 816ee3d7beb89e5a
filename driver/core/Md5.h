// MD5 for CHAP's responses: the kernel build has no library to take it from.
#pragma once

#include "KivraTypes.h"

namespace kivra {

class CMd5 {
public:
    CMd5() { Reset(); }
    void Reset();
    void Update(const u8* data, u32 length);
    void Final(u8 digest[16]);

private:
    void Block(const u8* block);

    u32 m_state[4];
    u32 m_lengthLow = 0;        // bytes hashed, as a 64-bit count
    u32 m_lengthHigh = 0;
    u8 m_buffer[64];
    u32 m_used = 0;
};

} // namespace kivra
