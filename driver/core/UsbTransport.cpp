// USB configuration, the bulk read and write paths and the stop path.
#include "UsbTransport.h"

namespace kivra {

u32 CUsbTransport::Start()
{
    m_readBuffer = (u8*)m_os.Alloc(UsbMaxTransfer);
    return m_readBuffer ? NdisStatusSuccess : NdisStatusResources;
}

u32 CUsbTransport::Configure()
{
    u32 status = NdisStatusFailure;
    for (u32 attempt = 0; attempt < UsbConfigAttempts; attempt++) {
        status = ConfigureOnce();
        if (status == NdisStatusSuccess)
            return status;
    }
    // Nothing may be queued to a modem that was never configured.
    m_channel.SetSendStop(SendStopHalt);
    return NdisStatusResources;
}

u32 CUsbTransport::ConfigureOnce()
{
    UsbRequest request = {};
    request.function = UsbGetDeviceDescriptor;
    request.buffer = m_device;
    request.length = sizeof m_device;
    u32 status = m_os.UsbCall(&request);
    if (status == UsbStatusSuccess && request.transferred < sizeof m_device)
        status = NdisStatusFailure;
    if (status == UsbStatusSuccess)
        status = FetchConfigDescriptor();
    if (status == UsbStatusSuccess)
        status = SelectInterfaces();
    if (status == UsbStatusSuccess && StartRead() != NdisStatusPending)
        status = NdisStatusResources;
    if (status != UsbStatusSuccess) {
        FreeDescriptors();
        return status;
    }
    return NdisStatusSuccess;
}

u32 CUsbTransport::FetchConfigDescriptor()
{
    // A descriptor larger than the first buffer is fetched once more at its
    // own length; one that grows again fails this attempt.
    u32 size = UsbConfigFirstFetch;
    for (u32 fetch = 0; fetch < 2; fetch++) {
        u8* buffer = (u8*)m_os.Alloc(size);
        if (!buffer)
            return NdisStatusResources;
        UsbRequest request = {};
        request.function = UsbGetConfigDescriptor;
        request.buffer = buffer;
        request.length = size;
        u32 status = m_os.UsbCall(&request);
        u32 got = request.transferred < size ? request.transferred : size;
        if (status != UsbStatusSuccess || got < UsbConfigHeaderSize) {
            m_os.Free(buffer);
            return status != UsbStatusSuccess ? status : (u32)NdisStatusFailure;
        }
        u32 total = buffer[2] | (buffer[3] << 8);
        if (total > size) {
            m_os.Free(buffer);
            size = total;
            continue;
        }
        m_config = buffer;
        m_configLength = total < got ? total : got;
        return NdisStatusSuccess;
    }
    return NdisStatusFailure;
}

u32 CUsbTransport::SelectInterfaces()
{
    UsbRequest request = {};
    request.function = UsbSelectConfiguration;
    request.maxTransferSize = UsbMaxTransfer;
    u32 declared = m_config[4];
    if (declared == 0 || declared > UsbMaxInterfaces)
        return NdisStatusFailure;
    // Alternate setting 0 of interfaces 0, 1, 2, ...: a number the
    // configuration does not hold fails the attempt, and a descriptor of
    // length 0 ends the walk, so the search always ends.
    for (u32 number = 0; number < declared; number++) {
        bool found = false;
        u32 at = 0;
        while (at + 2 <= m_configLength) {
            u32 length = m_config[at];
            if (length == 0 || at + length > m_configLength)
                break;
            if (m_config[at + 1] == UsbDescriptorInterface && length >= 9
                && m_config[at + 2] == number && m_config[at + 3] == 0) {
                found = true;
                break;
            }
            at += length;
        }
        if (!found)
            return NdisStatusFailure;
        request.interfaceNumber[number] = (u8)number;
    }
    request.interfaceCount = declared;
    u32 status = m_os.UsbCall(&request);
    if (status != UsbStatusSuccess)
        return status;
    m_pipeCount = request.pipeCount[0];
    if (m_pipeCount <= UsbPipeOut)
        return NdisStatusFailure;
    return NdisStatusSuccess;
}

void CUsbTransport::FreeDescriptors()
{
    if (m_config)
        m_os.Free(m_config);
    m_config = nullptr;
    m_configLength = 0;
    m_pipeCount = 0;
}

u32 CUsbTransport::StartRead()
{
    if (AtomicRead(&m_stopping))
        return NdisStatusFailure;
    return SubmitBulk(m_readBuffer, UsbMaxTransfer, true, nullptr);
}

u32 CUsbTransport::SubmitBulk(u8* buffer, u32 length, bool read, CfgBuffer* message)
{
    UsbRequest* request = (UsbRequest*)m_os.Alloc(sizeof(UsbRequest));
    if (!request)
        return NdisStatusResources;
    request->function = UsbBulkTransfer;
    request->pipeIndex = read ? UsbPipeIn : UsbPipeOut;
    request->directionIn = read;
    request->buffer = buffer;
    request->length = length;
    request->completion = read ? &CUsbTransport::ReadComplete : &CUsbTransport::WriteComplete;
    request->context = this;
    request->message = message;
    m_os.InterlockedExchange(&request->done, 0);
    void* volatile* slot = read ? &m_read : &m_write;
    m_os.InterlockedExchangePointer(slot, request);
    u32 status = m_os.UsbSubmit(request);
    if (status != NdisStatusPending) {
        // The bus did not take it: no completion will come.
        m_os.InterlockedExchangePointer(slot, nullptr);
        m_os.Free(request);
        return status;
    }
    return status;
}

void CUsbTransport::FreeRequest(UsbRequest* request)
{
    // A write's message goes back to its pool through its table handler.
    if (request->message)
        m_channel.RunTxHandler((CfgBuffer*)request->message);
    m_os.Free(request);
}

void CUsbTransport::StartWrite()
{
    for (;;) {
        if (AtomicRead(&m_stopping) || m_os.InterlockedExchange(&m_writeBusy, 1) == 1)
            return;
        CfgBuffer* message = m_channel.TakeTx();
        if (!message) {
            m_os.InterlockedExchange(&m_writeBusy, 0);
            // A message queued between the look and the release of the busy
            // word found the writer busy: it is sent now, not at the next send.
            if (m_channel.TxPending())
                continue;
            return;
        }
        u32 length = UsbWriteLength(message->desc.payloadLength);
        u32 status = SubmitBulk(message->wire, length, false, message);
        if (status != NdisStatusPending) {
            m_channel.RunTxHandler(message);
            m_os.InterlockedExchange(&m_writeBusy, 0);
        }
        return;
    }
}

void CUsbTransport::ReadComplete(UsbRequest* request, void* context)
{
    ((CUsbTransport*)context)->OnReadComplete(request);
}

void CUsbTransport::WriteComplete(UsbRequest* request, void* context)
{
    ((CUsbTransport*)context)->OnWriteComplete(request);
}

void CUsbTransport::OnReadComplete(UsbRequest* request)
{
    if (m_os.InterlockedExchangePointer(&m_read, nullptr) != request) {
        // The stop path holds it: dispatch nothing, free it if second.
        if (m_os.InterlockedExchange(&request->done, 1) == 1)
            FreeRequest(request);
        return;
    }
    if (request->status != UsbStatusSuccess) {
        // Reading stops for good, and so does sending.
        m_channel.SetSendStop(SendStopReadFailed);
        FreeRequest(request);
        return;
    }
    u32 got = request->transferred < request->length ? request->transferred : request->length;
    m_channel.DispatchRx(request->buffer, got);
    FreeRequest(request);
    StartRead();
}

void CUsbTransport::OnWriteComplete(UsbRequest* request)
{
    if (m_os.InterlockedExchangePointer(&m_write, nullptr) != request) {
        if (m_os.InterlockedExchange(&request->done, 1) == 1)
            FreeRequest(request);
        return;
    }
    bool ok = request->status == UsbStatusSuccess;
    FreeRequest(request);
    // After a failure or a cancel the busy word stays set: writing stops.
    if (ok) {
        m_os.InterlockedExchange(&m_writeBusy, 0);
        StartWrite();
    }
}

void CUsbTransport::Stop()
{
    m_os.InterlockedExchange(&m_stopping, 1);
    m_os.Sleep(200);
    void* volatile* slots[] = {&m_read, &m_write};
    for (void* volatile* slot : slots) {
        UsbRequest* request = (UsbRequest*)m_os.InterlockedExchangePointer(slot, nullptr);
        if (!request)
            continue;
        m_os.UsbCancel(request);
        if (m_os.InterlockedExchange(&request->done, 1) == 1)
            FreeRequest(request);
    }
    m_os.Sleep(500);
    FreeDescriptors();
    if (m_readBuffer)
        m_os.Free(m_readBuffer);
    m_readBuffer = nullptr;
}

} // namespace kivra
