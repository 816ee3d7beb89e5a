// The USB transport on the native bus, against a scripted modem end:
// configuration, the read that is always outstanding, one write at a time,
// read and write failures, and the stop path racing the completions.
#include "FakeUsbModem.h"
#include "KivraTestSupport.h"
#include "UsbTransport.h"

#include <gtest/gtest.h>

using namespace kivra;

namespace {

// Builds a whole stack for a test: a scripted modem behind a socket, a native bus on the host side
// of that socket, and the channel and transport above it. A test scripts the modem, calls
// Configure, then sends through the channel or from the modem end. Completions arrive in their own
// time, so a check that depends on one first waits with WaitUntil for a visible state. Pending and
// LiveBlocks then show whether a read is still posted and whether memory was given back.
struct UsbFixture {
    CNativeOs os;
    CRecordingUpper upper;
    CFakeUsbModem modem;
    CNativeUsbBus* bus = nullptr;
    CCfgChannel channel{os, upper};
    CUsbTransport usb{os, channel};
    bool stopped = false;

    UsbFixture()
    {
        bus = new CNativeUsbBus(modem.hostSocket);
        os.SetBus(bus);
        CfgSettings settings = {5, false};
        channel.Start(settings);
        channel.SetWriter(&usb);
        usb.Start();
    }
    void Stop()
    {
        // The destructor calls Stop as well, so a test that has already stopped the stack must not
        // stop it twice.
        if (stopped)
            return;
        stopped = true;
        // The transport goes first because it holds a reference to the channel, the reverse of the
        // start order.
        usb.Stop();
        channel.Stop();
    }
    ~UsbFixture()
    {
        Stop();
        // The os lets go of the bus before the bus is deleted; os itself is destroyed only after
        // this body has run.
        os.SetBus(nullptr);
        delete bus;
    }
};

} // namespace

TEST(UsbTransportTest, FetchesLargeConfigurationDescriptorTwice)
{
    UsbFixture f;
    f.modem.config = ConfigDescriptor(600);
    ASSERT_EQ(f.usb.Configure(), (u32)NdisStatusSuccess);
    // The first request asks for 521 bytes, too few for a descriptor of 600, so a second asks for
    // the full length.
    EXPECT_EQ(f.modem.ConfigFetches(), (std::vector<int>{521, 600}));
    EXPECT_EQ(f.usb.ConfigLength(), 600u);
    EXPECT_EQ(f.modem.selects, 1);
}

