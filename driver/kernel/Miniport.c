/* Kivra's kernel edge on NDIS, WDM and the USB stack: DriverEntry and the
 * miniport handler table, the configuration reads, the error log, the one
 * allocation routine, spin locks, lookaside lists, NDIS timers, indications,
 * and the IRPs and URBs of the USB requests. The driver itself runs in
 * KernelOs.cpp; this file only translates. */
#include "KivraNdis.h"
#include "KivraKernel.h"

/* The low byte is stored first, so the bytes in memory run 4B 76 72 61, which reads Kvra. Pool
   blocks and lookaside elements share the tag and are counted together in a dump. */
#define KIVRA_POOL_TAG ((ULONG)0x6172764B)   /* "Kvra" in a pool dump */

/* NT_SUCCESS-style status the core's USB transport compares with. */
#define KIVRA_USB_FAILED 0xC0000001u

static NDIS_HANDLE g_wrapper;
/* Timers, indications, send completions, attributes and the error log all pass this to NDIS, so
   none of them can be used before MiniportInitialize has stored it. */
static NDIS_HANDLE g_handle;            /* the adapter's, from Initialize */
static PDEVICE_OBJECT g_nextDevice;     /* the USB stack below the adapter */
static USBD_CONFIGURATION_HANDLE g_configuration;
static USBD_PIPE_INFORMATION g_pipes[8];
/* Stays 0 until a configuration has been selected, which makes Build refuse bulk transfers until
   then. It never exceeds the 8 entries of g_pipes. */
static ULONG g_pipeCount;
static KSPIN_LOCK g_usbLock;            /* guards the requests' slots */
static const unsigned char* g_configDescriptor;   /* the last one fetched, the core's */

/* ---- memory, locks, lookaside lists, timers ---------------------------- */

void* KivraKernelAlloc(KivraWord size)
{
    void* block = NULL;
    if (NdisAllocateMemoryWithTag(&block, size, KIVRA_POOL_TAG) != NDIS_STATUS_SUCCESS)
        return NULL;
    /* Pool memory arrives with old contents. Callers get it zeroed, so fields they don't set, such
       as those of a new KivraTimer or KivraUsbFlight, start as null or 0. */
    NdisZeroMemory(block, size);
    return block;
}

/* Takes only blocks from KivraKernelAlloc. Null is ignored, but lookaside elements have to go back
   to their own list. */
void KivraKernelFree(void* block)
{
    if (block)
        NdisFreeMemory(block, 0, 0);
}

/* The core sees the lock only as an opaque pointer, so it needs no NDIS types. Null means the pool
   had no memory, and the other lock functions don't check for it. */
void* KivraKernelLockCreate(void)
{
    PNDIS_SPIN_LOCK lock = (PNDIS_SPIN_LOCK)KivraKernelAlloc(sizeof(NDIS_SPIN_LOCK));
    if (lock)
        NdisAllocateSpinLock(lock);
    return lock;
}

/* Raises the processor to DISPATCH_LEVEL and keeps the old level inside the lock. The holder
   therefore must not sleep, wait or touch pageable memory, and acquiring the same lock twice on
   one thread deadlocks. */
void KivraKernelLockAcquire(void* lock)
{
    NdisAcquireSpinLock((PNDIS_SPIN_LOCK)lock);
}

void KivraKernelLockRelease(void* lock)
{
    NdisReleaseSpinLock((PNDIS_SPIN_LOCK)lock);
}

void KivraKernelLockDestroy(void* lock)
{
    NdisFreeSpinLock((PNDIS_SPIN_LOCK)lock);
    KivraKernelFree(lock);
}

void* KivraKernelLookasideCreate(KivraWord elementSize)
{
    PNPAGED_LOOKASIDE_LIST list = (PNPAGED_LOOKASIDE_LIST)KivraKernelAlloc(sizeof(NPAGED_LOOKASIDE_LIST));
    /* With no allocate or free routine given, the list falls back on the system's pool routines.
       Each element has the one size fixed here, and the depth argument is reserved and has to be
       0. */
    if (list)
        NdisInitializeNPagedLookasideList(list, NULL, NULL, 0, elementSize, KIVRA_POOL_TAG, 0);
    return list;
}

