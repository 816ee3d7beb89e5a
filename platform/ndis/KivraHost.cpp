// kivrahost: Windows networking's part for Kivra's core on Linux. It hosts
// the core as NDIS hosts the miniport: Ethernet frames read from a TAP
// device go to the send path as packets of two buffers (header and rest),
// indications are written to the TAP, media connect and disconnect become
// the TAP's carrier, and OID queries and sets arrive on a control socket as
// Windows would make them. Below, the modem is reached through the
// simulated modem's USB socket. The driver-wide settings come from options,
// already in their stored form; the modules are started here in the
// driver's start order.
#include "NativeOs.h"
#include "NativeUsbBus.h"
#include "OidLayer.h"
#include "UsbTransport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "KivraHostControl.h"

using namespace kivra;

namespace {

struct HostOptions {
    std::string usbPath;
    std::string tapName;
    std::string controlPath;
    u32 osType = 0;
    u8 mac[6] = {};
    bool haveMac = false;
    u32 addressBase = 0x0A000001;       // 10.0.0.1
    bool testGateway = false;
    bool enableWins = false;
    std::string vendorDesc = "ZJ Series Network";
    u32 ipPacketSize = 1500;
    u32 dataMode = 0;
};

int Usage()
{
    fprintf(stderr,
            "usage: kivrahost --usb PATH --tap NAME --control PATH --os-type N --mac XX:XX:XX:XX:XX:XX\n"
            "                 [--address-base A.B.C.D] [--test-gateway] [--enable-wins]\n"
            "                 [--vendor-desc TEXT] [--ip-packet-size N] [--data-mode 0|1]\n"
            "  --usb PATH            the simulated modem's USB socket (zjmodem --usb)\n"
            "  --tap NAME            the TAP device made for the adapter\n"
            "  --control PATH        the socket OID queries and sets arrive on\n"
            "  the rest are the driver's settings in their stored form: OsType 1..8, the\n"
            "  adapter's MAC, the address base (10.0.0.1, 172.16.0.1 or 192.168.0.1),\n"
            "  TestGateway, EnableWins, VendorDesc (20 characters), IPPacketSize (400..1500),\n"
            "  DataMode (1: a link-up carries PPP frames, negotiated by the driver)\n");
    return 2;
}

bool ParseMac(const char* text, u8* mac)
{
    unsigned v[6];
    char end;
    if (sscanf(text, "%x:%x:%x:%x:%x:%x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6)
        return false;
    for (int i = 0; i < 6; i++) {
        if (v[i] > 255)
            return false;
        mac[i] = (u8)v[i];
    }
    return true;
}

bool ParseOptions(int argc, char** argv, HostOptions& o)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](u32 low, u32 high, u32* out) {
            char* end;
            unsigned long n = strtoul(value, &end, 10);
            if (*end || n < low || n > high)
                return false;
            *out = (u32)n;
            return true;
        };
        if (arg == "--test-gateway") {
            o.testGateway = true;
            continue;
        }
        if (arg == "--enable-wins") {
            o.enableWins = true;
            continue;
        }
        if (!value)
            return false;
        i++;
        if (arg == "--usb") {
            o.usbPath = value;
        } else if (arg == "--tap") {
            o.tapName = value;
        } else if (arg == "--control") {
            o.controlPath = value;
        } else if (arg == "--os-type") {
            if (!number(1, 8, &o.osType))
                return false;
        } else if (arg == "--mac") {
            if (!ParseMac(value, o.mac))
                return false;
            o.haveMac = true;
        } else if (arg == "--address-base") {
            in_addr a;
            if (inet_pton(AF_INET, value, &a) != 1)
                return false;
            o.addressBase = ntohl(a.s_addr);
            if (o.addressBase != 0x0A000001 && o.addressBase != 0xAC100001 && o.addressBase != 0xC0A80001)
                return false;
        } else if (arg == "--vendor-desc") {
            if (strlen(value) > 20)
                return false;
            o.vendorDesc = value;
        } else if (arg == "--ip-packet-size") {
            if (!number(400, 1500, &o.ipPacketSize))
                return false;
        } else if (arg == "--data-mode") {
            if (!number(0, 1, &o.dataMode))
                return false;
        } else {
            return false;
        }
    }
    return !o.usbPath.empty() && !o.tapName.empty() && !o.controlPath.empty() && o.osType && o.haveMac;
}

