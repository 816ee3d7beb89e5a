// The driver as NDIS sees it: the one adapter, its start in the modules'
// order and the teardown of what started, and the miniport handlers the
// edge passes on (reset, send, transfer-data, queries and sets). Driver-wide
// settings and the counters outlive the adapter; the adapter block is the
// driver's own allocation.
#pragma once

#include "CountedOs.h"
#include "KivraParams.h"
#include "OidLayer.h"
#include "UsbTransport.h"

namespace kivra {

enum : u32 {
    NdisStatusOpenFailed = 0xC0010012,
    NdisStatusUnsupportedMedia = 0xC001001E,
    NdisMedium8023 = 0,
    NdisAttributeDeserialize = 0x20,
    ErrorMissingParameter = 0xC0001393,     // NDIS_ERROR_CODE_MISSING_CONFIGURATION_PARAMETER
    ErrorUnsupportedConfig = 0xC0001391,    // NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION
    HangCheckSeconds = 4,
};

// Error-log values of a failed start.
enum : u32 {
    StartNoMedium = 256,
    StartNoAdapter = 261,
    StartOidLayer = 263,
    StartUsbDevice = 264,
    StartUsbConfig = 266,
};

// The start steps, each with its started byte in the adapter block.
enum KivraStep {
    StepOpening,                // nothing to start; Halt marks the OID session as stopping
    StepControlChannel,
    StepFlowControl,
    StepOidLayer,
    StepPpp,
    StepEthernet,
    StepUsbDevice,
    StepLinkTable,
    StepHookServices,
    StepCount
};

// What only the miniport-level handlers need of the edge, beside the
// operating system and the indications of the Ethernet emulation.
class IKivraMiniport : public IUifHost {
public:
    virtual void WriteErrorLog(u32 code, u32 value) = 0;
    virtual void SetAttributes(u32 hangCheckSeconds, u32 flags, u32 busType) = 0;
    virtual void DeregisterShutdown() = 0;
    // The Win9x hook services; false where the system cannot host them.
    virtual bool InstallHookServices() = 0;
    virtual void RemoveHookServices() = 0;
    // The debug output's line for each step a teardown undoes.
    virtual void TraceStop(KivraStep step) = 0;

protected:
    ~IKivraMiniport() {}
};

// A packet's buffer chain as transfer-data walks it.
class IKivraBufferChain {
public:
    // False at the chain's end; `data` null for a buffer that cannot be mapped.
    virtual bool NextBuffer(u8** data, u32* length) = 0;

protected:
    ~IKivraBufferChain() {}
};

// The adapter block: allocated zero-filled from the driver's own memory,
// one per driver.
struct KivraAdapter final : public ICfgUpper {
    KivraAdapter(IKivraOs& os, IUifHost& host, KivraStats& stats);

    void* handle;
    u32 osType;
    u32 reserved[2];
    u32 busType;
    u32 reservedWord;
    bool attributesSet;
    bool started[StepCount];
    CCfgChannel channel;
    CUifEmulation uif;
    COidLayer oid;
    CUsbTransport usb;

    void OnOidMessage(CfgBuffer* buffer) override { oid.OnOidMessage(buffer); }
    void OnIpPacket(CfgBuffer* buffer) override { uif.OnIpPacket(buffer); }
    bool PortFiltered(u8 protocol, u16 port) override { return uif.PortFiltered(protocol, port); }
    void KickWork() override { uif.Kick(); }
    void OnLinkUpNotice() override { oid.OnLinkUpNotice(); }
    void SetMediaStatus(u32 status) override { uif.SetMediaStatus(status); }
};

class CKivraDriver {
public:
    CKivraDriver(IKivraOs& os, IKivraMiniport& edge);

    u32 MiniportInitialize(u32* openErrorStatus, u32* selectedMedium, const u32* media, u32 mediumCount,
                           void* handle, IKivraConfig& config);
    void MiniportHalt();
    u32 MiniportReset(bool* addressingReset);
    u32 MiniportSend(UifPacket* packet);
    u32 MiniportTransferData(IKivraBufferChain& packet, u32* transferred, const UifReceive* context,
                             u32 offset, u32 count);
    u32 MiniportQueryInformation(u32 oid, u8* buffer, u32 length, u32* written, u32* needed);
    u32 MiniportSetInformation(u32 oid, const u8* buffer, u32 length, u32* read, u32* needed);

    const KivraSettings& Settings() const { return m_settings; }
    KivraStats& Stats() { return m_stats; }
    KivraAdapter* Adapter() { return m_adapter; }
    bool Initialised() const { return m_initialised; }

    CKivraDriver(const CKivraDriver&) = delete;
    CKivraDriver& operator=(const CKivraDriver&) = delete;

private:
    u32 StartModules(u32* openErrorStatus);
    void Teardown();
    bool Undo(KivraStep step);

    KivraStats m_stats = {};
    CCountedOs m_os;
    IKivraMiniport& m_edge;
    KivraSettings m_settings = {};
    KivraAdapter* m_adapter = nullptr;
    bool m_initialised = false;
};

} // namespace kivra