/* Unlike KivraKernelAlloc, this does not clear the element: a recycled one still holds what its
   last user wrote. It returns null when the list is empty and the pool has no memory. */
void* KivraKernelLookasideAlloc(void* list)
{
    return NdisAllocateFromNPagedLookasideList((PNPAGED_LOOKASIDE_LIST)list);
}

void KivraKernelLookasideFree(void* list, void* element)
{
    NdisFreeToNPagedLookasideList((PNPAGED_LOOKASIDE_LIST)list, element);
}

/* Deleting frees only the elements resting in the list, so those handed out have to be returned
   first. The list header is a separate block and goes last. */
void KivraKernelLookasideDelete(void* list)
{
    NdisDeleteNPagedLookasideList((PNPAGED_LOOKASIDE_LIST)list);
    KivraKernelFree(list);
}

/* The NDIS timer and its callback live in one block, so the pointer given to the core is also the
   context that TimerFired gets back. */
typedef struct KivraTimer {
    NDIS_MINIPORT_TIMER timer;
    void (*proc)(void* context);
    void* context;
} KivraTimer;

/* Adapts the four-argument NDIS callback to the core's one-argument procedure. It runs at
   DISPATCH_LEVEL, so the procedure must not block. */
static VOID NTAPI TimerFired(PVOID system1, PVOID context, PVOID system2, PVOID system3)
{
    KivraTimer* t = (KivraTimer*)context;
    (void)system1;
    (void)system2;
    (void)system3;
    t->proc(t->context);
}

void* KivraKernelTimerCreate(void (*proc)(void* context), void* context)
{
    KivraTimer* t = (KivraTimer*)KivraKernelAlloc(sizeof(KivraTimer));
    if (!t)
        return NULL;
    /* The procedure and its context are stored before the timer is initialized, so the block is
       complete before NDIS learns of it. */
    t->proc = proc;
    t->context = context;
    NdisMInitializeTimer(&t->timer, g_handle, TimerFired, t);
    return t;
}

/* The timer fires once for each call. Setting it again while it is still pending replaces the
   earlier due time rather than adding a second expiry. */
void KivraKernelTimerSet(void* timer, KivraWord milliseconds)
{
    NdisMSetTimer(&((KivraTimer*)timer)->timer, milliseconds);
}

void KivraKernelTimerCancel(void* timer)
{
    BOOLEAN cancelled;
    NdisMCancelTimer(&((KivraTimer*)timer)->timer, &cancelled);
}

/* The NDIS timer object is part of this block, so it must be neither pending nor running its
   procedure when the block is freed. */
void KivraKernelTimerDestroy(void* timer)
{
    KivraKernelFree(timer);
}

void KivraKernelSleep(KivraWord milliseconds)
{
    /* NdisMSleep counts microseconds, so 20 milliseconds become 20000. It blocks the thread and
       may be called only at PASSIVE_LEVEL, never from a timer procedure or with a spin lock held. */
    NdisMSleep(milliseconds * 1000);
}

/* ---- indications, error log, attributes -------------------------------- */

void KivraKernelIndicateStatus(KivraWord status)
{
    /* The status carries no buffer of its own. The complete call closes the indication, so
       protocols can do the work they postponed. */
    NdisMIndicateStatus(g_handle, (NDIS_STATUS)status, NULL, 0);
    NdisMIndicateStatusComplete(g_handle);
}

/* The whole frame is the lookahead: the protocol copies what it needs or
 * asks transfer-data, which copies from this same frame. */
