// kivrahost: Windows networking's part for Kivra's core on Linux. It hosts
// the core as NDIS hosts the miniport: Ethernet frames read from a TAP
// device go to the send path as packets of two buffers (header and rest),
// indications are written to the TAP, media connect and disconnect become
// the TAP's carrier, and OID queries and sets arrive on a control socket as
// Windows would make them. Below, the modem is reached through the
// simulated modem's USB socket. The driver starts through MiniportInitialize
// with its parameters from a source of the host's own (the registry's value
// names) and stops through MiniportHalt.
#include "HostConfig.h"
#include "KivraDriver.h"
#include "NativeOs.h"
#include "NativeUsbBus.h"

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
    CHostConfig config;
};

int Usage()
{
    fprintf(stderr,
            "usage: kivrahost --usb PATH --tap NAME --control PATH [--param NAME=VALUE]...\n"
            "                 [--os-type N] [--mac XX:XX:XX:XX:XX:XX] [--address-base A.B.C.D]\n"
            "                 [--test-gateway] [--enable-wins] [--vendor-desc TEXT] [--ip-packet-size N] [--data-mode 0|1]\n"
            "  --usb PATH            the simulated modem's USB socket (zjmodem --usb)\n"
            "  --tap NAME            the TAP device made for the adapter\n"
            "  --control PATH        the socket OID queries and sets arrive on\n"
            "  --param NAME=VALUE    a driver parameter under its registry name (OsType,\n"
            "                        BusType, Environment, MACAddress, IPPacketSize, MaxMRU,\n"
            "                        IPAddress, BufferAdjustment, TestGateway, EnableWins,\n"
            "                        VendorDesc, DataMode); BusType is 0 unless given\n"
            "  the rest set OsType, MACAddress, IPAddress, TestGateway, EnableWins,\n"
            "  VendorDesc, IPPacketSize and DataMode (1: a link-up carries PPP frames,\n"
            "  negotiated by the driver) in a shorter form\n");
    return 2;
}

// XX:XX:XX:XX:XX:XX as the registry holds it, twelve digits.
bool MacParameter(const char* text, std::string* value)
{
    unsigned v[6];
    char end;
    if (sscanf(text, "%x:%x:%x:%x:%x:%x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6)
        return false;
    char digits[13];
    for (int i = 0; i < 6; i++) {
        if (v[i] > 255)
            return false;
        snprintf(digits + 2 * i, 3, "%02X", v[i]);
    }
    *value = digits;
    return true;
}

bool ParseOptions(int argc, char** argv, HostOptions& o)
{
    o.config.Set("BusType", "0");
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--test-gateway") {
            o.config.Set("TestGateway", "1");
            continue;
        }
        if (arg == "--enable-wins") {
            o.config.Set("EnableWins", "1");
            continue;
        }
        if (!value)
            return false;
        i++;
        std::string mac;
        if (arg == "--usb") {
            o.usbPath = value;
        } else if (arg == "--tap") {
            o.tapName = value;
        } else if (arg == "--control") {
            o.controlPath = value;
        } else if (arg == "--param") {
            if (!o.config.Add(value))
                return false;
        } else if (arg == "--os-type") {
            o.config.Set("OsType", value);
        } else if (arg == "--mac") {
            if (!MacParameter(value, &mac))
                return false;
            o.config.Set("MACAddress", mac);
        } else if (arg == "--address-base") {
            o.config.Set("IPAddress", value);
        } else if (arg == "--vendor-desc") {
            o.config.Set("VendorDesc", value);
        } else if (arg == "--ip-packet-size") {
            o.config.Set("IPPacketSize", value);
        } else if (arg == "--data-mode") {
            o.config.Set("DataMode", value);
        } else {
            return false;
        }
    }
    return !o.usbPath.empty() && !o.tapName.empty() && !o.controlPath.empty();
}

// The TAP device, made in this process's namespace with no carrier; it goes
// when kivrahost ends.
int OpenTap(const std::string& name)
{
    ifreq request = {};
    if (name.size() >= sizeof request.ifr_name)
        return -1;
    int fd = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    request.ifr_flags = IFF_TAP | IFF_NO_PI;
    memcpy(request.ifr_name, name.c_str(), name.size());
    int off = 0;
    if (ioctl(fd, TUNSETIFF, &request) != 0 || ioctl(fd, TUNSETCARRIER, &off) != 0) {
        perror("kivrahost: TAP device");
        close(fd);
        return -1;
    }
    return fd;
}