TEST(UsbTransportTest, TenFailedAttemptsFailTheStart)
{
    UsbFixture f;
    f.modem.selectStatus = 1;
    EXPECT_EQ(f.usb.Configure(), (u32)NdisStatusResources);
    EXPECT_EQ(f.modem.selects, 10);
    EXPECT_EQ(f.channel.SendMessage(12, 0, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusNoCable);
    EXPECT_EQ(f.bus->Pending(), 0u);
}

TEST(UsbTransportTest, InterfaceSearchEndsOnMissingInterfaceOrEmptyDescriptor)
{
    struct Row {
        const char* name;
        Bytes config;
    };
    Bytes emptyDescriptor = ConfigDescriptor(46);
    // Offset 9 is the first byte after the 9-byte configuration header. A length of 0 there would
    // never move the search forward.
    emptyDescriptor[9] = 0;        // the interface descriptor's length
    const Row rows[] = {
        {"declares three, holds one", ConfigDescriptor(46, 3)},
        {"descriptor of length 0", emptyDescriptor},
        {"declares none", ConfigDescriptor(46, 0)},
        {"shorter than its header", Bytes{9, 2, 9, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UsbFixture f;
        f.modem.config = row.config;
        EXPECT_EQ(f.usb.Configure(), (u32)NdisStatusResources);
        EXPECT_EQ(f.modem.selects, 0);
    }
}

TEST(UsbTransportTest, StopWithReadPendingDispatchesNothingAndFreesOnce)
{
    CNativeOs* os;
    {
        UsbFixture f;
        os = &f.os;
        ASSERT_EQ(f.usb.Configure(), (u32)NdisStatusSuccess);
        // The one pending transfer is the read, so the stop below has something to cancel.
        WaitUntil([&] { return f.bus->Pending() == 1; });
        long before = f.os.Allocations();
        f.Stop();
        EXPECT_EQ(f.bus->Pending(), 0u);
        // A transfer after the stop finds no read.
        f.modem.SendIn(ModemMessage(67, 0, Bytes{1}));
        f.modem.SendIn(ModemMessage(96, 0, Bytes{}));
        EXPECT_TRUE(f.upper.Oid().empty());
        EXPECT_EQ(f.os.Allocations(), before);
        EXPECT_EQ(f.os.LiveBlocks(), 0);
        EXPECT_TRUE(f.modem.Out().empty());
    }
    (void)os;
}

TEST(UsbTransportTest, ReadsDispatchAndWritesFollowTheLengthRule)
{
    UsbFixture f;
    ASSERT_EQ(f.usb.Configure(), (u32)NdisStatusSuccess);
    f.modem.SendIn(ModemMessage(96, 0, Bytes{}, CfgFlagA));
    f.modem.SendIn(ModemMessage(67, 4, Bytes{1, 2, 3}));
    WaitUntil([&] { return f.upper.Oid().size() == 1 && f.modem.Out().size() == 1; });
    EXPECT_EQ(f.modem.Out()[0], (Bytes{0x80, 0, 32, 0}));
    Bytes payload(60, 0x11);
    // The 4-byte header and 60 bytes of payload make 64, which goes out as 65 with a zero at the
    // end. The next message, 4 + 5 = 9 bytes, goes out as 10, while its length byte still says 5.
    ASSERT_EQ(f.channel.SendMessage(12, 1, payload.data(), 60, CfgFlagB, 0), (u32)NdisStatusSuccess);
    ASSERT_EQ(f.channel.SendMessage(12, 2, payload.data(), 5, CfgFlagB, 0), (u32)NdisStatusSuccess);
    WaitUntil([&] { return f.modem.Out().size() == 3; });
    std::vector<Bytes> out = f.modem.Out();
    ASSERT_EQ(out[1].size(), 65u);
    EXPECT_EQ(out[1][64], 0);
    EXPECT_EQ(out[2], (Bytes{0x80, 5, 12, 2, 0x11, 0x11, 0x11, 0x11, 0x11, 0}));
}

TEST(UsbTransportTest, ReadErrorRefusesEverySend)
{
    UsbFixture f;
    ASSERT_EQ(f.usb.Configure(), (u32)NdisStatusSuccess);
    f.modem.FailRead();
    WaitUntil([&] { return (f.channel.SendStop() & SendStopReadFailed) != 0; });
    const u8 ids[] = {12, 32, 0, 35};
    for (u8 id : ids) {
        SCOPED_TRACE(testing::Message() << "id " << int(id));
        EXPECT_EQ(f.channel.SendMessage(id, 0, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusNoCable);
    }
    // No read is posted again.
    EXPECT_EQ(f.bus->Pending(), 0u);
    f.modem.SendIn(ModemMessage(67, 0, Bytes{1}));
    f.Stop();
    EXPECT_TRUE(f.upper.Oid().empty());
    EXPECT_EQ(f.os.LiveBlocks(), 0);
}

TEST(UsbTransportTest, WriteErrorStopsWritingAndStopReleasesQueue)
{
    UsbFixture f;
    ASSERT_EQ(f.usb.Configure(), (u32)NdisStatusSuccess);
    f.modem.failNextWrite = true;
    ASSERT_EQ(f.channel.SendMessage(12, 1, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusSuccess);
    // The failed write still shows in Out. With it finished, the one transfer left pending is the
    // read.
    WaitUntil([&] { return f.modem.Out().size() == 1 && f.bus->Pending() == 1; });
    for (u8 sub = 2; sub < 5; sub++)
        ASSERT_EQ(f.channel.SendMessage(12, sub, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusSuccess);
    // A ping still reaches the driver, but its answer only queues.
    f.modem.SendIn(ModemMessage(96, 0, Bytes{}));
    f.modem.SendIn(ModemMessage(67, 0, Bytes{1}));
    // The second message was sent after the ping, so its arrival shows that the ping has been
    // taken in too.
    WaitUntil([&] { return f.upper.Oid().size() == 1; });
    EXPECT_EQ(f.modem.Out().size(), 1u);
    EXPECT_TRUE(f.channel.TxPending());
    f.Stop();
    EXPECT_EQ(f.os.LiveBlocks(), 0);
}