void KivraKernelIndicateReceive(void* context, const unsigned char* header, const unsigned char* data,
                                KivraWord length)
{
    /* The header is passed apart from the data and has the 14 bytes of an Ethernet header: two
       6-byte addresses and a 2-byte type. The length counts only what follows it. The context
       comes back as receiveContext in MiniportTransferData, which is how the core finds the frame
       again. */
    NdisMEthIndicateReceive(g_handle, context, (PCHAR)header, 14, (PVOID)data, length, length);
    NdisMEthIndicateReceiveComplete(g_handle);
}

/* Finishes a send that MiniportSend answered with NDIS_STATUS_PENDING. The packet belongs to the
   protocol again after this call and must not be touched. */
void KivraKernelSendComplete(void* ndisPacket, KivraWord status)
{
    NdisMSendComplete(g_handle, (PNDIS_PACKET)ndisPacket, (NDIS_STATUS)status);
}

void KivraKernelErrorLog(KivraWord code, KivraWord value)
{
    /* The 1 is the number of values that follow, so each log entry carries exactly one. */
    NdisWriteErrorLogEntry(g_handle, (NDIS_ERROR_CODE)code, 1, (ULONG)value);
}

void KivraKernelSetAttributes(KivraWord hangCheckSeconds, KivraWord flags, KivraWord busType)
{
    /* The second g_handle is the adapter context NDIS hands to the handlers. They ignore it,
       because the driver keeps its state in globals and serves a single adapter. */
    NdisMSetAttributesEx(g_handle, g_handle, hangCheckSeconds, flags, (NDIS_INTERFACE_TYPE)busType);
}

void KivraKernelDeregisterShutdown(void)
{
    NdisMDeregisterAdapterShutdownHandler(g_handle);
}

/* Registering a device block with the Windows 98 and ME virtual machine
 * manager takes VxD service calls and a register-based control procedure
 * that this compiler cannot express as the system expects; the hook's
 * control procedure is built (HookControl) but never registered. */
int KivraKernelInstallHook(void)
{
    DbgPrint("Kivra: the Win9x hook services are not available\n");
    return 0;
}

/* KivraKernelInstallHook registers nothing, so there is nothing to take back. */
void KivraKernelRemoveHook(void)
{
}

void KivraKernelDebug(const char* text)
{
    /* The text goes through %s, so a percent sign in it is printed and not taken for a format. */
    DbgPrint("%s", text);
}

/* ---- configuration ----------------------------------------------------- */

int KivraKernelOpenConfig(void* configurationContext, void** handle)
{
    NDIS_STATUS status;
    NDIS_HANDLE configuration;
    NdisOpenConfiguration(&status, &configuration, (NDIS_HANDLE)configurationContext);
    /* On failure the caller's handle is left as it was, and there is nothing to close. A nonzero
       return obliges the caller to call KivraKernelCloseConfig. */
    if (status != NDIS_STATUS_SUCCESS)
        return 0;
    *handle = configuration;
    return 1;
}

void KivraKernelCloseConfig(void* handle)
{
    NdisCloseConfiguration((NDIS_HANDLE)handle);
}

/* Value names are ASCII; NDIS wants them counted and wide. */
static int Read(void* handle, const char* name, NDIS_PARAMETER_TYPE type, PNDIS_CONFIGURATION_PARAMETER* value)
{
    WCHAR wide[32];
    NDIS_STRING keyword;
    NDIS_STATUS status;
    USHORT n = 0;
    /* The last of the 32 places is kept for the terminator, so a name longer than 31 characters is
       cut and looked up under the shortened form. */
    while (name[n] && n < 31) {
        wide[n] = (WCHAR)name[n];
        n++;
    }
    wide[n] = 0;
    keyword.Buffer = wide;
    /* Both lengths are in bytes, and Length leaves the terminator out: a name of 5 characters
       gives 10 and 12. */
    keyword.Length = (USHORT)(n * sizeof(WCHAR));
    keyword.MaximumLength = (USHORT)((n + 1) * sizeof(WCHAR));
    NdisReadConfiguration(&status, value, (NDIS_HANDLE)handle, &keyword, type);
    return status == NDIS_STATUS_SUCCESS;
}

