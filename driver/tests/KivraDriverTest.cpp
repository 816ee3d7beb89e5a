// The driver as NDIS drives it, on the native layer and a scripted modem:
// the parameters and their bounds, Initialize and its refusals, a failure
// at each start step and the teardown of exactly what started, Halt with
// traffic under way, transfer-data over buffer chains and the Win9x hook's
// dispatch.
#include "FakeUsbModem.h"
#include "HookControl.h"
#include "HostConfig.h"
#include "KivraDriver.h"
#include "KivraTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kivra;

namespace {

// Runs CKivraDriver through its miniport entry points, with DriverFixture joining it to a native
// OS layer, a bus and the fake modem, and CRecordingMiniport standing where NDIS would be. A test
// prepares the configuration or a fault, calls the driver, then compares what the recorder kept,
// what the modem heard and which resources remain. Faults come either from CInjectingOs, which
// refuses a resource at a chosen start step, or from the modem's answer to the configuration
// request. The transfer-data test needs no started adapter and the parameter test needs no driver
// at all.
struct LogEntry {
    u32 code, value;
    bool operator==(const LogEntry& o) const { return code == o.code && value == o.value; }
};

// Receives are indicated while the test thread is busy elsewhere, so the two traffic counters are
// atomic. The other members are plain and are meant to be read once the driver call that fills
// them has returned. Packets are only counted, so whoever sent one still has to free it.
class CRecordingMiniport : public IKivraMiniport {
public:
    void IndicateReceive(const UifReceive*, const u8*, const u8*, u32) override { indicated++; }
    void SendComplete(UifPacket*, u32) override { completed++; }
    void WriteErrorLog(u32 code, u32 value) override { log.push_back({code, value}); }
    void SetAttributes(u32 hang, u32 flags, u32 busType) override
    {
        // Each call is kept in order because a start makes two of them, but the bus type is kept
        // from the last call only.
        attributes.push_back({hang, flags});
        lastBusType = busType;
    }
    void DeregisterShutdown() override { deregistered++; }
    bool InstallHookServices() override
    {
        hookInstalls++;
        return true;
    }
    void RemoveHookServices() override { hookRemovals++; }
    // The order of these entries is the teardown order that the tests compare, not just the set of
    // steps.
    void TraceStop(KivraStep step) override { stopped.push_back(step); }

    std::atomic<int> indicated{0}, completed{0};
    std::vector<LogEntry> log;
    std::vector<std::pair<u32, u32>> attributes;
    u32 lastBusType = 0;
    int deregistered = 0, hookInstalls = 0, hookRemovals = 0;
    std::vector<KivraStep> stopped;
};

// Fails whatever the start step under test asks of the system, on the
// thread that runs Initialize.
enum { FailNothing = -1, FailAdapterBlock = -2, FailUsbConfig = StepCount };

// The fault is placed by the driver's progress and not by counting calls: a step fails at the
// first resource it asks for, whichever of the four kinds that is. The driver pointer and
// initThread must be set before a failStep is chosen.
class CInjectingOs : public CNativeOs {
public:
    int failStep = FailNothing;
    CKivraDriver* driver = nullptr;
    std::thread::id initThread;

