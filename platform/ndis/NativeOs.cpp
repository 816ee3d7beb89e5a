// Native operating-system services for the driver core.
#include "NativeOs.h"

#include "NativeUsbBus.h"

#include <chrono>
#include <cstdlib>

using namespace kivra;

// Backs the driver core with heap memory, mutexes, reusable element lists, a log of status values
// and one timer thread, and passes USB requests on to the bus that was set. The constructor starts
// the thread and the destructor joins it. Timer callbacks run there one after another, so a slow
// one delays the rest. m_timerLock guards the timer list and each timer's fields, but is not held
// while a callback runs. Status values have their own lock, so waiting for them does not hold up
// timers.
struct kivra::KivraLock {
    std::mutex mutex;
};

// Elements are kept for reuse as a kernel lookaside list keeps them, old
// contents and all, so that a reader past a message's end meets an earlier
// message's bytes here too.
struct kivra::KivraLookaside {
    u32 elementSize;
    std::mutex lock;
    std::vector<void*> free;
};

struct kivra::KivraTimer {
    KivraTimerProc proc;
    void* context;
    bool armed;
    std::chrono::steady_clock::time_point due;
};

CNativeOs::CNativeOs()
{
    m_timerThread = new std::thread(&CNativeOs::TimerThread, this);
}

CNativeOs::~CNativeOs()
{
    {
        // The thread holds this lock from its test of the flag until it waits, so the notification
        // cannot fall between the two and leave join() waiting for the next deadline.
        std::lock_guard<std::mutex> hold(m_timerLock);
        m_timerQuit = true;
    }
    m_timerChanged.notify_all();
    m_timerThread->join();
    delete m_timerThread;
}

void* CNativeOs::Alloc(u32 size)
{
    if (m_failAlloc)
        return nullptr;
    void* block = calloc(1, size);
    // Failed allocations are not counted, and Free ignores null, so allocations minus frees is the
    // number of live blocks.
    if (block)
        m_allocs++;
    return block;
}

void CNativeOs::Free(void* block)
{
    if (!block)
        return;
    m_frees++;
    free(block);
}

KivraLock* CNativeOs::LockCreate()
{
    return new KivraLock;
}

void CNativeOs::LockAcquire(KivraLock* lock)
{
    lock->mutex.lock();
}

void CNativeOs::LockRelease(KivraLock* lock)
{
    lock->mutex.unlock();
}

void CNativeOs::LockDestroy(KivraLock* lock)
{
    delete lock;
}

KivraLookaside* CNativeOs::LookasideCreate(u32 elementSize)
{
    KivraLookaside* list = new KivraLookaside;
    list->elementSize = elementSize;
    return list;
}

void* CNativeOs::LookasideAlloc(KivraLookaside* list)
{
    {
        std::lock_guard<std::mutex> hold(list->lock);
        // While allocations are set to fail, kept elements are passed over too and Alloc returns
        // null, so a filled list does not hide the failure. Otherwise the element freed last is
        // handed out first.
        if (!list->free.empty() && !m_failAlloc) {
            void* element = list->free.back();
            list->free.pop_back();
            return element;
        }
    }
    return Alloc(list->elementSize);
}

void CNativeOs::LookasideFree(KivraLookaside* list, void* element)
{
    std::lock_guard<std::mutex> hold(list->lock);
    list->free.push_back(element);
}

void CNativeOs::LookasideDelete(KivraLookaside* list)
{
    // Kept elements count as live blocks until this point. Elements still handed out are not on
    // the list, so they must be returned before it is deleted.
    for (void* element : list->free)
        Free(element);
    delete list;
}

KivraTimer* CNativeOs::TimerCreate(KivraTimerProc proc, void* context)
{
    KivraTimer* timer = new KivraTimer{proc, context, false, {}};
    std::lock_guard<std::mutex> hold(m_timerLock);
    m_timers.push_back(timer);
    return timer;
}

void CNativeOs::TimerSet(KivraTimer* timer, u32 milliseconds)
{
    {
        std::lock_guard<std::mutex> hold(m_timerLock);
        timer->armed = true;
        timer->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    }
    // The thread may be sleeping towards a later deadline: with one timer due in 5000 ms and this
    // one set to 100 ms, it must wake to work out a shorter wait.
    m_timerChanged.notify_all();
}

// Does not wait for a callback that the thread has already taken up; that one may still run after
// this returns.
void CNativeOs::TimerCancel(KivraTimer* timer)
{
    std::lock_guard<std::mutex> hold(m_timerLock);
    timer->armed = false;
}

void CNativeOs::TimerDestroy(KivraTimer* timer)
{
    std::lock_guard<std::mutex> hold(m_timerLock);
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (*it == timer) {
            m_timers.erase(it);
            break;
        }
    }
    delete timer;
}

void CNativeOs::TimerThread()
{
    std::unique_lock<std::mutex> hold(m_timerLock);
    while (!m_timerQuit) {
        auto now = std::chrono::steady_clock::now();
        auto next = now + std::chrono::hours(1);
        KivraTimer* due = nullptr;
        for (KivraTimer* timer : m_timers) {
            if (!timer->armed)
                continue;
            if (timer->due <= now) {
                due = timer;
                break;
            }
            if (timer->due < next)
                next = timer->due;
        }
        if (due) {
            // A timer runs once per setting, as an NDIS timer does.
            due->armed = false;
            // Copied while the lock is held, because once it is released the timer may be
            // destroyed, even by its own callback. Releasing it also lets the callback set or
            // cancel timers without deadlock.
            KivraTimerProc proc = due->proc;
            void* context = due->context;
            hold.unlock();
            proc(context);
            hold.lock();
            continue;
        }
        m_timerChanged.wait_until(hold, next);
    }
}

s32 CNativeOs::InterlockedExchange(volatile s32* target, s32 value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

void* CNativeOs::InterlockedExchangePointer(void* volatile* target, void* value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

void CNativeOs::Sleep(u32 milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void CNativeOs::IndicateStatus(u32 status)
{
    {
        std::lock_guard<std::mutex> hold(m_indicationsLock);
        m_indications.push_back(status);
    }
    m_indicationsChanged.notify_all();
}

std::vector<u32> CNativeOs::Indications()
{
    std::lock_guard<std::mutex> hold(m_indicationsLock);
    return m_indications;
}

bool CNativeOs::WaitIndications(size_t count)
{
    std::unique_lock<std::mutex> hold(m_indicationsLock);
    m_indicationsChanged.wait(hold, [&] { return m_indications.size() >= count; });
    return true;
}

u32 CNativeOs::UsbCall(UsbRequest* request)
{
    // Without a bus the error is returned at once.
    return m_bus ? m_bus->Call(request) : (u32)UsbStatusError;
}

u32 CNativeOs::UsbSubmit(UsbRequest* request)
{
    return m_bus ? m_bus->Submit(request) : (u32)UsbStatusError;
}

void CNativeOs::UsbCancel(UsbRequest* request)
{
    if (m_bus)
        m_bus->Cancel(request);
}