/* Returns 0 when the value was read and 1 when it is absent or unreadable; in that case the
   caller's value is untouched, so a default put there beforehand survives. The hexadecimal flag
   chooses how a value stored as text is converted. */
int KivraKernelReadInteger(void* handle, const char* name, int hexadecimal, KivraWord* value)
{
    PNDIS_CONFIGURATION_PARAMETER parameter;
    if (!Read(handle, name, hexadecimal ? NdisParameterHexInteger : NdisParameterInteger, &parameter))
        return 1;
    *value = (KivraWord)parameter->ParameterData.IntegerData;
    return 0;
}

/* Wide characters become 8-bit ones; past the size only the first
 * size - 1 are kept, and the value says it was longer. */
int KivraKernelReadString(void* handle, const char* name, char* text, KivraWord size)
{
    PNDIS_CONFIGURATION_PARAMETER parameter;
    ULONG length, i;
    if (!Read(handle, name, NdisParameterString, &parameter))
        return 1;
    length = parameter->ParameterData.StringData.Length / sizeof(WCHAR);
    /* With a size of 4, "abc" is copied whole and returns 0, while "abcd" stops after three
       characters and returns 2. */
    for (i = 0; i < length && i + 1 < size; i++)
        text[i] = (char)parameter->ParameterData.StringData.Buffer[i];
    text[i] = 0;
    return length < size ? 0 : 2;
}

/* ---- packets ----------------------------------------------------------- */

int KivraKernelPacketBuffer(void* ndisPacket, void** cursor, unsigned char** data, KivraWord* length)
{
    PNDIS_BUFFER buffer;
    PVOID address = NULL;
    UINT bytes = 0;
    if (*cursor) {
        NdisGetNextBuffer((PNDIS_BUFFER)*cursor, &buffer);
    } else {
        buffer = ((PNDIS_PACKET)ndisPacket)->Private.Head;
    }
    if (!buffer)
        return 0;
    *cursor = buffer;
    /* The safe query reports a failed mapping through a null address instead of stopping the
       system. The return value is still 1 then, so callers have to look at the data pointer too. */
    NdisQueryBufferSafe(buffer, &address, &bytes, NormalPagePriority);
    *data = (unsigned char*)address;
    *length = bytes;
    return 1;
}

/* ---- USB --------------------------------------------------------------- */

static NTSTATUS CallUsb(PURB urb)
{
    KEVENT event;
    IO_STATUS_BLOCK io;
    PIRP irp;
    PIO_STACK_LOCATION stack;
    NTSTATUS status;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    /* The TRUE makes this an internal device control request, the kind the USB stack expects. The
       I/O manager frees an IRP built this way when it completes, so no path here does so. */
    irp = IoBuildDeviceIoControlRequest(IOCTL_INTERNAL_USB_SUBMIT_URB, g_nextDevice, NULL, 0, NULL, 0, TRUE,
                                        &event, &io);
    if (!irp)
        return STATUS_INSUFFICIENT_RESOURCES;
    stack = IoGetNextIrpStackLocation(irp);
    stack->Parameters.Others.Argument1 = urb;
    status = IoCallDriver(g_nextDevice, irp);
    /* The event and the status block are on this stack, so the function must not return while the
       IRP is pending. When the call finishes at once, its return value is already the result. */
    if (status == STATUS_PENDING) {
        KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, NULL);
        status = io.Status;
    }
    return status;
}

