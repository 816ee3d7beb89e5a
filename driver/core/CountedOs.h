// The operating system as the modules get it: every call goes to the edge's
// own, and what is taken and given back is counted in the resource group of
// the statistics (blocks and pool buffers in use, spin locks and pools), so
// that a counter query shows what a halted driver still holds.
#pragma once

#include "KivraOs.h"
#include "KivraStats.h"

namespace kivra {

enum { ResourceBlocks = 0, ResourceLocks = 1, ResourcePppTimer = 2 };

class CCountedOs : public IKivraOs {
public:
    CCountedOs(IKivraOs& os, KivraStats& stats) : m_os(os), m_stats(stats) {}

    void* Alloc(u32 size) override { return Counted(m_os.Alloc(size), ResourceBlocks); }
    void Free(void* block) override
    {
        if (block)
            Give(ResourceBlocks);
        m_os.Free(block);
    }
    KivraLock* LockCreate() override { return Counted(m_os.LockCreate(), ResourceLocks); }
    void LockAcquire(KivraLock* lock) override { m_os.LockAcquire(lock); }
    void LockRelease(KivraLock* lock) override { m_os.LockRelease(lock); }
    void LockDestroy(KivraLock* lock) override
    {
        Give(ResourceLocks);
        m_os.LockDestroy(lock);
    }
    KivraLookaside* LookasideCreate(u32 elementSize) override
    {
        return Counted(m_os.LookasideCreate(elementSize), ResourceLocks);
    }
    void* LookasideAlloc(KivraLookaside* list) override { return Counted(m_os.LookasideAlloc(list), ResourceBlocks); }
    void LookasideFree(KivraLookaside* list, void* element) override
    {
        Give(ResourceBlocks);
        m_os.LookasideFree(list, element);
    }
    void LookasideDelete(KivraLookaside* list) override
    {
        Give(ResourceLocks);
        m_os.LookasideDelete(list);
    }
    KivraTimer* TimerCreate(KivraTimerProc proc, void* context) override { return m_os.TimerCreate(proc, context); }
    void TimerSet(KivraTimer* timer, u32 milliseconds) override { m_os.TimerSet(timer, milliseconds); }
    void TimerCancel(KivraTimer* timer) override { m_os.TimerCancel(timer); }
    void TimerDestroy(KivraTimer* timer) override { m_os.TimerDestroy(timer); }
    s32 InterlockedExchange(volatile s32* target, s32 value) override { return m_os.InterlockedExchange(target, value); }
    void* InterlockedExchangePointer(void* volatile* target, void* value) override
    {
        return m_os.InterlockedExchangePointer(target, value);
    }
    void Sleep(u32 milliseconds) override { m_os.Sleep(milliseconds); }
    void IndicateStatus(u32 status) override { m_os.IndicateStatus(status); }
    u32 UsbCall(UsbRequest* request) override { return m_os.UsbCall(request); }
    u32 UsbSubmit(UsbRequest* request) override { return m_os.UsbSubmit(request); }
    void UsbCancel(UsbRequest* request) override { m_os.UsbCancel(request); }

private:
    template <typename T> T* Counted(T* taken, u32 counter)
    {
        if (taken)
            KivraStats::Add(m_stats.resources[counter], 1);
        return taken;
    }
    void Give(u32 counter) { KivraStats::Add(m_stats.resources[counter], (u32)-1); }

    IKivraOs& m_os;
    KivraStats& m_stats;
};

} // namespace kivra