    void* Alloc(u32 size) override { return Failing() ? nullptr : CNativeOs::Alloc(size); }
    KivraLock* LockCreate() override { return Failing() ? nullptr : CNativeOs::LockCreate(); }
    KivraLookaside* LookasideCreate(u32 size) override
    {
        return Failing() ? nullptr : CNativeOs::LookasideCreate(size);
    }
    KivraTimer* TimerCreate(KivraTimerProc proc, void* context) override
    {
        return Failing() ? nullptr : CNativeOs::TimerCreate(proc, context);
    }

private:
    bool Failing()
    {
        // With nothing to fail this returns before the driver pointer is used, so the class also
        // works with no driver set. Requests from threads other than the initializing one go
        // through untouched.
        if (failStep == FailNothing || std::this_thread::get_id() != initThread)
            return false;
        KivraAdapter* a = driver->Adapter();
        // Until the adapter exists no step can be under way, so only the adapter block itself can
        // be refused here.
        if (!a)
            return failStep == FailAdapterBlock;
        // This must list the steps in the order the driver starts them, as the first one not yet
        // started is taken to be the one under way. With opening, control channel and flow control
        // started, the next request belongs to StepOidLayer. A wrong order would put the failure
        // in another step.
        static const KivraStep order[] = {StepOpening, StepControlChannel, StepFlowControl, StepOidLayer,
                                          StepEthernet, StepUsbDevice, StepPpp, StepLinkTable};
        for (KivraStep step : order)
            if (!a->started[step])
                return failStep == step;
        return false;
    }
};

// The wanted medium stands in the middle, so the right index is 1 and cannot be confused with a
// zero left by default.
const u32 kMedia[] = {1, NdisMedium8023, 2};

// Members are destroyed in reverse order, so the driver goes before the recorder, the modem and
// the OS layer it refers to.
struct DriverFixture {
    CInjectingOs os;
    CFakeUsbModem modem;
    CNativeUsbBus* bus;
    CRecordingMiniport edge;
    CKivraDriver driver{os, edge};
    CHostConfig config;

    DriverFixture()
    {
        bus = new CNativeUsbBus(modem.hostSocket);
        os.SetBus(bus);
        os.driver = &driver;
        os.initThread = std::this_thread::get_id();
        config.Set("OsType", "5");
        config.Set("BusType", "F");
        config.Set("MACAddress", "025A4A000001");
    }
    ~DriverFixture()
    {
        // A test may end with the adapter still running; it is halted while the bus and the modem
        // are there to serve the teardown.
        if (driver.Adapter())
            driver.MiniportHalt();
        // The OS layer lets go of the bus before it is deleted, so that no dangling pointer
        // remains there.
        os.SetBus(nullptr);
        delete bus;
    }
    u32 Initialize(u32* openError, u32* medium = nullptr)
    {
        // 99 is not an index into kMedia, so a driver that leaves the selection unwritten is
        // noticed by a caller that asks for the medium.
        u32 selected = 99;
        u32 status = driver.MiniportInitialize(openError, &selected, kMedia, 3, this, config);
        if (medium)
            *medium = selected;
        return status;
    }
    bool ResourcesFree()
    {
        // Two accounts have to agree: the driver's own three counters and the OS layer's count of
        // live blocks.
        const u32* r = driver.Stats().resources;
        return r[0] == 0 && r[1] == 0 && r[2] == 0 && os.LiveBlocks() == 0;
    }
};

} // namespace

