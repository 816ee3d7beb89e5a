// The core's operating system on the kernel edge's C calls, and the one
// driver object that the miniport handlers of Miniport.c run. Built under
// the kernel's limits: its objects live in static storage made at
// DriverEntry, so the image has no static constructors.
#include "KivraDriver.h"
#include "KivraKernel.h"

using namespace kivra;

// Transfer copies the function number across without translating it, and the interface arrays are
// sized by these limits, so a value that differed between the two enums would ask the bus for
// another operation or break the array copies.
static_assert((int)UsbGetDeviceDescriptor == KivraUsbDeviceDescriptor
                  && (int)UsbGetConfigDescriptor == KivraUsbConfigDescriptor
                  && (int)UsbSelectConfiguration == KivraUsbSelectConfiguration
                  && (int)UsbBulkTransfer == KivraUsbBulk && (int)UsbMaxInterfaces == KivraUsbMaxInterfaces,
              "the USB functions cross the seam unchanged");

namespace {

// An empty tag that gives the operators below a signature of their own, apart from the standard
// library's placement form.
struct Placement {};

} // namespace

inline void* operator new(decltype(sizeof 0), void* at, Placement) noexcept { return at; }
// The language calls this only if a constructor throws during the matching new; static storage has
// nothing to give back.
inline void operator delete(void*, void*, Placement) noexcept {}

// No pure virtual function is ever called; if one were, stop here.
extern "C" void __cxa_pure_virtual()
{
    __builtin_trap();
}

namespace {

// A packet NDIS handed to send, as the core reads it: its buffers mapped.
struct KernelPacket : UifPacket {
    // The packet as NDIS knows it, handed back to NDIS by SendComplete.
    void* ndis;
    // KivraCoreSend allocates the block long enough for the pieces to run on past the declared
    // one, so this must stay the last field.
    UifPiece piece[1];          // `count` of them
};

// The handle is valid only between a successful Open and Close, and both reads depend on it.
class CKernelConfig : public IKivraConfig {
public:
    explicit CKernelConfig(void* context) : m_context(context) {}
    bool Open() override { return KivraKernelOpenConfig(m_context, &m_handle) != 0; }
    void Close() override { KivraKernelCloseConfig(m_handle); }
    ConfigRead ReadInteger(const char* name, bool hexadecimal, u32* value) override
    {
        return KivraKernelReadInteger(m_handle, name, hexadecimal, value) == 0 ? ConfigFound : ConfigAbsent;
    }
    ConfigRead ReadString(const char* name, char* text, u32 size) override
    {
        int result = KivraKernelReadString(m_handle, name, text, size);
        // Too long is kept apart from absent, so the caller can tell a value that did not fit from
        // one that is not there; any other nonzero result counts as absent.
        return result == 0 ? ConfigFound : result == 2 ? ConfigTooLong : ConfigAbsent;
    }

private:
    void* m_context;
    void* m_handle = nullptr;
};

// One object gives one walk: the cursor starts null and only moves forward, so a second pass needs
// a new chain.
class CPacketChain : public IKivraBufferChain {
public:
    explicit CPacketChain(void* packet) : m_packet(packet) {}
    bool NextBuffer(u8** data, u32* length) override
    {
        // True means there was a buffer, not that it is mapped: data can still come back null, and
        // the caller has to test it.
        return KivraKernelPacketBuffer(m_packet, &m_cursor, data, length) != 0;
    }

private:
    void* m_packet;
    void* m_cursor = nullptr;
};

// The debug output's line per step, in KivraStep's order.
const char* const g_stepNames[StepCount] = {
    "Kivra: stopping the OID session\n",
    "Kivra: stopping the control channel\n",
    "Kivra: stopping the flow control\n",
    "Kivra: stopping the OID layer\n",
    "Kivra: stopping PPP\n",
    "Kivra: stopping the Ethernet emulation\n",
    "Kivra: stopping the USB device\n",
    "Kivra: stopping the link-state table\n",
    "Uninstalling Win9x hook services\n",
};

// Holds no state of its own, so one object can stand behind both interfaces; locks, lists and
// timers are opaque kernel pointers cast to the core's types.
class CKernelOs : public IKivraOs, public IKivraMiniport {
public:
    void* Alloc(u32 size) override { return KivraKernelAlloc(size); }
    void Free(void* block) override { KivraKernelFree(block); }
    KivraLock* LockCreate() override { return (KivraLock*)KivraKernelLockCreate(); }
    void LockAcquire(KivraLock* lock) override { KivraKernelLockAcquire(lock); }
    void LockRelease(KivraLock* lock) override { KivraKernelLockRelease(lock); }
    void LockDestroy(KivraLock* lock) override { KivraKernelLockDestroy(lock); }
    KivraLookaside* LookasideCreate(u32 elementSize) override
    {
        return (KivraLookaside*)KivraKernelLookasideCreate(elementSize);
    }
    void* LookasideAlloc(KivraLookaside* list) override { return KivraKernelLookasideAlloc(list); }
    void LookasideFree(KivraLookaside* list, void* element) override { KivraKernelLookasideFree(list, element); }
    void LookasideDelete(KivraLookaside* list) override { KivraKernelLookasideDelete(list); }
    KivraTimer* TimerCreate(KivraTimerProc proc, void* context) override
    {
        return (KivraTimer*)KivraKernelTimerCreate(proc, context);
    }
    void TimerSet(KivraTimer* timer, u32 milliseconds) override { KivraKernelTimerSet(timer, milliseconds); }
    void TimerCancel(KivraTimer* timer) override { KivraKernelTimerCancel(timer); }
    void TimerDestroy(KivraTimer* timer) override { KivraKernelTimerDestroy(timer); }
    s32 InterlockedExchange(volatile s32* target, s32 value) override
    {
        return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
    }
    void* InterlockedExchangePointer(void* volatile* target, void* value) override
    {
        return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
    }
    void Sleep(u32 milliseconds) override { KivraKernelSleep(milliseconds); }
    void IndicateStatus(u32 status) override { KivraKernelIndicateStatus(status); }