static KivraWord Select(KivraUsbTransfer* t)
{
    /* The extra entry stays zero, and its null descriptor marks the end of the list for
       USBD_CreateConfigurationRequestEx. Clamping count to the maximum keeps that entry free. */
    USBD_INTERFACE_LIST_ENTRY list[KivraUsbMaxInterfaces + 1];
    PUSB_CONFIGURATION_DESCRIPTOR config = (PUSB_CONFIGURATION_DESCRIPTOR)g_configDescriptor;
    PURB urb;
    NTSTATUS status;
    ULONG i, count = t->interfaceCount < KivraUsbMaxInterfaces ? t->interfaceCount : KivraUsbMaxInterfaces;
    NdisZeroMemory(list, sizeof list);
    if (!config)
        return KIVRA_USB_FAILED;
    for (i = 0; i < count; i++) {
        /* Each interface is looked up by number with alternate setting 0; the three -1 arguments
           accept any class, subclass and protocol. A number missing from the descriptor ends the
           selection before anything is sent. */
        list[i].InterfaceDescriptor = USBD_ParseConfigurationDescriptorEx(config, config, t->interfaceNumber[i],
                                                                          0, -1, -1, -1);
        if (!list[i].InterfaceDescriptor)
            return KIVRA_USB_FAILED;
    }
    urb = USBD_CreateConfigurationRequestEx(config, list);
    if (!urb)
        return KIVRA_USB_FAILED;
    /* The transfer limit is part of the select request, so it has to be filled in after the URB is
       created and before it is sent. */
    for (i = 0; i < count; i++) {
        ULONG p;
        for (p = 0; p < list[i].Interface->NumberOfPipes; p++)
            list[i].Interface->Pipes[p].MaximumTransferSize = t->maxTransferSize;
    }
    status = CallUsb(urb);
    if (NT_SUCCESS(status) && USBD_SUCCESS(urb->UrbHeader.Status)) {
        g_configuration = urb->UrbSelectConfiguration.ConfigurationHandle;
        /* Pipe handles are valid only once the selection has succeeded. Those of the first
           interface are copied because the URB that holds them is freed below; for the other
           interfaces only the pipe counts are reported. */
        g_pipeCount = list[0].Interface->NumberOfPipes < 8 ? list[0].Interface->NumberOfPipes : 8;
        NdisMoveMemory(g_pipes, list[0].Interface->Pipes, g_pipeCount * sizeof(USBD_PIPE_INFORMATION));
        for (i = 0; i < count; i++)
            t->pipeCount[i] = (unsigned char)list[i].Interface->NumberOfPipes;
        t->status = 0;
    } else {
        t->status = KIVRA_USB_FAILED;
    }
    /* USBD_CreateConfigurationRequestEx takes the URB from pool and leaves it to the caller, so it
       is freed after success and failure alike. */
    ExFreePool(urb);
    return t->status;
}

/* Builds the URB of a descriptor fetch or a bulk transfer in `urb`. */
static int Build(KivraUsbTransfer* t, PURB urb)
{
    NdisZeroMemory(urb, sizeof(URB));
    if (t->function == KivraUsbDeviceDescriptor || t->function == KivraUsbConfigDescriptor) {
        UCHAR type = t->function == KivraUsbDeviceDescriptor ? USB_DEVICE_DESCRIPTOR_TYPE
                                                             : USB_CONFIGURATION_DESCRIPTOR_TYPE;
        /* Only the pointer is kept. Select parses the descriptor in place later, so the core's
           buffer has to stay allocated and unchanged until then. */
        if (type == USB_CONFIGURATION_DESCRIPTOR_TYPE)
            g_configDescriptor = t->buffer;
        UsbBuildGetDescriptorRequest(urb, (USHORT)sizeof(struct _URB_CONTROL_DESCRIPTOR_REQUEST), type, 0, 0,
                                     t->buffer, NULL, t->length, NULL);
        return 1;
    }
    /* Refuses other functions and pipes beyond the table before a handle is read from it. With two
       pipes, indexes 0 and 1 pass and 2 is refused. */
    if (t->function != KivraUsbBulk || t->pipeIndex >= g_pipeCount)
        return 0;
    /* An inbound transfer may end with fewer bytes than the buffer holds; the short-transfer flag
       makes that a success, and Transferred tells how many came. */
    UsbBuildInterruptOrBulkTransferRequest(urb, (USHORT)sizeof(struct _URB_BULK_OR_INTERRUPT_TRANSFER),
                                           g_pipes[t->pipeIndex].PipeHandle, t->buffer, NULL, t->length,
                                           USBD_SHORT_TRANSFER_OK
                                               | (t->directionIn ? USBD_TRANSFER_DIRECTION_IN : 0),
                                           NULL);
    return 1;
}