TEST(KivraDriverTest, ParametersTakeDefaultsAndBounds)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> values;   // nullptr removes
        ParamError error;
        // Left null in the rows that expect an error, where the settings are not looked at.
        std::function<bool(const KivraSettings&)> check;
    };
    // The returned check holds its own copy of the bytes, since it is called long after the
    // temporary vector is gone.
    auto mac = [](std::vector<u8> bytes) {
        return [bytes](const KivraSettings& s) { return std::vector<u8>(s.mac, s.mac + 6) == bytes; };
    };
    auto base = [](u32 b) { return [b](const KivraSettings& s) { return s.addressBase == b; }; };
    // Numbers out of range are pulled to the nearest bound, so 200 becomes 400 and 9000 becomes
    // 1500, but an OsType of 0 or 9 counts as missing. In a MAC address the pair "zz" reads as
    // 0xFF, six digits leave the last three bytes zero, and more than twelve characters are
    // refused.
    const Row rows[] = {
        {"defaults", {}, ParamOk,
         [](const KivraSettings& s) {
             // The osType and busType values are not defaults; they come from the "5" and "F" that
             // each row's configuration starts with, the latter read as hexadecimal.
             return s.ipPacketSize == 1500 && s.bufferAdjustment == 0 && s.addressBase == AddressBase10
                    && !s.testGateway && !s.enableWins && std::string(s.vendorDesc) == "ZJ Series Network"
                    && s.environment == 0xFFFFFFFF && s.dataMode == 0 && s.osType == 5 && s.busType == 0xF;
         }},
        {"IPPacketSize 200", {{"IPPacketSize", "200"}}, ParamOk, [](const KivraSettings& s) { return s.ipPacketSize == 400; }},
        {"IPPacketSize 9000", {{"IPPacketSize", "9000"}}, ParamOk, [](const KivraSettings& s) { return s.ipPacketSize == 1500; }},
        {"IPPacketSize 1000", {{"IPPacketSize", "1000"}}, ParamOk, [](const KivraSettings& s) { return s.ipPacketSize == 1000; }},
        {"BufferAdjustment 120", {{"BufferAdjustment", "120"}}, ParamOk, [](const KivraSettings& s) { return s.bufferAdjustment == 90; }},
        {"BufferAdjustment 30", {{"BufferAdjustment", "30"}}, ParamOk, [](const KivraSettings& s) { return s.bufferAdjustment == 30; }},
        {"MaxMRU stored", {{"MaxMRU", "1400"}}, ParamOk, [](const KivraSettings& s) { return s.maxMru == 1400; }},
        {"TestGateway and EnableWins", {{"TestGateway", "1"}, {"EnableWins", "7"}}, ParamOk,
         [](const KivraSettings& s) { return s.testGateway && s.enableWins; }},
        {"VendorDesc of 25", {{"VendorDesc", "ABCDEFGHIJKLMNOPQRSTUVWXY"}}, ParamOk,
         [](const KivraSettings& s) { return std::string(s.vendorDesc) == "ABCDEFGHIJKLMNOPQRST"; }},
        {"OsType 9", {{"OsType", "9"}}, ParamMissing, nullptr},
        {"OsType 0", {{"OsType", "0"}}, ParamMissing, nullptr},
        {"OsType missing", {{"OsType", nullptr}}, ParamMissing, nullptr},
        {"OsType 8", {{"OsType", "8"}}, ParamOk, [](const KivraSettings& s) { return s.osType == 8; }},
        {"BusType missing", {{"BusType", nullptr}}, ParamMissing, nullptr},
        {"BusType hexadecimal", {{"BusType", "1A"}}, ParamOk, [](const KivraSettings& s) { return s.busType == 0x1A; }},
        {"MAC lower case", {{"MACAddress", "025a4a0000ff"}}, ParamOk, mac({0x02, 0x5A, 0x4A, 0x00, 0x00, 0xFF})},
        {"MAC upper case", {{"MACAddress", "025A4A0000FF"}}, ParamOk, mac({0x02, 0x5A, 0x4A, 0x00, 0x00, 0xFF})},
        {"MAC of six digits", {{"MACAddress", "ABCDEF"}}, ParamOk, mac({0xAB, 0xCD, 0xEF, 0, 0, 0})},
        {"MAC with other characters", {{"MACAddress", "zz1234567890"}}, ParamOk, mac({0xFF, 0x12, 0x34, 0x56, 0x78, 0x90})},
        {"MAC of fourteen", {{"MACAddress", "025A4A000001FF"}}, ParamBadMac, nullptr},
        {"MAC of thirteen", {{"MACAddress", "025A4A000001F"}}, ParamBadMac, nullptr},
        {"MAC missing", {{"MACAddress", nullptr}}, ParamBadMac, nullptr},
        {"IPAddress 192.168.5.9", {{"IPAddress", "192.168.5.9"}}, ParamOk, base(AddressBase192)},
        {"IPAddress 10", {{"IPAddress", "10"}}, ParamOk, base(AddressBase10)},
        {"IPAddress 5", {{"IPAddress", "5"}}, ParamOk, base(AddressBase10)},
        {"IPAddress 2", {{"IPAddress", "2"}}, ParamOk, base(AddressBase172)},
        {"IPAddress 172", {{"IPAddress", "172"}}, ParamOk, base(AddressBase172)},
        {"IPAddress 1", {{"IPAddress", "1"}}, ParamOk, base(AddressBase192)},
        {"Environment 0", {{"Environment", "0"}}, ParamOk, [](const KivraSettings& s) { return s.environment == 0; }},
        {"DataMode 1", {{"DataMode", "1"}}, ParamOk, [](const KivraSettings& s) { return s.dataMode == 1; }},
        {"DataMode 0", {{"DataMode", "0"}}, ParamOk, [](const KivraSettings& s) { return s.dataMode == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh configuration for each row keeps one row's changes out of the next.
        CHostConfig config;
        config.Set("OsType", "5");
        config.Set("BusType", "F");
        config.Set("MACAddress", "025A4A000001");
        for (const auto& v : row.values) {
            if (v.second)
                config.Set(v.first, v.second);
            else
                config.Remove(v.first);
        }
        // The defaults go in before the read, so that an optional parameter that is absent ends up
        // with its default, as the first row checks.
        KivraSettings s;
        KivraDefaults(&s);
        EXPECT_EQ(KivraReadParameters(config, &s), row.error);
        if (row.check) {
            EXPECT_TRUE(row.check(s));
        }
    }
}

TEST(KivraDriverTest, InitializeStartsTheAdapterAndHaltFreesIt)
{
    DriverFixture f;
    f.config.Set("VendorDesc", "ABCDEFGHIJKLMNOPQRSTUVWXY");
    u32 openError = 1, medium = 0;
    ASSERT_EQ(f.Initialize(&openError, &medium), (u32)NdisStatusSuccess);
    EXPECT_EQ(medium, 1u);
    EXPECT_TRUE(f.edge.log.empty());
    // Exactly two calls are expected, the plain one first and the one with the deserialize flag
    // second.
    EXPECT_EQ(f.edge.attributes, (std::vector<std::pair<u32, u32>>{{0, 0}, {4, NdisAttributeDeserialize}}));
    EXPECT_EQ(f.edge.lastBusType, 0xFu);
    EXPECT_EQ(f.edge.hookInstalls, 0);

    char description[64] = {};
    u32 written = 0, needed = 0;
    ASSERT_EQ(f.driver.MiniportQueryInformation(0x1010D, (u8*)description, sizeof description, &written, &needed),
              (u32)NdisStatusSuccess);
    // The 25 letters set above arrive cut to the first 20, placed between the fixed words.
    EXPECT_STREQ(description, "Corvane ABCDEFGHIJKLMNOPQRST Adapter");
    u8 mac[6];
    f.driver.MiniportQueryInformation(0x1010101, mac, 6, &written, &needed);
    EXPECT_EQ(std::vector<u8>(mac, mac + 6), (std::vector<u8>{0x02, 0x5A, 0x4A, 0, 0, 1}));

    // Starting from true shows that the reset really writes false.
    bool addressingReset = true;
    EXPECT_EQ(f.driver.MiniportReset(&addressingReset), (u32)NdisStatusSuccess);
    EXPECT_FALSE(addressingReset);

    f.driver.MiniportHalt();
    // The teardown order is a fixed sequence of its own and not the start order reversed:
    // StepOpening is first in both. A change to it must be matched here and in the failed-start
    // rows.
    EXPECT_EQ(f.edge.stopped, (std::vector<KivraStep>{StepOpening, StepUsbDevice, StepEthernet, StepControlChannel,
                                                      StepOidLayer, StepPpp, StepFlowControl, StepLinkTable}));
    EXPECT_EQ(f.edge.deregistered, 1);
    EXPECT_FALSE(f.driver.Initialised());
    EXPECT_TRUE(f.ResourcesFree());
    // Message 38 was refused by the send stop: the modem heard nothing.
    EXPECT_TRUE(f.modem.Out().empty());
}

TEST(KivraDriverTest, SecondInitializeIsRefused)
{
    DriverFixture f;
    u32 openError = 0;
    ASSERT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
    KivraAdapter* first = f.driver.Adapter();
    // The refusal must leave the running adapter in place; the return value says that the open
    // failed, while openError carries the reason.
    EXPECT_EQ(f.Initialize(&openError), (u32)NdisStatusOpenFailed);
    EXPECT_EQ(openError, (u32)NdisStatusResources);
    EXPECT_EQ(f.driver.Adapter(), first);
}

TEST(KivraDriverTest, HookServicesFollowEnvironment)
{
    // Only the value 0 installs the services. An absent parameter gives the same result as
    // FFFFFFFF, which is its default.
    const struct {
        const char* environment;
        int installs;
    } rows[] = {{nullptr, 0}, {"0", 1}, {"1", 0}, {"FFFFFFFF", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.environment ? row.environment : "absent");
        DriverFixture f;
        if (row.environment)
            f.config.Set("Environment", row.environment);
        u32 openError;
        ASSERT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
        EXPECT_EQ(f.edge.hookInstalls, row.installs);
        f.driver.MiniportHalt();
        // Removal is expected only where an installation took place, and then as the very last
        // step, after the link table.
        EXPECT_EQ(f.edge.hookRemovals, row.installs);
        EXPECT_EQ(f.edge.stopped.back(), row.installs ? StepHookServices : StepLinkTable);
    }
}

TEST(KivraDriverTest, DataModeChoosesTheLinkUpMode)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        DriverFixture f;
        f.config.Set("DataMode", std::to_string(mode));
        u32 openError;
        ASSERT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
        // The link report is handled on another thread, so the mode can be compared only after the
        // wait that follows.
        f.modem.SendIn(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 64, 1, 2), Ip(10, 64, 0, 1))));
        // The link-up's media connect, indicated once the link-up is done.
        ASSERT_TRUE(f.os.WaitIndications(1));
        EXPECT_EQ(f.driver.Adapter()->channel.DataMode(), mode);
    }
}

