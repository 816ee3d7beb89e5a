// Fixed-size types, the NDIS status codes and the byte helpers of the
// driver's portable core. The core also links into the kernel driver, so it
// includes no NDIS, USB, Win32 or standard-library header: the codes it
// returns are given here with the values NDIS gives them.
#pragma once

namespace kivra {

typedef unsigned char u8;
typedef signed char s8;
typedef unsigned short u16;
typedef short s16;
typedef unsigned int u32;
typedef int s32;

static_assert(sizeof(u16) == 2 && sizeof(u32) == 4, "fixed-size types");

// The NDIS status values the core answers or indicates.
enum NdisStatus : u32 {
    NdisStatusSuccess = 0x00000000,
    NdisStatusPending = 0x00000103,
    NdisStatusMediaConnect = 0x4001000B,
    NdisStatusMediaDisconnect = 0x4001000C,
    NdisStatusFailure = 0xC0000001,
    NdisStatusResources = 0xC000009A,
    NdisStatusRequestAborted = 0xC001000C,
    NdisStatusResetInProgress = 0xC001000D,
    NdisStatusNotAccepted = 0x00010003,
    NdisStatusNotSupported = 0xC00000BB,
    NdisStatusInvalidLength = 0xC0010014,
    NdisStatusInvalidOid = 0xC0010017,
    NdisStatusNoCable = 0xC001001F,
    NdisStatusCancelled = 0xC0000120,
};

// The compiler's own copies: no C library in the kernel build, and these
// become inline moves or the kernel's exported memcpy/memset.
inline void MemCopy(void* to, const void* from, u32 n) { __builtin_memcpy(to, from, n); }
inline void MemZero(void* to, u32 n) { __builtin_memset(to, 0, n); }

// A word other processors exchange, read as one; compiles to a plain load.
inline s32 AtomicRead(const volatile s32* p) { return __atomic_load_n(p, __ATOMIC_SEQ_CST); }

inline u16 GetBe16(const u8* p) { return (u16)((p[0] << 8) | p[1]); }
inline u32 GetBe32(const u8* p)
{
    return ((u32)p[0] << 24) | ((u32)p[1] << 16) | ((u32)p[2] << 8) | p[3];
}

} // namespace kivra