/* The stack writes the moved byte count back into the URB, whose layout depends on the request, so
   the function picks the member to read. */
static KivraWord Transferred(KivraUsbTransfer* t, PURB urb)
{
    if (t->function == KivraUsbBulk)
        return urb->UrbBulkOrInterruptTransfer.TransferBufferLength;
    return urb->UrbControlDescriptorRequest.TransferBufferLength;
}

/* The synchronous path: the URB can live on this stack because CallUsb returns only after the
   transfer is done. Success needs both the IRP's status and the URB's own status to be good. */
KivraWord KivraKernelUsbCall(KivraUsbTransfer* t)
{
    URB urb;
    NTSTATUS status;
    if (t->function == KivraUsbSelectConfiguration)
        return Select(t);
    if (!Build(t, &urb))
        return KIVRA_USB_FAILED;
    status = CallUsb(&urb);
    t->transferred = Transferred(t, &urb);
    t->status = NT_SUCCESS(status) && USBD_SUCCESS(urb.UrbHeader.Status) ? 0 : KIVRA_USB_FAILED;
    return t->status;
}

/* An asynchronous transfer's IRP, URB and copy of the request. Two may
 * hold it: the IRP in flight and, for a moment, a cancel; whichever lets go
 * last frees it. */
typedef struct KivraUsbFlight {
    URB urb;
    PIRP irp;
    KivraUsbTransfer transfer;
    void* volatile* slot;
    volatile LONG holders;
} KivraUsbFlight;

static void LetGo(KivraUsbFlight* f)
{
    /* The interlocked decrement gives 0 to exactly one caller, so the IRP and the block are freed
       once even if completion and cancel finish on different processors. */
    if (InterlockedDecrement(&f->holders) == 0) {
        IoFreeIrp(f->irp);
        KivraKernelFree(f);
    }
}

static NTSTATUS NTAPI Completed(PDEVICE_OBJECT device, PIRP irp, PVOID context)
{
    KivraUsbFlight* f = (KivraUsbFlight*)context;
    KivraUsbTransfer* t = &f->transfer;
    KIRQL irql;
    (void)device;
    /* Unhooked first: once the core hears of the completion it may free
     * its request, and a cancel must no longer find this IRP through it. */
    KeAcquireSpinLock(&g_usbLock, &irql);
    *f->slot = NULL;
    KeReleaseSpinLock(&g_usbLock, irql);
    /* The block is still safe to read after the slot is cleared, because the completion's own hold
       is given up only at the end. */
    t->transferred = Transferred(t, &f->urb);
    if (NT_SUCCESS(irp->IoStatus.Status) && USBD_SUCCESS(f->urb.UrbHeader.Status))
        t->status = 0;
    else
        t->status = irp->IoStatus.Status == STATUS_CANCELLED ? 0xC0010000u : KIVRA_USB_FAILED;
    t->completion(t);
    LetGo(f);
    /* LetGo may already have freed the IRP, so this status stops the I/O manager from processing
       it any further. */
    return STATUS_MORE_PROCESSING_REQUIRED;
}

/* Starts a transfer and returns without waiting. NDIS_STATUS_PENDING means the completion
   procedure will deliver the outcome, even an immediate failure; any other status means nothing
   was sent, the slot is unchanged and no completion follows. */