TEST(KivraDriverTest, FailedStartUndoesWhatStarted)
{
    const u32 Missing = ErrorMissingParameter, Unsupported = ErrorUnsupportedConfig;
    struct Row {
        const char* name;
        int failStep;
        const char* removed;        // a parameter taken away
        bool noMedium;
        std::vector<LogEntry> log;
        u32 openError;
        std::vector<KivraStep> stopped;
    };
    // Each stopped list is the full teardown sequence with the steps that never started left out.
    // When Ethernet fails, the USB device, PPP and link table are absent from it; in the first
    // four rows no step had started, so it is empty. A failure in the control channel or in
    // Ethernet ends the start without a log entry.
    const Row rows[] = {
        {"no 802.3 medium", FailNothing, nullptr, true, {{Unsupported, 256}}, NdisStatusUnsupportedMedia, {}},
        {"adapter block", FailAdapterBlock, nullptr, false, {{Unsupported, 261}}, NdisStatusResources, {}},
        {"parameters", FailNothing, "OsType", false, {{Missing, 259}}, NdisStatusNotAccepted, {}},
        {"MAC address", FailNothing, "MACAddress", false, {{Missing, 267}}, NdisStatusNotAccepted, {}},
        {"control channel", StepControlChannel, nullptr, false, {}, NdisStatusResources, {StepOpening}},
        {"OID layer", StepOidLayer, nullptr, false, {{Unsupported, 263}}, NdisStatusResources,
         {StepOpening, StepControlChannel, StepFlowControl}},
        {"Ethernet emulation", StepEthernet, nullptr, false, {}, NdisStatusResources,
         {StepOpening, StepControlChannel, StepOidLayer, StepFlowControl}},
        {"USB device", StepUsbDevice, nullptr, false, {{Unsupported, 264}}, NdisStatusResources,
         {StepOpening, StepEthernet, StepControlChannel, StepOidLayer, StepFlowControl}},
        {"USB configuration", FailUsbConfig, nullptr, false, {{Unsupported, 266}}, NdisStatusResources,
         {StepOpening, StepUsbDevice, StepEthernet, StepControlChannel, StepOidLayer, StepPpp, StepFlowControl,
          StepLinkTable}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DriverFixture f;
        if (row.removed)
            f.config.Remove(row.removed);
        // This failure comes from the modem, which answers the configuration request with status
        // 1. By then all eight steps have started, so all eight have to be undone.
        if (row.failStep == FailUsbConfig)
            f.modem.selectStatus = 1;
        else
            f.os.failStep = row.failStep;
        u32 openError = 0, selected = 99;
        const u32 noEthernet[] = {1, 2};
        // A list without 802.3 is passed directly, since the fixture's Initialize offers kMedia,
        // which contains it.
        u32 status = row.noMedium ? f.driver.MiniportInitialize(&openError, &selected, noEthernet, 2, &f, f.config)
                                  : f.Initialize(&openError);
        EXPECT_EQ(status, (u32)NdisStatusOpenFailed);
        EXPECT_EQ(openError, row.openError);
        EXPECT_EQ(f.edge.log, row.log);
        EXPECT_EQ(f.edge.stopped, row.stopped);
        EXPECT_EQ(f.driver.Adapter(), nullptr);
        EXPECT_TRUE(f.ResourcesFree());
        EXPECT_TRUE(f.modem.Out().empty());
        // Nothing of the failed start stays behind to refuse the next one.
        f.os.failStep = FailNothing;
        // The same driver object is started again with the fault cleared and the removed parameter
        // put back, so a leftover adapter pointer would show up as a refusal.
        f.modem.selectStatus = 0;
        if (row.removed)
            f.config.Set(row.removed, row.removed == std::string("OsType") ? "5" : "025A4A000001");
        EXPECT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
    }
}

// A UDP packet the modem sends for the client.
static Bytes UdpFromNetwork(int n)
{
    // The lengths nest: 20 bytes of IP header, 8 of UDP header and 4 of data make the total of 32
    // and the UDP length of 12. The addresses are the two from the link report, here from the far
    // end to the client. The last byte is n modulo 256.
    Bytes ip = {0x45, 0, 0, 32, 0, 0, 0, 0, 64, 17, 0, 0, 10, 64, 0, 1, 10, 64, 1, 2,
                0x30, 0x39, 0x30, 0x39, 0, 12, 0, 0, 1, 2, 3, (unsigned char)n};
    return ModemMessage(99, 0, ip);
}

// A frame from the protocol stack: Ethernet header, then a UDP packet.
struct SendFrame : UifPacket {
    // The pieces point into this object's own bytes, and a copy would still point into the
    // original. The test therefore keeps frames on the heap and passes pointers around.
    Bytes bytes;
    UifPiece piece[2];
    explicit SendFrame(const u8* mac)
    {
        bytes.assign(14 + 32, 0);
        std::copy(mac, mac + 6, bytes.begin());
        // Together with the zero after it this gives type 0x0800, IPv4. The source address stays
        // zero.
        bytes[12] = 0x08;
        const Bytes ip = {0x45, 0, 0, 32, 0, 0, 0, 0, 64, 17, 0, 0, 10, 64, 1, 2, 10, 64, 0, 1,
                          0x30, 0x39, 0x30, 0x39, 0, 12, 0, 0, 9, 9, 9, 9};
        std::copy(ip.begin(), ip.end(), bytes.begin() + 14);
        // The Ethernet header and the IP packet are separate pieces, so a send has to gather data
        // from more than one place.
        piece[0] = {bytes.data(), 14};
        piece[1] = {bytes.data() + 14, 32};
        pieces = piece;
        count = 2;
        next = nullptr;
    }
};

TEST(KivraDriverTest, HaltWithTrafficUnderWayLeavesNothingBehind)
{
    DriverFixture f;
    u32 openError;
    ASSERT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
    // The link has to be up before traffic can flow; the wait below holds the test until its
    // indication has come.
    f.modem.SendIn(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 64, 1, 2), Ip(10, 64, 0, 1))));
    ASSERT_TRUE(f.os.WaitIndications(1));

    std::atomic<bool> halted{false};
    // The sender stops only after MiniportHalt has returned, so transfers keep arriving all
    // through the teardown.
    std::thread network([&] {
        for (int n = 0; !halted; n++)
            f.modem.SendIn(UdpFromNetwork(n));
    });
    // Waiting for more than 20 receives makes sure that the receive path is busy before sends and
    // the halt join in.
    WaitUntil([&] { return f.edge.indicated > 20; });
    const u8 gatewayMac[6] = {0x02, 0, 0, 0, 0, 1};
    std::vector<SendFrame*> frames;
    int pending = 0;
    for (int i = 0; i < 50; i++) {
        frames.push_back(new SendFrame(gatewayMac));
        // Only a send that returns pending is owed a SendComplete; any other status settles the
        // packet at once, so it is left out of the count.
        if (f.driver.MiniportSend(frames.back()) == NdisStatusPending)
            pending++;
    }
    // Without at least one pending send, the comparison of completions below would hold trivially.
    EXPECT_GT(pending, 0);
    f.driver.MiniportHalt();
    halted = true;
    network.join();

    // Halt has to complete each outstanding packet before it returns, and each one once: a lost or
    // a doubled completion breaks the equality.
    EXPECT_EQ(f.edge.completed, pending);
    EXPECT_EQ(f.driver.Stats().resources[0], 0u);
    EXPECT_EQ(f.driver.Stats().resources[1], 0u);
    EXPECT_EQ(f.driver.Stats().resources[2], 0u);
    EXPECT_EQ(f.os.LiveBlocks(), 0);
    // The frames may be freed only now, because the driver can hold a pending packet until its
    // completion.
    for (SendFrame* frame : frames)
        delete frame;
}