// The TAP device, made in this process's namespace with the adapter's MAC
// and MTU and no carrier; it goes when kivrahost ends.
int OpenTap(const HostOptions& o)
{
    ifreq request = {};
    if (o.tapName.size() >= sizeof request.ifr_name)
        return -1;
    int fd = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    request.ifr_flags = IFF_TAP | IFF_NO_PI;
    memcpy(request.ifr_name, o.tapName.c_str(), o.tapName.size());
    int off = 0;
    int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool ok = ioctl(fd, TUNSETIFF, &request) == 0 && ioctl(fd, TUNSETCARRIER, &off) == 0 && control >= 0;
    if (ok) {
        request.ifr_hwaddr.sa_family = 1;       // ARPHRD_ETHER
        memcpy(request.ifr_hwaddr.sa_data, o.mac, 6);
        ok = ioctl(control, SIOCSIFHWADDR, &request) == 0;
    }
    if (ok) {
        request.ifr_mtu = (int)o.ipPacketSize;
        ok = ioctl(control, SIOCSIFMTU, &request) == 0;
    }
    if (control >= 0)
        close(control);
    if (!ok) {
        perror("kivrahost: TAP device");
        close(fd);
        return -1;
    }
    return fd;
}

// NdisMIndicateStatus: media connect and disconnect become the carrier.
class CHostOs : public CNativeOs {
public:
    int tap = -1;
    void IndicateStatus(u32 status) override
    {
        CNativeOs::IndicateStatus(status);
        int on = status == NdisStatusMediaConnect;
        if ((status == NdisStatusMediaConnect || status == NdisStatusMediaDisconnect)
            && ioctl(tap, TUNSETCARRIER, &on) != 0)
            perror("kivrahost: carrier");
    }
};

// A frame read from the TAP, as NDIS would hand it: a packet of buffers
// that stays the driver's until its send completes.
struct HostFrame : UifPacket {
    UifPiece parts[2];
    std::vector<u8> bytes;
};

class CTapHost : public IUifHost {
public:
    int tap = -1;
    void IndicateReceive(const UifReceive*, const u8* header, const u8* data, u32 length) override
    {
        iovec parts[2] = {{const_cast<u8*>(header), UifEthHeader}, {const_cast<u8*>(data), length}};
        if (writev(tap, parts, 2) < 0 && errno != EIO)
            perror("kivrahost: TAP write");
    }
    void SendComplete(UifPacket* packet, u32) override { delete static_cast<HostFrame*>(packet); }
};

// The channel's upper edge: the OID layer and the Ethernet emulation.
class CHostUpper : public ICfgUpper {
public:
    CUifEmulation* uif = nullptr;
    COidLayer* oid = nullptr;
    void OnOidMessage(CfgBuffer* buffer) override { oid->OnOidMessage(buffer); }
    void OnIpPacket(CfgBuffer* buffer) override { uif->OnIpPacket(buffer); }
    bool PortFiltered(u8 protocol, u16 port) override { return uif->PortFiltered(protocol, port); }
    void KickWork() override { uif->Kick(); }
    void OnLinkUpNotice() override { oid->OnLinkUpNotice(); }
    void SetMediaStatus(u32 status) override { uif->SetMediaStatus(status); }
};

