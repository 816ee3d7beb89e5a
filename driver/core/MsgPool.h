// Message buffers, their pools and queues. Each buffer knows its pool, so
// whoever ends up holding one (a write completion, the OID poll, the
// Ethernet receive path) releases it without knowing where it came from.
#pragma once

#include "CfgFrame.h"
#include "KivraOs.h"

namespace kivra {

class CMsgPool;

enum {
    // A received transfer is copied whole (up to UsbReadSize); a built one
    // needs header, padded payload and the length rule's extra byte.
    CfgWireSize = 4096,
};

struct CfgBuffer {
    CMsgPool* pool;
    CfgBuffer* next;            // queue links
    CfgBuffer* prev;
    u8 wire[CfgWireSize];
    CfgDesc desc;
};

enum PoolResult {
    PoolOk = 0,
    PoolTakeClosed = 2,         // taking from a closed pool
    PoolReturnClosed = 3,       // returning to a closed pool
};

// A lookaside list with an open flag under its own spin lock.
class CMsgPool {
public:
    explicit CMsgPool(IKivraOs& os) : m_os(os) {}
    bool Open(const char* name);
    void Close();
    CfgBuffer* Take(PoolResult* result = nullptr);
    PoolResult Release(CfgBuffer* buffer);
    const char* Name() const { return m_name; }
    s32 Outstanding() const { return m_outstanding; }

    CMsgPool(const CMsgPool&) = delete;
    CMsgPool& operator=(const CMsgPool&) = delete;

private:
    IKivraOs& m_os;
    KivraLock* m_lock = nullptr;
    KivraLookaside* m_list = nullptr;
    bool m_open = false;
    s32 m_outstanding = 0;
    const char* m_name = "";
};

// A doubly linked queue of buffers under its own spin lock.
class CMsgQueue {
public:
    explicit CMsgQueue(IKivraOs& os) : m_os(os) {}
    bool Create();
    void Destroy();
    void Append(CfgBuffer* buffer);
    CfgBuffer* RemoveHead();
    bool IsEmpty();

    CMsgQueue(const CMsgQueue&) = delete;
    CMsgQueue& operator=(const CMsgQueue&) = delete;

private:
    IKivraOs& m_os;
    KivraLock* m_lock = nullptr;
    CfgBuffer* m_head = nullptr;
    CfgBuffer* m_tail = nullptr;
};

// Returns a buffer to whichever pool it came from.
PoolResult MsgRelease(CfgBuffer* buffer);

} // namespace kivra