namespace {

// The chain can be walked only once, as m_next never goes back, so each row builds a new one. The
// 0xEE fill marks bytes that the driver has not written.
class CChain : public IKivraBufferChain {
public:
    CChain(std::vector<u32> sizes, int unmapped = -1)
    {
        for (u32 size : sizes)
            buffers.emplace_back(size, 0xEE);
        m_unmapped = unmapped;
    }
    bool NextBuffer(u8** data, u32* length) override
    {
        if (m_next == buffers.size())
            return false;
        // The unmapped buffer is still reported, with its true length and a null pointer, so the
        // driver must tell it apart from the end of the chain. The default of -1 matches no index.
        Bytes& b = buffers[m_next];
        *data = (int)m_next == m_unmapped ? nullptr : b.data();
        *length = (u32)b.size();
        m_next++;
        return true;
    }
    Bytes Joined() const
    {
        Bytes all;
        for (const Bytes& b : buffers)
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }
    std::vector<Bytes> buffers;

private:
    size_t m_next = 0;
    int m_unmapped;
};

} // namespace

TEST(KivraDriverTest, TransferDataCopiesAcrossBuffers)
{
    Bytes frame(100);
    // Each byte equals its own offset, and 100 bytes do not wrap, so a copy from the wrong place
    // is recognised.
    for (size_t i = 0; i < frame.size(); i++)
        frame[i] = (u8)i;
    UifReceive context = {frame.data(), (u32)frame.size()};
    // The amount copied is the smallest of the count, what the frame has left and what the chain
    // can hold: offset 90 leaves 10 of the 50 asked for, and buffers of 4 and 12 take 16. An
    // offset equal to the length succeeds with nothing copied, while one more is a failure.
    const struct {
        const char* name;
        std::vector<u32> sizes;
        int unmapped;
        u32 offset, count;
        u32 status, transferred;
    } rows[] = {
        {"whole frame over three buffers", {10, 20, 200}, -1, 0, 100, NdisStatusSuccess, 100},
        {"from an offset across a buffer edge", {10, 20, 200}, -1, 5, 20, NdisStatusSuccess, 20},
        {"count clipped to what remains", {10, 20, 200}, -1, 90, 50, NdisStatusSuccess, 10},
        {"packet shorter than the count", {4, 12}, -1, 0, 50, NdisStatusSuccess, 16},
        {"offset at the end", {10, 20}, -1, 100, 10, NdisStatusSuccess, 0},
        {"offset beyond the data", {10, 20}, -1, 101, 10, NdisStatusFailure, 0},
        {"a buffer that cannot be mapped", {10, 20}, 1, 0, 30, NdisStatusFailure, 0},
    };
    // The adapter is never started here; the receive context passed to the call supplies the
    // frame.
    CInjectingOs os;
    CRecordingMiniport edge;
    CKivraDriver driver(os, edge);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CChain chain(row.sizes, row.unmapped);
        // The 99 shows that the count is written on failure too, where zero is expected.
        u32 transferred = 99;
        EXPECT_EQ(driver.MiniportTransferData(chain, &transferred, &context, row.offset, row.count), row.status);
        EXPECT_EQ(transferred, row.transferred);
        if (row.status != NdisStatusSuccess)
            continue;
        Bytes joined = chain.Joined();
        Bytes expected(frame.begin() + row.offset, frame.begin() + row.offset + row.transferred);
        EXPECT_EQ(Bytes(joined.begin(), joined.begin() + row.transferred), expected);
        // Buffer space beyond the copied bytes must keep its fill, even inside a buffer that was
        // partly written.
        for (size_t i = row.transferred; i < joined.size(); i++)
            ASSERT_EQ(joined[i], 0xEE) << "byte " << i;
    }
}

