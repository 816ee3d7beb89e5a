// The operating system as the core sees it: the one allocation routine,
// spin locks, lookaside pools, timers, interlocked exchange, indications to
// the protocol above and requests to the USB bus below. The kernel edge
// maps it onto NDIS, URBs and IRPs; platform/ndis gives the native one the
// tests run on, with threads, so that completions race as on Windows.
#pragma once

#include "KivraTypes.h"

namespace kivra {

struct KivraLock;
struct KivraLookaside;
struct KivraTimer;

typedef void (*KivraTimerProc)(void* context);

// USB request block of the core's own; the edge turns it into a URB.
enum UsbFunction : u32 {
    UsbGetDeviceDescriptor,     // 18 bytes, descriptor type 1
    UsbGetConfigDescriptor,     // descriptor type 2, up to `length`
    UsbSelectConfiguration,     // the interfaces found, alternate setting 0
    UsbBulkTransfer,            // on `pipeIndex` of the first interface
};

enum { UsbMaxInterfaces = 16 };

// The bus's status codes (USBD_STATUS-like): 0 is success.
enum UsbStatus : u32 {
    UsbStatusSuccess = 0,
    UsbStatusError = 0xC0000001,
    UsbStatusCancelled = 0xC0010000,
    UsbStatusNoMemory = 0xC0000017,
};

struct UsbRequest;
typedef void (*UsbCompletionProc)(UsbRequest* request, void* context);

struct UsbRequest {
    UsbFunction function;
    u32 pipeIndex;              // 2: bulk IN, 3: bulk OUT
    bool directionIn;
    u8* buffer;
    u32 length;
    u32 transferred;            // set by the bus
    u32 status;                 // set by the bus
    // Select configuration: interface numbers in, pipe counts out.
    u32 interfaceCount;
    u8 interfaceNumber[UsbMaxInterfaces];
    u8 pipeCount[UsbMaxInterfaces];
    u32 maxTransferSize;
    // Asynchronous transfers complete here, on the bus's own thread.
    UsbCompletionProc completion;
    void* context;
    // Claimed by whichever of the completion routine and the stop path
    // finishes second: that one frees the request.
    volatile s32 done;
    void* message;              // the write's message buffer
    // The edge's record of the request while the bus holds it; a cancel
    // finds the bus's side of it here.
    void* volatile edge;
};

class IKivraOs {
public:
    // One allocation routine for all of the driver's own memory, zero-filled.
    virtual void* Alloc(u32 size) = 0;
    virtual void Free(void* block) = 0;

    virtual KivraLock* LockCreate() = 0;
    virtual void LockAcquire(KivraLock* lock) = 0;
    virtual void LockRelease(KivraLock* lock) = 0;
    virtual void LockDestroy(KivraLock* lock) = 0;

    virtual KivraLookaside* LookasideCreate(u32 elementSize) = 0;
    virtual void* LookasideAlloc(KivraLookaside* list) = 0;
    virtual void LookasideFree(KivraLookaside* list, void* element) = 0;
    virtual void LookasideDelete(KivraLookaside* list) = 0;

    virtual KivraTimer* TimerCreate(KivraTimerProc proc, void* context) = 0;
    virtual void TimerSet(KivraTimer* timer, u32 milliseconds) = 0;
    virtual void TimerCancel(KivraTimer* timer) = 0;
    virtual void TimerDestroy(KivraTimer* timer) = 0;

    virtual s32 InterlockedExchange(volatile s32* target, s32 value) = 0;
    virtual void* InterlockedExchangePointer(void* volatile* target, void* value) = 0;
    virtual void Sleep(u32 milliseconds) = 0;

    // Status indications to the protocol above (media connect, disconnect).
    virtual void IndicateStatus(u32 status) = 0;

    // A request waited on to its end; answers its final status.
    virtual u32 UsbCall(UsbRequest* request) = 0;
    // A bulk transfer completed later through request->completion; answers
    // NdisStatusPending once the bus holds it.
    virtual u32 UsbSubmit(UsbRequest* request) = 0;
    virtual void UsbCancel(UsbRequest* request) = 0;

protected:
    ~IKivraOs() {}
};

// A spin lock held for the scope of a block.
class KivraLockHold {
public:
    KivraLockHold(IKivraOs& os, KivraLock* lock) : m_os(os), m_lock(lock) { os.LockAcquire(lock); }
    ~KivraLockHold() { m_os.LockRelease(m_lock); }
    KivraLockHold(const KivraLockHold&) = delete;
    KivraLockHold& operator=(const KivraLockHold&) = delete;

private:
    IKivraOs& m_os;
    KivraLock* m_lock;
};

} // namespace kivra