KivraWord KivraKernelUsbSubmit(const KivraUsbTransfer* transfer, void* volatile* slot)
{
    KivraUsbFlight* f = (KivraUsbFlight*)KivraKernelAlloc(sizeof(KivraUsbFlight));
    PIO_STACK_LOCATION stack;
    if (!f)
        return NDIS_STATUS_RESOURCES;
    /* The request is copied so the caller's structure need not outlive this call. The data buffer
       is not copied and has to stay valid until completion. */
    f->transfer = *transfer;
    if (!Build(&f->transfer, &f->urb)) {
        KivraKernelFree(f);
        return NDIS_STATUS_FAILURE;
    }
    f->irp = IoAllocateIrp((CCHAR)(g_nextDevice->StackSize + 1), FALSE);
    if (!f->irp) {
        KivraKernelFree(f);
        return NDIS_STATUS_RESOURCES;
    }
    f->slot = slot;
    /* This first hold belongs to the IRP in flight and is given up by Completed. It has to be in
       place before the slot makes the block visible to a cancel. */
    f->holders = 1;
    *slot = f;
    stack = IoGetNextIrpStackLocation(f->irp);
    stack->MajorFunction = IRP_MJ_INTERNAL_DEVICE_CONTROL;
    stack->Parameters.DeviceIoControl.IoControlCode = IOCTL_INTERNAL_USB_SUBMIT_URB;
    stack->Parameters.Others.Argument1 = &f->urb;
    /* The three TRUE values have Completed called on success, error and cancel alike, so the hold
       is released however the transfer ends. */
    IoSetCompletionRoutine(f->irp, Completed, f, TRUE, TRUE, TRUE);
    /* The completion may run before this call returns and free the block, so f must not be used
       afterwards. The return value is dropped because Completed reports the result. */
    IoCallDriver(g_nextDevice, f->irp);
    return NDIS_STATUS_PENDING;
}

void KivraKernelUsbCancel(void* volatile* slot)
{
    KivraUsbFlight* f;
    KIRQL irql;
    KeAcquireSpinLock(&g_usbLock, &irql);
    /* Completed clears the slot under the same lock, so a block found here still has its IRP's
       hold. Adding a second hold before unlocking keeps it alive: holders goes from 1 to 2, a
       completion meanwhile brings it to 1, and the LetGo below frees it. */
    f = (KivraUsbFlight*)*slot;
    if (f)
        InterlockedIncrement(&f->holders);
    KeReleaseSpinLock(&g_usbLock, irql);
    if (f) {
        /* Called with the lock released, because cancelling can complete the IRP on this very
           thread, and Completed takes g_usbLock itself. An IRP that has already finished is not
           harmed, as the extra hold keeps it allocated. */
        IoCancelIrp(f->irp);
        LetGo(f);
    }
}

/* ---- the miniport handlers --------------------------------------------- */

static NDIS_STATUS NTAPI MiniportInitialize(PNDIS_STATUS openErrorStatus, PUINT selectedMediumIndex,
                                            PNDIS_MEDIUM mediumArray, UINT mediumArraySize,
                                            NDIS_HANDLE adapterHandle, NDIS_HANDLE configurationContext)
{
    PDEVICE_OBJECT physical = NULL, functional = NULL;
    KivraWord openError = 0, selected = 0, status;
    /* Both globals are filled before the core starts, because its initialization may call back
       into functions here that need the adapter handle or the device below. */
    g_handle = adapterHandle;
    NdisMGetDeviceProperty(adapterHandle, &physical, &functional, &g_nextDevice, NULL, NULL);
    status = KivraCoreInitialize(&openError, &selected, (const KivraWord*)mediumArray, mediumArraySize,
                                 adapterHandle, configurationContext);
    *openErrorStatus = (NDIS_STATUS)openError;
    *selectedMediumIndex = selected;
    return (NDIS_STATUS)status;
}

static VOID NTAPI MiniportHalt(NDIS_HANDLE context)
{
    (void)context;
    KivraCoreHalt();
}

static NDIS_STATUS NTAPI MiniportQueryInformation(NDIS_HANDLE context, NDIS_OID oid, PVOID buffer, ULONG length,
                                                  PULONG written, PULONG needed)
{
    /* The core counts in its own word type, so locals starting at 0 take its results and are then
       copied to the NDIS pointers. */
    KivraWord w = 0, n = 0, status;
    (void)context;
    status = KivraCoreQuery(oid, buffer, length, &w, &n);
    *written = w;
    *needed = n;
    return (NDIS_STATUS)status;
}