TEST(KivraDriverTest, HookDispatchesByServiceCode)
{
    DriverFixture f;
    u32 openError;
    ASSERT_EQ(f.Initialize(&openError), (u32)NdisStatusSuccess);
    const Bytes versionOid = {0x10, 0x01, 0x01, 0x00};     // 0x10110, the driver version
    // A returned value of 77 means that the count was not touched. An output too short for a query
    // answer still gives result 0 but a count of 0, whereas the version request refuses 7 bytes
    // outright. The last row shows that the message is looked at before the code: HookVersion has
    // no effect under another message.
    const struct {
        const char* name;
        u32 message;
        s32 code;
        Bytes input;
        u32 outputLength;
        u32 result;
        u32 returned;
        Bytes output;               // the first bytes of the output afterwards
    } rows[] = {
        {"open", HookDeviceIoControl, HookOpen, {}, 8, 0, 77, {0xCC}},
        {"close", HookDeviceIoControl, HookClose, {}, 8, 1, 77, {0xCC}},
        {"query", HookDeviceIoControl, HookQuery, versionOid, 8, 0, 2, {0x01, 0x05, 0xCC}},
        {"query, input of 3", HookDeviceIoControl, HookQuery, {0x10, 0x01, 0x01}, 8, HookInvalidParameter, 77, {0xCC}},
        {"query, no input", HookDeviceIoControl, HookQuery, {}, 8, HookInvalidParameter, 77, {0xCC}},
        {"query, output too short for the answer", HookDeviceIoControl, HookQuery, versionOid, 1, 0, 0, {0xCC}},
        {"version", HookDeviceIoControl, HookVersion, {}, 8, 0, 8, {0x34, 0x12, 0, 0, 0x78, 0x56, 0, 0, 0xCC}},
        {"version, output of 7", HookDeviceIoControl, HookVersion, {}, 7, HookInvalidParameter, 77, {0xCC}},
        {"another code", HookDeviceIoControl, 3, versionOid, 8, HookNotSupported, 77, {0xCC}},
        {"another message", 0x1B, HookVersion, {}, 8, 0, 77, {0xCC}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The real buffer has 16 bytes while at most 8 are announced, so a write past the
        // announced length lands in the fill and is caught below.
        Bytes output(16, 0xCC);
        u32 returned = 77;
        // An empty input goes in as a null pointer with length zero, which the query has to
        // refuse.
        HookRequest request = {row.code, row.input.empty() ? nullptr : row.input.data(), (u32)row.input.size(),
                               output.data(), row.outputLength, &returned};
        EXPECT_EQ(KivraHookControl(f.driver, row.message, request), row.result);
        EXPECT_EQ(returned, row.returned);
        EXPECT_EQ(Bytes(output.begin(), output.begin() + row.output.size()), row.output);
        for (size_t i = row.outputLength; i < output.size(); i++)
            ASSERT_EQ(output[i], 0xCC) << "byte " << i;
    }
}