void ReadTap(int tap, int quit, CUifEmulation& uif)
{
    std::vector<u8> frame(65536);
    for (;;) {
        pollfd fds[2] = {{tap, POLLIN, 0}, {quit, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        ssize_t n = read(tap, frame.data(), frame.size());
        if (n <= 0)
            continue;
        HostFrame* packet = new HostFrame;
        packet->bytes.assign(frame.begin(), frame.begin() + n);
        u32 head = n < UifEthHeader ? (u32)n : (u32)UifEthHeader;
        packet->parts[0] = {packet->bytes.data(), head};
        packet->parts[1] = {packet->bytes.data() + head, (u32)n - head};
        packet->pieces = packet->parts;
        packet->count = (u32)n > head ? 2 : 1;
        packet->next = nullptr;
        if (uif.Send(packet) != NdisStatusPending)
            delete packet;
    }
}

// One request of the control socket answered as NDIS would pass it to
// MiniportQueryInformation or MiniportSetInformation.
std::vector<u8> Answer(COidLayer& oid, const u8* request, size_t size)
{
    KivraHostRequest r;
    std::vector<u8> buffer;
    u32 status = NdisStatusInvalidLength, done = 0, needed = 0;
    if (KivraHostParseRequest(request, size, &r, &buffer)) {
        u8* data = buffer.empty() ? nullptr : buffer.data();
        if (r.kind == KivraHostQuery)
            status = oid.Query(r.oid, data, (u32)buffer.size(), &done, &needed);
        else
            status = oid.Set(r.oid, data, (u32)buffer.size(), &done, &needed);
    }
    return KivraHostAnswer(status, done, needed, r.kind == KivraHostQuery ? buffer.data() : nullptr,
                           done <= buffer.size() ? done : 0);
}

void ServeControl(int listener, int quit, COidLayer& oid)
{
    std::vector<int> clients;
    std::vector<u8> request(KivraHostMaxRequest);
    for (;;) {
        std::vector<pollfd> fds = {{quit, POLLIN, 0}, {listener, POLLIN, 0}};
        for (int c : clients)
            fds.push_back({c, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        std::vector<int> keep;
        if (fds[1].revents & POLLIN) {
            int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                keep.push_back(c);
        }
        for (size_t i = 2; i < fds.size(); i++) {
            int c = fds[i].fd;
            if (!fds[i].revents) {
                keep.push_back(c);
                continue;
            }
            ssize_t n = recv(c, request.data(), request.size(), MSG_TRUNC);
            if (n <= 0) {
                close(c);
                continue;
            }
            std::vector<u8> answer = Answer(oid, request.data(), (size_t)n > request.size() ? 0 : (size_t)n);
            if (send(c, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
                close(c);
                continue;
            }
            keep.push_back(c);
        }
        clients = keep;
    }
    for (int c : clients)
        close(c);
}

int Listen(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    memcpy(address.sun_path, path.c_str(), path.size());
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    unlink(path.c_str());
    if (bind(fd, (sockaddr*)&address, sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions o;
    if (!ParseOptions(argc, argv, o))
        return Usage();

    // Every thread the core and the bus start inherits this mask: the
    // signals that end the host are taken by main alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    int tap = OpenTap(o);
    if (tap < 0)
        return 1;
    int usbSocket = CNativeUsbBus::Connect(o.usbPath);
    if (usbSocket < 0) {
        fprintf(stderr, "kivrahost: no modem at %s\n", o.usbPath.c_str());
        return 1;
    }

    CHostOs os;
    os.tap = tap;
    CNativeUsbBus bus(usbSocket);
    os.SetBus(&bus);
    CHostUpper upper;
    CTapHost host;
    host.tap = tap;
    KivraStats stats = {};
    CCfgChannel channel(os, upper);
    CUifEmulation uif(os, channel, host, stats);
    COidLayer oid(os, channel, uif, stats);
    CUsbTransport usb(os, channel);
    upper.uif = &uif;
    upper.oid = &oid;

    // The driver's start order: control channel, flow control with the
    // address defaults, OID layer, Ethernet emulation, USB device, then
    // the USB configuration with its first read.
    CfgSettings cfg = {o.osType, o.testGateway};
    OidSettings oidSettings = {{}, o.osType, o.ipPacketSize, o.vendorDesc.c_str()};
    memcpy(oidSettings.mac, o.mac, 6);
    UifSettings uifSettings = {{}, o.osType, o.enableWins};
    memcpy(uifSettings.mac, o.mac, 6);
    bool channelStarted = false, oidStarted = false, uifStarted = false, usbStarted = false;
    const char* failed = nullptr;
    if (!(channelStarted = channel.Start(cfg))) {
        failed = "control channel";
    } else {
        channel.SetAddresses(AddressDefaults(o.addressBase, o.testGateway));
        channel.SetLinkUpDataMode((s32)o.dataMode);
        channel.SetWriter(&usb);
        if (!(oidStarted = oid.Start(oidSettings)))
            failed = "OID layer";
        else if (!(uifStarted = uif.Start(uifSettings)))
            failed = "Ethernet emulation";
        else if (!(usbStarted = usb.Start() == NdisStatusSuccess))
            failed = "USB device";
        else if (!channel.StartPpp())
            failed = "PPP client";
        else if (usb.Configure() != NdisStatusSuccess)
            failed = "USB configuration";
    }

    int quit[2] = {-1, -1};
    int listener = -1;
    std::thread reader, control;
    if (!failed) {
        if (pipe2(quit, O_CLOEXEC) != 0 || (listener = Listen(o.controlPath)) < 0) {
            failed = "control socket";
        } else {
            reader = std::thread(ReadTap, tap, quit[0], std::ref(uif));
            control = std::thread(ServeControl, listener, quit[0], std::ref(oid));
            fprintf(stderr, "kivrahost: adapter on %s, OIDs on %s\n", o.tapName.c_str(), o.controlPath.c_str());
            int signal;
            sigwait(&stopSignals, &signal);
        }
    } else {
        fprintf(stderr, "kivrahost: the %s did not start\n", failed);
    }

    // Halt: nothing more goes to the modem, a poll answers that the driver
    // stops; then what was started is stopped.
    if (channelStarted) {
        channel.SetSendStop(SendStopHalt);
        channel.SetOidSessionState(3);
    }
    if (quit[1] >= 0 && write(quit[1], "q", 1) < 0)
        perror("kivrahost: stop");
    if (reader.joinable())
        reader.join();
    if (control.joinable())
        control.join();
    if (usbStarted)
        usb.Stop();
    if (oidStarted)
        oid.Stop();
    if (uifStarted)
        uif.Stop();
    if (channelStarted)
        channel.Stop();
    os.SetBus(nullptr);
    if (listener >= 0) {
        close(listener);
        unlink(o.controlPath.c_str());
    }
    for (int fd : quit)
        if (fd >= 0)
            close(fd);
    close(tap);
    return failed ? 1 : 0;
}