static NDIS_STATUS NTAPI MiniportSetInformation(NDIS_HANDLE context, NDIS_OID oid, PVOID buffer, ULONG length,
                                                PULONG read, PULONG needed)
{
    KivraWord r = 0, n = 0, status;
    (void)context;
    if (!read || !needed)
        return NDIS_STATUS_FAILURE;
    status = KivraCoreSet(oid, buffer, length, &r, &n);
    *read = r;
    *needed = n;
    return (NDIS_STATUS)status;
}

static NDIS_STATUS NTAPI MiniportReset(PBOOLEAN addressingReset, NDIS_HANDLE context)
{
    int reset = 0;
    KivraWord status = KivraCoreReset(&reset);
    (void)context;
    *addressingReset = reset ? TRUE : FALSE;
    return (NDIS_STATUS)status;
}

static NDIS_STATUS NTAPI MiniportSend(NDIS_HANDLE context, PNDIS_PACKET packet, UINT flags)
{
    (void)context;
    (void)flags;
    /* If the core answers NDIS_STATUS_PENDING, it keeps the packet until KivraKernelSendComplete;
       with any other status the protocol has it back at once. */
    return (NDIS_STATUS)KivraCoreSend(packet);
}

static NDIS_STATUS NTAPI MiniportTransferData(PNDIS_PACKET packet, PUINT transferred, NDIS_HANDLE context,
                                              NDIS_HANDLE receiveContext, UINT offset, UINT count)
{
    KivraWord done = 0, status;
    (void)context;
    status = KivraCoreTransferData(packet, &done, receiveContext, offset, count);
    *transferred = done;
    return (NDIS_STATUS)status;
}

/* A shutdown sends the modem nothing. */
static VOID NTAPI MiniportShutdown(PVOID context)
{
    (void)context;
}

static VOID NTAPI MiniportPnPEvent(NDIS_HANDLE context, NDIS_DEVICE_PNP_EVENT event, PVOID buffer, ULONG length)
{
    (void)context;
    (void)event;
    (void)buffer;
    (void)length;
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driverObject, PUNICODE_STRING registryPath)
{
    NDIS_MINIPORT_CHARACTERISTICS c;
    NDIS_STATUS status;
    /* The lock and the core have to be ready before the miniport is registered, since NDIS may
       call the handlers from then on. */
    KeInitializeSpinLock(&g_usbLock);
    KivraCoreCreate();
    NdisMInitializeWrapper(&g_wrapper, driverObject, registryPath, NULL);
    /* Handlers not named below stay null, which tells NDIS the miniport doesn't offer them; there
       is no interrupt handler, for one, as all traffic goes through the USB stack. */
    NdisZeroMemory(&c, sizeof c);
    c.MajorNdisVersion = 5;
    c.MinorNdisVersion = 1;
    c.HaltHandler = MiniportHalt;
    c.InitializeHandler = MiniportInitialize;
    c.QueryInformationHandler = MiniportQueryInformation;
    c.ResetHandler = MiniportReset;
    c.SendHandler = MiniportSend;
    c.SetInformationHandler = MiniportSetInformation;
    c.TransferDataHandler = MiniportTransferData;
    c.PnPEventNotifyHandler = MiniportPnPEvent;
    c.AdapterShutdownHandler = MiniportShutdown;
    status = NdisMRegisterMiniport(g_wrapper, &c, sizeof c);
    if (status != NDIS_STATUS_SUCCESS) {
        /* After a failed registration the wrapper has to be given back here, because a driver
           whose DriverEntry fails is unloaded without another call. */
        NdisTerminateWrapper(g_wrapper, NULL);
        return STATUS_UNSUCCESSFUL;
    }
    return STATUS_SUCCESS;
}
