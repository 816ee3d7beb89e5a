// The adapter's start and teardown, and the miniport-level handlers.
#include "KivraDriver.h"

namespace kivra {

namespace {
struct Placement {};
}

} // namespace kivra

// The adapter block is built in memory of the driver's own allocation
// routine; there is no operator new in the kernel build.
inline void* operator new(decltype(sizeof 0), void* at, kivra::Placement) noexcept { return at; }
inline void operator delete(void*, void*, kivra::Placement) noexcept {}

namespace kivra {

KivraAdapter::KivraAdapter(IKivraOs& os, IUifHost& host, KivraStats& stats)
    : channel(os, *this), uif(os, channel, host, stats), oid(os, channel, uif, stats), usb(os, channel)
{
}

CKivraDriver::CKivraDriver(IKivraOs& os, IKivraMiniport& edge) : m_os(os, m_stats), m_edge(edge)
{
    KivraDefaults(&m_settings);
}

u32 CKivraDriver::MiniportInitialize(u32* openErrorStatus, u32* selectedMedium, const u32* media,
                                     u32 mediumCount, void* handle, IKivraConfig& config)
{
    *openErrorStatus = NdisStatusSuccess;
    if (m_initialised) {
        *openErrorStatus = NdisStatusResources;
        return NdisStatusOpenFailed;
    }
    m_initialised = true;
    MemZero(&m_stats, sizeof m_stats);

    u32 medium = 0;
    while (medium < mediumCount && media[medium] != NdisMedium8023)
        medium++;
    // A refusal before the adapter exists leaves the driver free for the
    // next Initialize instead of refusing every later one.
    if (medium == mediumCount) {
        m_edge.WriteErrorLog(ErrorUnsupportedConfig, StartNoMedium);
        *openErrorStatus = NdisStatusUnsupportedMedia;
        m_initialised = false;
        return NdisStatusOpenFailed;
    }
    *selectedMedium = medium;

    void* block = m_os.Alloc(sizeof(KivraAdapter));
    if (!block) {
        m_edge.WriteErrorLog(ErrorUnsupportedConfig, StartNoAdapter);
        *openErrorStatus = NdisStatusResources;
        m_initialised = false;
        return NdisStatusOpenFailed;
    }
    m_adapter = new (block, Placement()) KivraAdapter(m_os, m_edge, m_stats);

    KivraDefaults(&m_settings);
    ParamError error = KivraReadParameters(config, &m_settings);
    if (error != ParamOk) {
        m_edge.WriteErrorLog(ErrorMissingParameter, error);
        *openErrorStatus = NdisStatusNotAccepted;
        Teardown();
        return NdisStatusOpenFailed;
    }
    KivraAdapter& a = *m_adapter;
    a.handle = handle;
    a.osType = m_settings.osType;
    a.busType = m_settings.busType;

    m_edge.SetAttributes(0, 0, a.busType);
    m_edge.SetAttributes(HangCheckSeconds, NdisAttributeDeserialize, a.busType);
    a.attributesSet = true;

    u32 status = StartModules(openErrorStatus);
    if (status != NdisStatusSuccess) {
        Teardown();
        return NdisStatusOpenFailed;
    }
    if (m_settings.environment == 0)
        a.started[StepHookServices] = m_edge.InstallHookServices();
    return NdisStatusSuccess;
}

// Each step marks itself started, so that Halt's teardown undoes exactly
// what a failed start got to.
u32 CKivraDriver::StartModules(u32* openErrorStatus)
{
    KivraAdapter& a = *m_adapter;
    const KivraSettings& s = m_settings;
    a.started[StepOpening] = true;

    CfgSettings cfg = {s.osType, s.testGateway, s.addressBase};
    if (!a.channel.Start(cfg)) {
        *openErrorStatus = NdisStatusResources;
        return NdisStatusFailure;
    }
    a.started[StepControlChannel] = true;

    a.channel.SetAddresses(AddressDefaults(s.addressBase, s.testGateway));
    a.channel.SetWriter(&a.usb);
    a.started[StepFlowControl] = true;

    OidSettings oid = {{}, s.osType, s.ipPacketSize, s.vendorDesc};
    MemCopy(oid.mac, s.mac, 6);
    if (!a.oid.Start(oid)) {
        m_edge.WriteErrorLog(ErrorUnsupportedConfig, StartOidLayer);
        *openErrorStatus = NdisStatusResources;
        return NdisStatusFailure;
    }
    a.started[StepOidLayer] = true;

    UifSettings uif = {{}, s.osType, s.enableWins};
    MemCopy(uif.mac, s.mac, 6);
    if (!a.uif.Start(uif)) {
        *openErrorStatus = NdisStatusResources;
        return NdisStatusFailure;
    }
    a.started[StepEthernet] = true;

    u32 status = a.usb.Start();
    if (status != NdisStatusSuccess) {
        m_edge.WriteErrorLog(ErrorUnsupportedConfig, StartUsbDevice);
        *openErrorStatus = status;
        return NdisStatusFailure;
    }
    a.started[StepUsbDevice] = true;

    // The PPP client's first phase notice goes to the OID layer, which has
    // started by now.
    a.channel.SetLinkUpDataMode(s.dataMode);
    if (!a.channel.StartPpp()) {
        *openErrorStatus = NdisStatusResources;
        return NdisStatusFailure;
    }
    a.started[StepPpp] = true;

    a.started[StepLinkTable] = true;

    // A failed configuration has already stopped sending, so nothing is
    // queued to the modem while the start is undone.
    if (a.usb.Configure() != NdisStatusSuccess) {
        m_edge.WriteErrorLog(ErrorUnsupportedConfig, StartUsbConfig);
        *openErrorStatus = NdisStatusResources;
        return NdisStatusFailure;
    }
    return NdisStatusSuccess;
}

void CKivraDriver::MiniportHalt()
{
    if (!m_adapter)
        return;
    Teardown();
}

bool CKivraDriver::Undo(KivraStep step)
{
    if (!m_adapter->started[step])
        return false;
    m_edge.TraceStop(step);
    return true;
}

// Halt's order; the PPP step and the flow control hold nothing beyond the
// channel, and the link-state table is part of it.
void CKivraDriver::Teardown()
{
    KivraAdapter& a = *m_adapter;
    if (a.started[StepControlChannel])
        a.channel.SetSendStop(SendStopHalt);
    if (Undo(StepOpening)) {
        a.channel.SetOidSessionState(3);
        // Refused by the send stop just set: the modem hears nothing.
        if (a.started[StepUsbDevice] && a.started[StepControlChannel])
            a.channel.SendMessage(38, 0, nullptr, 0, 1, 0);
    }
    if (Undo(StepUsbDevice))
        a.usb.Stop();
    if (Undo(StepEthernet))
        a.uif.Stop();
    if (Undo(StepControlChannel))
        a.channel.Stop();
    if (Undo(StepOidLayer))
        a.oid.Stop();
    Undo(StepPpp);
    Undo(StepFlowControl);
    Undo(StepLinkTable);
    if (Undo(StepHookServices))
        m_edge.RemoveHookServices();
    if (a.attributesSet)
        m_edge.DeregisterShutdown();
    a.~KivraAdapter();
    m_os.Free(m_adapter);
    m_adapter = nullptr;
    m_os.Sleep(500);
    m_initialised = false;
}

u32 CKivraDriver::MiniportReset(bool* addressingReset)
{
    *addressingReset = false;
    return NdisStatusSuccess;
}

u32 CKivraDriver::MiniportSend(UifPacket* packet)
{
    return m_adapter->uif.Send(packet);
}

// Copies from the frame of this indication, named by its receive context,
// never from whichever frame is being indicated now on another processor.
u32 CKivraDriver::MiniportTransferData(IKivraBufferChain& packet, u32* transferred, const UifReceive* context,
                                       u32 offset, u32 count)
{
    *transferred = 0;
    if (!context || offset > context->length)
        return NdisStatusFailure;
    u32 left = context->length - offset;
    if (count > left)
        count = left;
    const u8* from = context->data + offset;
    u32 done = 0;
    u8* data;
    u32 length;
    while (done < count && packet.NextBuffer(&data, &length)) {
        if (!data)
            return NdisStatusFailure;
        u32 n = count - done < length ? count - done : length;
        MemCopy(data, from + done, n);
        done += n;
    }
    *transferred = done;
    return NdisStatusSuccess;
}

u32 CKivraDriver::MiniportQueryInformation(u32 oid, u8* buffer, u32 length, u32* written, u32* needed)
{
    return m_adapter->oid.Query(oid, buffer, length, written, needed);
}

u32 CKivraDriver::MiniportSetInformation(u32 oid, const u8* buffer, u32 length, u32* read, u32* needed)
{
    return m_adapter->oid.Set(oid, buffer, length, read, needed);
}

} // namespace kivra
