// The driver core's operating-system interface on Linux, for the native
// tests: threads and mutexes for spin locks, a timer thread, a recording
// upper edge for status indications, and the USB bus of NativeUsbBus.
// Allocations are counted so that tests see every block freed once.
#pragma once

#include "KivraOs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CNativeUsbBus;

class CNativeOs : public kivra::IKivraOs {
public:
    CNativeOs();
    ~CNativeOs();

    void SetBus(CNativeUsbBus* bus) { m_bus = bus; }
    // Allocations from now on fail (pool exhaustion, out of memory).
    void FailAllocations(bool fail) { m_failAlloc = fail; }

    void* Alloc(kivra::u32 size) override;
    void Free(void* block) override;
    kivra::KivraLock* LockCreate() override;
    void LockAcquire(kivra::KivraLock* lock) override;
    void LockRelease(kivra::KivraLock* lock) override;
    void LockDestroy(kivra::KivraLock* lock) override;
    kivra::KivraLookaside* LookasideCreate(kivra::u32 elementSize) override;
    void* LookasideAlloc(kivra::KivraLookaside* list) override;
    void LookasideFree(kivra::KivraLookaside* list, void* element) override;
    void LookasideDelete(kivra::KivraLookaside* list) override;
    kivra::KivraTimer* TimerCreate(kivra::KivraTimerProc proc, void* context) override;
    void TimerSet(kivra::KivraTimer* timer, kivra::u32 milliseconds) override;
    void TimerCancel(kivra::KivraTimer* timer) override;
    void TimerDestroy(kivra::KivraTimer* timer) override;
    kivra::s32 InterlockedExchange(volatile kivra::s32* target, kivra::s32 value) override;
    void* InterlockedExchangePointer(void* volatile* target, void* value) override;
    void Sleep(kivra::u32 milliseconds) override;
    void IndicateStatus(kivra::u32 status) override;
    kivra::u32 UsbCall(kivra::UsbRequest* request) override;
    kivra::u32 UsbSubmit(kivra::UsbRequest* request) override;
    void UsbCancel(kivra::UsbRequest* request) override;

    long LiveBlocks() const { return m_allocs - m_frees; }
    long Allocations() const { return m_allocs; }
    long Frees() const { return m_frees; }
    std::vector<kivra::u32> Indications();
    // Waits until `count` indications have arrived; false if the bus closed.
    bool WaitIndications(size_t count);

private:
    void TimerThread();

    CNativeUsbBus* m_bus = nullptr;
    std::atomic<long> m_allocs{0}, m_frees{0};
    std::atomic<bool> m_failAlloc{false};
    std::mutex m_indicationsLock;
    std::condition_variable m_indicationsChanged;
    std::vector<kivra::u32> m_indications;
    std::mutex m_timerLock;
    std::condition_variable m_timerChanged;
    std::vector<kivra::KivraTimer*> m_timers;
    bool m_timerQuit = false;
    std::thread* m_timerThread = nullptr;
};
