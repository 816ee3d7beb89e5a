/* The seam between the kernel edge's two halves: Miniport.c speaks to NDIS,
 * WDM and the USB stack in C (the DDK headers do not compile as C++), and
 * KernelOs.cpp gives the core its operating system and runs the driver on
 * these calls. Only plain C types cross. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* NDIS status values, NDIS_MEDIUM and the like cross as 32-bit words. */
typedef unsigned int KivraWord;

/* A USB request as Miniport.c turns it into a URB. */
enum {
    KivraUsbDeviceDescriptor,
    KivraUsbConfigDescriptor,
    KivraUsbSelectConfiguration,
    KivraUsbBulk,
    KivraUsbMaxInterfaces = 16
};

typedef struct KivraUsbTransfer {
    KivraWord function;
    KivraWord pipeIndex;
    int directionIn;
    unsigned char* buffer;
    KivraWord length;
    KivraWord transferred;
    KivraWord status;
    KivraWord interfaceCount;
    unsigned char interfaceNumber[KivraUsbMaxInterfaces];
    unsigned char pipeCount[KivraUsbMaxInterfaces];
    KivraWord maxTransferSize;
    /* Asynchronous transfers: called once the bus is done with it. */
    void (*completion)(struct KivraUsbTransfer* transfer);
    void* context;
} KivraUsbTransfer;

/* Miniport.c: the system, for KernelOs.cpp. */
void* KivraKernelAlloc(KivraWord size);
void KivraKernelFree(void* block);
void* KivraKernelLockCreate(void);
void KivraKernelLockAcquire(void* lock);
void KivraKernelLockRelease(void* lock);
void KivraKernelLockDestroy(void* lock);
void* KivraKernelLookasideCreate(KivraWord elementSize);
void* KivraKernelLookasideAlloc(void* list);
void KivraKernelLookasideFree(void* list, void* element);
void KivraKernelLookasideDelete(void* list);
void* KivraKernelTimerCreate(void (*proc)(void* context), void* context);
void KivraKernelTimerSet(void* timer, KivraWord milliseconds);
void KivraKernelTimerCancel(void* timer);
void KivraKernelTimerDestroy(void* timer);
void KivraKernelSleep(KivraWord milliseconds);
void KivraKernelIndicateStatus(KivraWord status);
void KivraKernelIndicateReceive(void* context, const unsigned char* header, const unsigned char* data,
                                KivraWord length);
void KivraKernelSendComplete(void* ndisPacket, KivraWord status);
void KivraKernelErrorLog(KivraWord code, KivraWord value);
void KivraKernelSetAttributes(KivraWord hangCheckSeconds, KivraWord flags, KivraWord busType);
void KivraKernelDeregisterShutdown(void);
int KivraKernelInstallHook(void);
void KivraKernelRemoveHook(void);
void KivraKernelDebug(const char* text);
KivraWord KivraKernelUsbCall(KivraUsbTransfer* transfer);
/* The transfer is copied; `slot` (in the caller's request) points to the
 * copy while the bus holds it, and a cancel finds it there. The completion
 * gets the copy. */
KivraWord KivraKernelUsbSubmit(const KivraUsbTransfer* transfer, void* volatile* slot);
void KivraKernelUsbCancel(void* volatile* slot);
/* A packet's buffers in order: `*cursor` null starts the walk; answers 0 at
 * the end; `*data` null for a buffer that cannot be mapped. */
int KivraKernelPacketBuffer(void* ndisPacket, void** cursor, unsigned char** data, KivraWord* length);
/* The adapter's configuration: 1 opened, 0 not. */
int KivraKernelOpenConfig(void* configurationContext, void** handle);
void KivraKernelCloseConfig(void* handle);
/* 0 found, 1 absent, 2 too long (strings). */
int KivraKernelReadInteger(void* handle, const char* name, int hexadecimal, KivraWord* value);
int KivraKernelReadString(void* handle, const char* name, char* text, KivraWord size);

/* KernelOs.cpp: the driver, for Miniport.c's handlers. */
void KivraCoreCreate(void);
KivraWord KivraCoreInitialize(KivraWord* openErrorStatus, KivraWord* selectedMedium, const KivraWord* media,
                              KivraWord mediumCount, void* handle, void* configurationContext);
void KivraCoreHalt(void);
KivraWord KivraCoreReset(int* addressingReset);
KivraWord KivraCoreSend(void* ndisPacket);
KivraWord KivraCoreTransferData(void* ndisPacket, KivraWord* transferred, void* receiveContext,
                                KivraWord offset, KivraWord count);
KivraWord KivraCoreQuery(KivraWord oid, void* buffer, KivraWord length, KivraWord* written, KivraWord* needed);
KivraWord KivraCoreSet(KivraWord oid, void* buffer, KivraWord length, KivraWord* read, KivraWord* needed);

#ifdef __cplusplus
}
#endif