    u32 UsbCall(UsbRequest* r) override
    {
        KivraUsbTransfer t = Transfer(r);
        u32 status = KivraKernelUsbCall(&t);
        r->transferred = t.transferred;
        r->status = t.status;
        // The pipe counts are a result, so they travel back along with the byte count and status.
        MemCopy(r->pipeCount, t.pipeCount, sizeof r->pipeCount);
        return status;
    }
    u32 UsbSubmit(UsbRequest* r) override
    {
        // A local is enough here because the submit copies it; the request itself must outlive the
        // transfer, since its edge field is where a cancel looks and the context leads back to it.
        KivraUsbTransfer t = Transfer(r);
        t.completion = &CKernelOs::Completed;
        t.context = r;
        return KivraKernelUsbSubmit(&t, &r->edge);
    }
    void UsbCancel(UsbRequest* r) override { KivraKernelUsbCancel(&r->edge); }

    void IndicateReceive(const UifReceive* context, const u8* header, const u8* data, u32 length) override
    {
        KivraKernelIndicateReceive(const_cast<UifReceive*>(context), header, data, length);
    }
    void SendComplete(UifPacket* packet, u32 status) override
    {
        // The downcast holds because every packet given to MiniportSend is a KernelPacket built by
        // KivraCoreSend. This frees the block, so the core must complete only packets for which it
        // answered pending.
        KernelPacket* p = static_cast<KernelPacket*>(packet);
        KivraKernelSendComplete(p->ndis, status);
        KivraKernelFree(p);
    }
    void WriteErrorLog(u32 code, u32 value) override { KivraKernelErrorLog(code, value); }
    void SetAttributes(u32 hangCheckSeconds, u32 flags, u32 busType) override
    {
        KivraKernelSetAttributes(hangCheckSeconds, flags, busType);
    }
    void DeregisterShutdown() override { KivraKernelDeregisterShutdown(); }
    bool InstallHookServices() override
    {
        KivraKernelDebug("Installing Win9x hook services\n");
        return KivraKernelInstallHook() != 0;
    }
    void RemoveHookServices() override { KivraKernelRemoveHook(); }
    void TraceStop(KivraStep step) override { KivraKernelDebug(g_stepNames[step]); }

private:
    static KivraUsbTransfer Transfer(const UsbRequest* r)
    {
        // Zeroing first leaves the results and pipe counts at zero and the completion null, which
        // is how a synchronous call goes out.
        KivraUsbTransfer t = {};
        t.function = r->function;
        t.pipeIndex = r->pipeIndex;
        t.directionIn = r->directionIn;
        t.buffer = r->buffer;
        t.length = r->length;
        t.interfaceCount = r->interfaceCount;
        MemCopy(t.interfaceNumber, r->interfaceNumber, sizeof t.interfaceNumber);
        t.maxTransferSize = r->maxTransferSize;
        return t;
    }
    static void Completed(KivraUsbTransfer* t)
    {
        UsbRequest* r = static_cast<UsbRequest*>(t->context);
        r->transferred = t->transferred;
        r->status = t->status;
        // Called last, with the results already stored: the request's owner may reuse or release
        // it from here, so nothing touches it afterwards.
        r->completion(r, r->context);
    }
};

// Raw aligned bytes need no constructor at load time; the objects come to life in KivraCoreCreate.
alignas(CKernelOs) unsigned char g_osSpace[sizeof(CKernelOs)];
alignas(CKivraDriver) unsigned char g_driverSpace[sizeof(CKivraDriver)];
CKernelOs* g_os;
CKivraDriver* g_driver;

} // namespace