// The adapter's address and frame size, as Windows asks them of a started
// miniport, become the TAP's MAC and MTU.
bool SetTapAddress(const std::string& name, CKivraDriver& driver)
{
    u8 mac[6];
    u32 mtu = 0, done = 0, needed = 0;
    if (driver.MiniportQueryInformation(0x1010101, mac, sizeof mac, &done, &needed) != NdisStatusSuccess
        || driver.MiniportQueryInformation(0x10106, (u8*)&mtu, sizeof mtu, &done, &needed) != NdisStatusSuccess)
        return false;
    ifreq request = {};
    memcpy(request.ifr_name, name.c_str(), name.size());
    int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return false;
    request.ifr_hwaddr.sa_family = 1;       // ARPHRD_ETHER
    memcpy(request.ifr_hwaddr.sa_data, mac, 6);
    bool ok = ioctl(control, SIOCSIFHWADDR, &request) == 0;
    request.ifr_mtu = (int)mtu;
    ok = ok && ioctl(control, SIOCSIFMTU, &request) == 0;
    if (!ok)
        perror("kivrahost: TAP address");
    close(control);
    return ok;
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

// What NDIS does for the miniport: indications to the TAP, the error log
// and the debug output to stderr. There is no Win9x virtual machine manager
// here to host the hook services.
class CHostMiniport : public IKivraMiniport {
public:
    int tap = -1;
    void IndicateReceive(const UifReceive*, const u8* header, const u8* data, u32 length) override
    {
        iovec parts[2] = {{const_cast<u8*>(header), UifEthHeader}, {const_cast<u8*>(data), length}};
        if (writev(tap, parts, 2) < 0 && errno != EIO)
            perror("kivrahost: TAP write");
    }
    void SendComplete(UifPacket* packet, u32) override { delete static_cast<HostFrame*>(packet); }
    void WriteErrorLog(u32 code, u32 value) override
    {
        fprintf(stderr, "kivrahost: error log 0x%08X, value %u\n", code, value);
    }
    void SetAttributes(u32, u32, u32) override {}
    void DeregisterShutdown() override {}
    bool InstallHookServices() override
    {
        fprintf(stderr, "kivrahost: the Win9x hook services are not available here\n");
        return false;
    }
    void RemoveHookServices() override {}
    void TraceStop(KivraStep) override {}
};

void ReadTap(int tap, int quit, CKivraDriver& driver)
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
        if (driver.MiniportSend(packet) != NdisStatusPending)
            delete packet;
    }
}

// One request of the control socket answered as NDIS would pass it to
// MiniportQueryInformation or MiniportSetInformation.
std::vector<u8> Answer(CKivraDriver& driver, const u8* request, size_t size)
{
    KivraHostRequest r;
    std::vector<u8> buffer;
    u32 status = NdisStatusInvalidLength, done = 0, needed = 0;
    if (KivraHostParseRequest(request, size, &r, &buffer)) {
        u8* data = buffer.empty() ? nullptr : buffer.data();
        if (r.kind == KivraHostQuery)
            status = driver.MiniportQueryInformation(r.oid, data, (u32)buffer.size(), &done, &needed);
        else
            status = driver.MiniportSetInformation(r.oid, data, (u32)buffer.size(), &done, &needed);
    }
    return KivraHostAnswer(status, done, needed, r.kind == KivraHostQuery ? buffer.data() : nullptr,
                           done <= buffer.size() ? done : 0);
}

void ServeControl(int listener, int quit, CKivraDriver& driver)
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
            std::vector<u8> answer = Answer(driver, request.data(), (size_t)n > request.size() ? 0 : (size_t)n);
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

    int tap = OpenTap(o.tapName);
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
    CHostMiniport miniport;
    miniport.tap = tap;
    CKivraDriver driver(os, miniport);

    const u32 media[] = {NdisMedium8023};
    u32 openError = 0, selected = 0;
    u32 status = driver.MiniportInitialize(&openError, &selected, media, 1, &miniport, o.config);
    if (status != NdisStatusSuccess) {
        fprintf(stderr, "kivrahost: MiniportInitialize failed, open error 0x%08X\n", openError);
        os.SetBus(nullptr);
        close(tap);
        return 1;
    }

    int quit[2] = {-1, -1};
    int listener = -1;
    std::thread reader, control;
    bool failed = !SetTapAddress(o.tapName, driver);
    if (!failed && (pipe2(quit, O_CLOEXEC) != 0 || (listener = Listen(o.controlPath)) < 0)) {
        fprintf(stderr, "kivrahost: no control socket at %s\n", o.controlPath.c_str());
        failed = true;
    }
    if (!failed) {
        reader = std::thread(ReadTap, tap, quit[0], std::ref(driver));
        control = std::thread(ServeControl, listener, quit[0], std::ref(driver));
        fprintf(stderr, "kivrahost: adapter on %s, OIDs on %s\n", o.tapName.c_str(), o.controlPath.c_str());
        int signal;
        sigwait(&stopSignals, &signal);
    }

    // As NDIS does, no send or request reaches the miniport once Halt runs.
    if (quit[1] >= 0 && write(quit[1], "q", 1) < 0)
        perror("kivrahost: stop");
    if (reader.joinable())
        reader.join();
    if (control.joinable())
        control.join();
    driver.MiniportHalt();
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
