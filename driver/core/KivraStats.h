// The driver's counters, in the groups the counter query reads. Counts
// wrap; sends on several processors add at once, so each add is atomic.
#pragma once

#include "KivraTypes.h"

namespace kivra {

struct KivraStats {
    u32 general[5];             // group 0: sent, indicated, send errors, receive errors, no buffer
    u32 reserved1[4];           // groups 1-3, never counted
    u32 reserved2[5];
    u32 reserved3[1];
    u32 modem[5];               // group 4: messages sent, packets received, bytes sent, bytes received
    u32 resources[3];           // group 5

    static void Add(u32& counter, u32 n) { __atomic_fetch_add(&counter, n, __ATOMIC_RELAXED); }
    static u32 Read(const u32& counter) { return __atomic_load_n(&counter, __ATOMIC_RELAXED); }
};

} // namespace kivra