extern "C" {

// Must run before the other entry points, which use g_driver without testing it. The OS object
// comes first because the driver takes it by reference, once for each of its two interfaces.
void KivraCoreCreate(void)
{
    g_os = new (g_osSpace, Placement()) CKernelOs;
    g_driver = new (g_driverSpace, Placement()) CKivraDriver(*g_os, *g_os);
}

KivraWord KivraCoreInitialize(KivraWord* openErrorStatus, KivraWord* selectedMedium, const KivraWord* media,
                              KivraWord mediumCount, void* handle, void* configurationContext)
{
    // Lives on the stack for this call only, so the driver must not keep a reference to it.
    CKernelConfig config(configurationContext);
    return g_driver->MiniportInitialize(openErrorStatus, selectedMedium, media, mediumCount, handle, config);
}

void KivraCoreHalt(void)
{
    g_driver->MiniportHalt();
}

KivraWord KivraCoreReset(int* addressingReset)
{
    // The core writes a bool while the seam carries an int, so the answer passes through a local.
    bool reset = false;
    KivraWord status = g_driver->MiniportReset(&reset);
    *addressingReset = reset;
    return status;
}

// The core keeps a sent packet until it completes it; its buffers are
// mapped once, here.
KivraWord KivraCoreSend(void* ndisPacket)
{
    void* cursor = nullptr;
    u8* data;
    u32 length, count = 0;
    // First walk: only counts, so that the block can be allocated once at its full size.
    while (KivraKernelPacketBuffer(ndisPacket, &cursor, &data, &length))
        count++;
    // One piece is already inside the struct: three buffers add room for two more, while none or
    // one add nothing.
    KernelPacket* p = (KernelPacket*)KivraKernelAlloc(sizeof(KernelPacket) + (count ? count - 1 : 0) * sizeof(UifPiece));
    if (!p)
        return NdisStatusResources;
    p->ndis = ndisPacket;
    p->pieces = p->piece;
    p->count = count;
    p->next = nullptr;
    cursor = nullptr;
    // Second walk, restarted by the null cursor; the bound on i keeps it within the pieces
    // allocated.
    for (u32 i = 0; i < count && KivraKernelPacketBuffer(ndisPacket, &cursor, &data, &length); i++) {
        if (!data) {
            // The core has not seen the packet yet, so freeing the block here undoes everything.
            KivraKernelFree(p);
            return NdisStatusFailure;
        }
        p->piece[i].data = data;
        p->piece[i].length = length;
    }
    u32 status = g_driver->MiniportSend(p);
    // On pending the core owns the block and SendComplete frees it, perhaps before MiniportSend
    // has even returned, so p must not be touched then. Any other status means no completion
    // follows and the block is freed here.
    if (status != NdisStatusPending)
        KivraKernelFree(p);
    return status;
}

KivraWord KivraCoreTransferData(void* ndisPacket, KivraWord* transferred, void* receiveContext, KivraWord offset,
                                KivraWord count)
{
    // Here the NDIS packet is the destination, its buffers mapped one by one as the driver asks
    // for them; the receive context is the pointer IndicateReceive passed up.
    CPacketChain chain(ndisPacket);
    return g_driver->MiniportTransferData(chain, transferred, static_cast<const UifReceive*>(receiveContext), offset,
                                          count);
}

KivraWord KivraCoreQuery(KivraWord oid, void* buffer, KivraWord length, KivraWord* written, KivraWord* needed)
{
    return g_driver->MiniportQueryInformation(oid, (u8*)buffer, length, written, needed);
}

KivraWord KivraCoreSet(KivraWord oid, void* buffer, KivraWord length, KivraWord* read, KivraWord* needed)
{
    // A set request only reads the caller's buffer, hence the const cast, where a query writes
    // into it.
    return g_driver->MiniportSetInformation(oid, (const u8*)buffer, length, read, needed);
}

} // extern "C"
