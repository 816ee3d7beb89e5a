// The USB transport: configures the modem's first interface and moves
// control-channel messages over its bulk pipes, one read always outstanding
// on the IN pipe and one write at a time on the OUT pipe. Completion
// routines and the stop path race for each request; whichever comes second
// frees it.
#pragma once

#include "CfgChannel.h"
#include "KivraOs.h"

namespace kivra {

enum {
    UsbPipeIn = 2,              // pipe indexes of the first interface
    UsbPipeOut = 3,
    UsbMaxTransfer = 2048,
    UsbConfigFirstFetch = 521,
    UsbConfigAttempts = 10,
    UsbDescriptorDevice = 1,
    UsbDescriptorConfig = 2,
    UsbDescriptorInterface = 4,
    UsbDeviceDescriptorSize = 18,
    UsbConfigHeaderSize = 9,
};

class CUsbTransport : public IUsbWriter {
public:
    CUsbTransport(IKivraOs& os, CCfgChannel& channel) : m_os(os), m_channel(channel) {}
    // The USB device start: the state and its read buffer.
    u32 Start();
    // The USB configuration, up to ten attempts; on failure sending stops.
    u32 Configure();
    // The stop path of Halt; stopping is final.
    void Stop();
    void StartWrite() override;

    u32 ConfigLength() const { return m_configLength; }

    CUsbTransport(const CUsbTransport&) = delete;
    CUsbTransport& operator=(const CUsbTransport&) = delete;

private:
    u32 ConfigureOnce();
    u32 FetchConfigDescriptor();
    u32 SelectInterfaces();
    void FreeDescriptors();
    u32 StartRead();
    u32 SubmitBulk(u8* buffer, u32 length, bool read, CfgBuffer* message);
    void FreeRequest(UsbRequest* request);
    static void ReadComplete(UsbRequest* request, void* context);
    static void WriteComplete(UsbRequest* request, void* context);
    void OnReadComplete(UsbRequest* request);
    void OnWriteComplete(UsbRequest* request);

    IKivraOs& m_os;
    CCfgChannel& m_channel;
    u8 m_device[UsbDeviceDescriptorSize] = {};
    u8* m_config = nullptr;
    u32 m_configLength = 0;
    u8 m_pipeCount = 0;         // the first interface's pipes, from the selection
    u8* m_readBuffer = nullptr;
    volatile s32 m_stopping = 0;
    volatile s32 m_writeBusy = 0;
    void* volatile m_read = nullptr;
    void* volatile m_write = nullptr;
};

} // namespace kivra
