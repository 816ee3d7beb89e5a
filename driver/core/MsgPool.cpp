// Pools and queues of message buffers.
#include "MsgPool.h"

namespace kivra {

bool CMsgPool::Open(const char* name)
{
    m_name = name;
    m_lock = m_os.LockCreate();
    // A failure at either step leaves m_lock null, which Take, Release and Close all read as a
    // closed pool.
    if (!m_lock)
        return false;
    m_list = m_os.LookasideCreate(sizeof(CfgBuffer));
    if (!m_list) {
        m_os.LockDestroy(m_lock);
        m_lock = nullptr;
        return false;
    }
    m_open = true;
    return true;
}

void CMsgPool::Close()
{
    if (!m_lock)
        return;
    {
        // The flag drops under the lock before the list goes, so a Take or Release that gets the
        // lock afterwards no longer touches the list.
        KivraLockHold hold(m_os, m_lock);
        m_open = false;
    }
    m_os.LookasideDelete(m_list);
    m_list = nullptr;
    m_os.LockDestroy(m_lock);
    m_lock = nullptr;
}

CfgBuffer* CMsgPool::Take(PoolResult* result)
{
    if (!m_lock) {
        if (result)
            *result = PoolTakeClosed;
        return nullptr;
    }
    KivraLockHold hold(m_os, m_lock);
    if (!m_open) {
        if (result)
            *result = PoolTakeClosed;
        return nullptr;
    }
    CfgBuffer* buffer = (CfgBuffer*)m_os.LookasideAlloc(m_list);
    // PoolOk says only that the pool was open. A failed allocation also returns null with PoolOk,
    // so callers have to test the pointer.
    if (result)
        *result = PoolOk;
    if (!buffer)
        return nullptr;
    buffer->pool = this;
    buffer->next = buffer->prev = nullptr;
    // Only the descriptor is cleared; the wire bytes are not, so whoever fills the buffer must set
    // payload and lengths.
    MemZero(&buffer->desc, sizeof buffer->desc);
    m_outstanding++;
    return buffer;
}

PoolResult CMsgPool::Release(CfgBuffer* buffer)
{
    if (m_lock) {
        KivraLockHold hold(m_os, m_lock);
        if (m_open) {
            m_outstanding--;
            m_os.LookasideFree(m_list, buffer);
            return PoolOk;
        }
    }
    // The pool is gone: the buffer still goes back to the system rather
    // than being lost.
    m_os.Free(buffer);
    return PoolReturnClosed;
}

PoolResult MsgRelease(CfgBuffer* buffer)
{
    return buffer->pool->Release(buffer);
}

bool CMsgQueue::Create()
{
    m_lock = m_os.LockCreate();
    m_head = m_tail = nullptr;
    return m_lock != nullptr;
}

void CMsgQueue::Destroy()
{
    // Only the lock goes here. Buffers still queued are not released, so the queue has to be
    // drained first.
    if (m_lock)
        m_os.LockDestroy(m_lock);
    m_lock = nullptr;
}

void CMsgQueue::Append(CfgBuffer* buffer)
{
    KivraLockHold hold(m_os, m_lock);
    buffer->next = nullptr;
    buffer->prev = m_tail;
    if (m_tail)
        m_tail->next = buffer;
    else
        m_head = buffer;
    m_tail = buffer;
}

CfgBuffer* CMsgQueue::RemoveHead()
{
    KivraLockHold hold(m_os, m_lock);
    CfgBuffer* buffer = m_head;
    if (!buffer)
        return nullptr;
    m_head = buffer->next;
    if (m_head)
        m_head->prev = nullptr;
    else
        m_tail = nullptr;
    // The links are cleared so the buffer can join another queue without pointing into this one.
    buffer->next = buffer->prev = nullptr;
    return buffer;
}

bool CMsgQueue::IsEmpty()
{
    KivraLockHold hold(m_os, m_lock);
    // The answer can be out of date once the lock is released; RemoveHead's null result is the
    // dependable test.
    return m_head == nullptr;
}

} // namespace kivra
