// Sockets, the poll loop and persistence of the simulated modem. A state file
// that does not load is left alone: the modem runs on its factory values and
// never saves over the file, so nothing a person kept there is lost.
#include "DeviceServer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WireFormat.h"
#include "WireMessage.h"

namespace zjmodem {

namespace {

// Runs the simulated modem as one thread around poll. Start creates the device, loads its state
// and opens the listener and the optional USB, serial, TUN and PPP ends; Run then repeats a turn
// of due timers, saving, dropping finished clients and serving ready descriptors. Input goes from
// a Read method into the device, and output comes back through callbacks installed there, or
// through Queue into a client's buffer that WriteTo empties. Start must succeed before Run, since
// the device exists only from then on. The flag here is the one thing a signal handler touches.
volatile sig_atomic_t g_stop = 0;

// A client that lets this much pile up unread is dropped.
const size_t kMaxPending = 16u << 20;
// Owned: with no owner within this time the modem ends by itself.
const uint64_t kOwnerWaitMs = 30000;
// Bounds how late the loop notices a stop flag set just before poll began to wait, and how late it
// notices that the owner's time has run out.
const int kMaxWaitMs = 250;

// Any bytes, zeros too (a flash image).
bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    // The temporary file sits beside the target so that rename stays within one file system and
    // replaces the old file in a single step; a reader sees the old text or the new, not a part.
    std::string temp = path + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    // Empty text is fine: zero bytes written equals a size of zero, and an empty file results.
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result counts too, because buffered bytes may reach the disk only here and a full disk shows
    // up now.
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

CDeviceServer::CDeviceServer(const ServerOptions& options) : m_options(options) {}

// Each callback is taken out of the device before the descriptor it writes to is closed. The tests
// for a descriptor of 0 or more also cover an object that was never started, where m_device is
// still null.
CDeviceServer::~CDeviceServer()
{
    if (m_serial >= 0) {
        m_device->Serial().SetOutput(nullptr);
        unlink(m_options.serialPath.c_str());
        close(m_serial);
        close(m_serialSlave);
    }
    DropUsb();
    if (m_tun >= 0) {
        m_device->Usb().SetNetwork(nullptr);
        close(m_tun);
    }
    if (m_pppPeer >= 0) {
        m_device->Usb().SetNetwork(nullptr);
        close(m_pppPeer);
    }
    if (m_usbListener >= 0) {
        close(m_usbListener);
        unlink(m_options.usbPath.c_str());
    }
    // The sessions are not removed one by one here, because the device itself goes away with this
    // object.
    for (auto& c : m_connections)
        close(c.second->fd);
    if (m_listener >= 0)
        close(m_listener);
    if (!m_options.portFile.empty() && m_port)
        unlink(m_options.portFile.c_str());
}

void CDeviceServer::RequestStop()
{
    // Nothing but a sig_atomic_t store happens here, which is what a signal handler may do. Run
    // reads the flag once per turn.
    g_stop = 1;
}

// Milliseconds from a clock that does not jump when the wall time is set, so timers and deadlines
// hold. For example, 12 s and 345678901 ns give 12345.
uint64_t CDeviceServer::Now() const
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000 + (uint64_t)ts.tv_nsec / 1000000;
}

void CDeviceServer::Say(const std::string& text) const
{
    if (!m_options.quiet)
        fprintf(stderr, "zjmodem: %s\n", text.c_str());
}

bool CDeviceServer::Start(std::string* error)
{
    m_started = Now();
    // The device must exist before any of the Open methods run, since they install their callbacks
    // in it. It gets this object as its sink, so notifications arrive in Deliver.
    m_device.reset(new CDevice(*this, m_started));
    if (!m_options.statePath.empty()) {
        struct stat info;
        if (stat(m_options.statePath.c_str(), &info) == 0) {
            std::string reason;
            if (!m_device->State().Load(m_options.statePath, &reason)) {
                // Said even when quiet: someone's file is being ignored.
                fprintf(stderr, "zjmodem: %s; running on factory values, not saving\n",
                        reason.c_str());
                m_saveAllowed = false;
            }
        } else {
            m_device->State().Reset();  // a new modem: write its file now
        }
    }

    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0) {
        *error = "no socket";
        return false;
    }
    int on = 1;
    // Lets a restarted modem take the same port while connections of the earlier run still linger
    // in TIME_WAIT.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_options.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listener, (sockaddr*)&address, sizeof address) != 0 || listen(m_listener, 16) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(m_options.port) + ": " + strerror(errno);
        return false;
    }
    socklen_t length = sizeof address;
    // With port 0 the kernel chooses, so the real number has to be read back. It is what Port
    // returns and what the port file holds.
    getsockname(m_listener, (sockaddr*)&address, &length);
    m_port = ntohs(address.sin_port);

    if (!m_options.usbPath.empty() && !ListenUsb(error))
        return false;
    // m_options is this object's own copy, so the derived path can be stored in it and the
    // destructor later unlinks the same link. A state path of "modem.state" gives
    // "modem.state.serial".
    if (m_options.serialPath.empty() && !m_options.statePath.empty())
        m_options.serialPath = m_options.statePath + ".serial";
    if (!m_options.serialPath.empty() && !OpenSerial(error))
        return false;
    if (!m_options.tunName.empty() && !OpenTun(error))
        return false;
    if (!m_options.pppPeerPath.empty() && !OpenPppPeer(error))
        return false;

    // Saved only after all the ends have opened, so a start that fails, say on a busy port, has
    // not written the state file.
    SaveState();
    // Written last: whoever waits for this file can connect at once, because the listener already
    // queues connections even before Run begins.
    if (!m_options.portFile.empty() &&
        !WriteFileAtomically(m_options.portFile, std::to_string(m_port) + "\n")) {
        *error = "cannot write " + m_options.portFile;
        // A zero port keeps the destructor from unlinking a port file that this run did not write.
        m_port = 0;
        return false;
    }
    Say("listening on 127.0.0.1:" + std::to_string(m_port) +
        (m_options.statePath.empty() ? "" : ", state in " + m_options.statePath));
    return true;
}

bool CDeviceServer::ListenUsb(std::string* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A length equal to the array is refused too, which leaves room for the closing zero byte.
    // That zero comes from the cleared address, as memcpy copies the characters alone.
    if (m_options.usbPath.size() >= sizeof address.sun_path) {
        *error = "USB socket path too long";
        return false;
    }
    memcpy(address.sun_path, m_options.usbPath.c_str(), m_options.usbPath.size());
    m_usbListener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_usbListener < 0) {
        *error = "no USB socket";
        return false;
    }
    // A socket left by an earlier run would make bind fail.
    unlink(m_options.usbPath.c_str());
    if (bind(m_usbListener, (sockaddr*)&address, sizeof address) != 0 || listen(m_usbListener, 2) != 0) {
        *error = "cannot listen on " + m_options.usbPath + ": " + strerror(errno);
        close(m_usbListener);
        // Back to -1 so that the destructor neither closes the descriptor again nor unlinks a path
        // that was not bound here.
        m_usbListener = -1;
        return false;
    }
    return true;
}

// The COM port is a pseudo-terminal made raw before anyone opens it: on a
// fresh one, Wine reads XON/XOFF flow control back as on and drops 0x11
// and 0x13, which a programming transfer carries. The link to it is
// replaced in one step, so a program never finds it half made.
bool CDeviceServer::OpenSerial(std::string* error)
{
    m_serial = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_serial < 0 || grantpt(m_serial) != 0 || unlockpt(m_serial) != 0) {
        *error = std::string("no pseudo-terminal: ") + strerror(errno);
        return false;
    }
    // Non-blocking, because a program that stops reading the COM port would otherwise hold up the
    // one thread that serves everybody.
    fcntl(m_serial, F_SETFL, fcntl(m_serial, F_GETFL) | O_NONBLOCK);
    const char* name = ptsname(m_serial);
    // Besides keeping the raw settings, an open slave keeps the master from reporting a hang-up
    // whenever the last program closes the port.
    m_serialSlave = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios settings;
    if (m_serialSlave < 0 || tcgetattr(m_serialSlave, &settings) != 0) {
        *error = std::string("cannot open the pseudo-terminal: ") + strerror(errno);
        return false;
    }
    cfmakeraw(&settings);
    cfsetspeed(&settings, B115200);
    if (tcsetattr(m_serialSlave, TCSANOW, &settings) != 0) {
        *error = std::string("cannot make the pseudo-terminal raw: ") + strerror(errno);
        return false;
    }
    std::string temp = m_options.serialPath + ".tmp";
    // symlink does not replace an existing name, so a leftover of an interrupted run is removed
    // first. The rename that follows does replace the old link.
    unlink(temp.c_str());
    if (symlink(name, temp.c_str()) != 0 || rename(temp.c_str(), m_options.serialPath.c_str()) != 0) {
        *error = "cannot link " + m_options.serialPath + ": " + strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    m_device->Serial().SetOutput([this](const std::string& text) { WriteSerial(text); });
    std::string flashPath = m_options.serialPath + ".flash";
    // The path is captured by value, since the local string is gone when the device calls this
    // later. A failed write is reported and the modem carries on.
    m_device->Serial().SetFlashSink([this, flashPath](const std::string& image) {
        if (!WriteFileAtomically(flashPath, image))
            Say("cannot keep the flash image in " + flashPath);
    });
    return true;
}

void CDeviceServer::WriteSerial(const std::string& text)
{
    // Each answer goes out in one write; the pty holds far more than one.
    size_t done = 0;
    // A short write continues where it stopped: of 300 bytes with 200 taken, the next call offers
    // the last 100. When the terminal is full, the remaining bytes are given up rather than waited
    // for.
    while (done < text.size()) {
        ssize_t n = write(m_serial, text.data() + done, text.size() - done);
        if (n > 0) {
            done += (size_t)n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Say("COM port: the other side reads nothing; answer dropped");
            return;
        }
    }
}

void CDeviceServer::ReadSerial()
{
    uint8_t buffer[4096];
    ssize_t n = read(m_serial, buffer, sizeof buffer);
    if (n > 0) {
        // Poll may have slept since the last Advance, so timers that are already due run before
        // the new bytes are handled. ReadUsb keeps the same order.
        m_device->Advance(Now());
        m_device->Serial().Feed(buffer, (size_t)n);
    }
}

// The device is made here, in this process's namespace, and goes when the
// modem ends; whoever started the modem may move it into the namespace that
// stands for the operator's network: the descriptor follows it there.
bool CDeviceServer::OpenTun(std::string* error)
{
    ifreq request{};
    if (m_options.tunName.size() >= sizeof request.ifr_name) {
        *error = "TUN name too long";
        return false;
    }
    m_tun = open("/dev/net/tun", O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_tun < 0) {
        *error = std::string("cannot open /dev/net/tun: ") + strerror(errno);
        return false;
    }
    // IFF_NO_PI leaves out the extra header in front of each packet, so reads and writes carry the
    // bare IP packet that the USB side exchanges.
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    memcpy(request.ifr_name, m_options.tunName.c_str(), m_options.tunName.size());
    if (ioctl(m_tun, TUNSETIFF, &request) != 0) {
        *error = "cannot make TUN device " + m_options.tunName + ": " + strerror(errno);
        close(m_tun);
        m_tun = -1;
        return false;
    }
    m_device->Usb().SetNetwork([this](const CUsbEnd::Packet& packet) {
        // A full device queue loses the packet, as a radio link would.
        if (write(m_tun, packet.data(), packet.size()) < 0 && errno != EAGAIN)
            Say(std::string("network side: write failed: ") + strerror(errno));
    });
    return true;
}

void CDeviceServer::ReadTun()
{
    uint8_t packet[65536];
    // At most 64 packets a turn, so a busy network cannot starve the clients. What is left stays
    // in the device queue, and the next poll reports it again.
    for (int i = 0; i < 64; ++i) {
        ssize_t n = read(m_tun, packet, sizeof packet);
        if (n <= 0)
            return;
        m_device->Usb().OnNetworkPacket(packet, (size_t)n);
    }
}

// The peer listens (a virtual machine's serial port on a Unix socket); the
// modem connects once at start. Bytes are a stream both ways: a data
// message's payload is written as it comes, and whatever the peer sends is
// cut into data messages as it is read.
bool CDeviceServer::OpenPppPeer(std::string* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_options.pppPeerPath.size() >= sizeof address.sun_path) {
        *error = "PPP peer path too long";
        return false;
    }
    memcpy(address.sun_path, m_options.pppPeerPath.c_str(), m_options.pppPeerPath.size());
    // Left blocking, unlike the TCP sockets, because the sending callback relies on send waiting
    // for room. Reads ask for MSG_DONTWAIT call by call instead.
    m_pppPeer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_pppPeer < 0 || connect(m_pppPeer, (sockaddr*)&address, sizeof address) != 0) {
        *error = "cannot reach the PPP peer at " + m_options.pppPeerPath + ": " + strerror(errno);
        if (m_pppPeer >= 0)
            close(m_pppPeer);
        m_pppPeer = -1;
        return false;
    }
    m_device->Usb().SetNetwork([this](const CUsbEnd::Packet& packet) {
        // Bytes of a stream may not be lost: the write waits for room.
        size_t done = 0;
        while (done < packet.size()) {
            ssize_t n = send(m_pppPeer, packet.data() + done, packet.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Say(std::string("PPP peer: write failed: ") + strerror(errno));
                return;
            }
            done += (size_t)n;
        }
    });
    return true;
}

void CDeviceServer::ReadPppPeer()
{
    // This size sets the largest piece passed on per turn: 3000 waiting bytes can become pieces of
    // 1024, 1024 and 952 over three turns.
    uint8_t bytes[1024];
    ssize_t n = recv(m_pppPeer, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n > 0) {
        m_device->Usb().OnNetworkPacket(bytes, (size_t)n);
        return;
    }
    // A lost peer does not end the modem. The callback goes first and the descriptor becomes -1,
    // so nothing writes to it and the loop stops polling it.
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        Say("PPP peer: the connection ended");
        m_device->Usb().SetNetwork(nullptr);
        close(m_pppPeer);
        m_pppPeer = -1;
    }
}

void CDeviceServer::AcceptUsb()
{
    int fd = accept4(m_usbListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // A new bus replaces the old one, as plugging the modem in again would.
    DropUsb();
    m_usb = fd;
    m_device->Usb().SetOutput([this](const CUsbEnd::Packet& packet) {
        if (m_usb >= 0 && send(m_usb, packet.data(), packet.size(), MSG_NOSIGNAL) < 0)
            Say("USB link: send failed");
    });
    Say("USB link attached");
}

void CDeviceServer::ReadUsb()
{
    uint8_t packet[65536];
    ssize_t n = recv(m_usb, packet, sizeof packet, MSG_DONTWAIT);
    // The socket type keeps packet boundaries, so one recv is one whole packet and nothing has to
    // be joined together here.
    if (n > 0) {
        m_device->Advance(Now());
        m_device->Usb().OnPacket(packet, (size_t)n);
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Reached when the other side closed the link or on a lasting error. The listener stays open,
    // so a later connection can attach again.
    DropUsb();
}

void CDeviceServer::DropUsb()
{
    // Makes the call harmless with no link attached, which AcceptUsb and the destructor rely on.
    if (m_usb < 0)
        return;
    m_device->Usb().SetOutput(nullptr);
    close(m_usb);
    m_usb = -1;
}

// Called on each turn of the loop, so it returns at once when nothing changed. After a failed save
// the state stays dirty, and the next turn tries again.
void CDeviceServer::SaveState()
{
    CModemState& state = m_device->State();
    if (!state.IsDirty() || m_options.statePath.empty() || !m_saveAllowed)
        return;
    std::string reason;
    if (state.Save(m_options.statePath, &reason))
        state.ClearDirty();
    else
        fprintf(stderr, "zjmodem: %s\n", reason.c_str());
}

void CDeviceServer::Deliver(SessionId session, const std::string& record)
{
    // Notifications use the same buffer as replies, so a client receives both in the order in
    // which they were queued.
    Queue(session, vyxwire::EncodeNotify(record));
}

void CDeviceServer::Queue(SessionId id, std::vector<uint8_t> frame)
{
    // Looked up by id because a delayed answer may come after its client has left; it is then
    // dropped quietly. Ids count upwards from 1, so such an answer does not reach a newer client
    // instead.
    auto it = m_connections.find(id);
    if (it == m_connections.end() || it->second->closing)
        return;
    Connection& c = *it->second;
    // The limit is 16777216 bytes and reaching it exactly is allowed. With 16777000 waiting, a
    // frame of 216 still fits, while one of 300 gets the client dropped.
    if (c.out.size() + frame.size() > kMaxPending) {
        Say("client " + std::to_string(id) + " reads nothing; dropped");
        Abandon(c);
        return;
    }
    c.out.insert(c.out.end(), frame.begin(), frame.end());
}

void CDeviceServer::AcceptClients()
{
    for (;;) {
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        int on = 1;
        // Turns off the gathering of small segments, which would otherwise hold back short
        // replies.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::unique_ptr<Connection> c(new Connection);
        c->fd = fd;
        c->id = m_nextId++;
        // The raw pointer stays valid when the unique_ptr moves into the map, because the
        // Connection itself does not move. It also owns the reader whose callback uses the
        // pointer.
        Connection* raw = c.get();
        c->reader.reset(new vyxwire::CFrameReader(
            [this, raw](const vyxwire::Frame& frame) { OnFrame(*raw, frame); }));
        m_device->AddSession(c->id);
        m_connections[c->id] = std::move(c);
    }
}

void CDeviceServer::OnFrame(Connection& c, const vyxwire::Frame& frame)
{
    // One Feed can bring several frames. After Abandon, or once the modem is stopping, the
    // remaining ones are ignored here.
    if (c.closing)
        return;
    uint64_t now = Now();
    if (frame.type == vyxwire::kFrameCall) {
        vyxwire::CallRequest request;
        if (!vyxwire::Decode(frame, &request)) {
            c.reader->Break();
            return;
        }
        CallAnswer answer = m_device->Call(c.id, request, now);
        // Nothing is queued and the connection stays open, so the caller's own time-out decides.
        if (answer.noAnswer)
            return;
        vyxwire::CallReply reply;
        reply.seq = request.seq;
        reply.result = answer.result;
        reply.outputs = std::move(answer.outputs);
        std::vector<uint8_t> bytes = vyxwire::Encode(reply);
        if (answer.delayMs == 0) {
            Queue(c.id, std::move(bytes));
        } else {
            SessionId id = c.id;
            // The callback holds the id and a copy of the bytes, not the Connection, which may be
            // destroyed before the delay is over.
            m_device->After(answer.delayMs, [this, id, bytes] { Queue(id, bytes); });
        }
        return;
    }
    if (frame.type == vyxwire::kFrameControl) {
        vyxwire::ControlRequest request;
        if (!vyxwire::Decode(frame, &request)) {
            c.reader->Break();
            return;
        }
        vyxwire::ControlReply reply;
        reply.seq = request.seq;
        // Answered here and not by the device, because ownership belongs to the connection. It
        // must be the sole argument; "own" with anything after it goes to the device like other
        // commands. Once claimed, the start-up deadline in Run no longer applies.
        if (request.args.size() == 1 && request.args[0] == "own") {
            // The connection whose end ends the modem (a test's, say).
            c.owner = true;
            m_hadOwner = true;
            reply.text = "ok";
        } else {
            ControlAnswer answer = m_device->Control(request.args, now);
            reply.code = answer.code;
            reply.text = answer.text;
        }
        Queue(c.id, vyxwire::Encode(reply));
        return;
    }
    // Replies and notifications never come this way: a confused peer.
    c.reader->Break();
}

void CDeviceServer::ReadFrom(Connection& c)
{
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // OnFrame runs inside this call, once for each complete frame, so the connection must
            // not be destroyed before Feed returns.
            if (!c.reader->Feed(buffer, (size_t)n)) {
                Say("client " + std::to_string(c.id) + " sent a broken frame; dropped");
                Abandon(c);
                return;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        // The client is gone, maybe in the middle of a call.
        Abandon(c);
        return;
    }
}

void CDeviceServer::WriteTo(Connection& c)
{
    while (!c.out.empty()) {
        ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // A partial send keeps the rest in order: with 10 bytes waiting and 4 taken, 6 stay
            // and are offered next.
            c.out.erase(c.out.begin(), c.out.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        Abandon(c);
        return;
    }
}

// Marks and does not destroy, because callers further up the stack, ReadFrom and the reader among
// them, still use the connection. Clearing the buffer makes it ready for the next sweep in Run.
void CDeviceServer::Abandon(Connection& c)
{
    c.closing = true;
    c.out.clear();
}

void CDeviceServer::Drop(Connection& c)
{
    // Ownership is noted before the connection goes. The mark is not taken back, so in owned mode
    // another owner cannot keep the modem alive afterwards.
    if (c.owner)
        m_ownerLeft = true;
    m_device->RemoveSession(c.id);
    close(c.fd);
}

int CDeviceServer::Run()
{
    bool stopping = false;
    uint64_t stopBy = 0;
    for (;;) {
        uint64_t now = Now();
        m_device->Advance(now);
        // Saving follows the timers and comes before any sending, so changes made in the last turn
        // are normally on disk before their replies leave. The exception is a client that already
        // had bytes waiting, since WriteTo may serve it in the turn of the call.
        SaveState();

        // Connections are destroyed here and nowhere else in the loop, before the pointers in
        // order are collected, so those stay good for the whole turn. A closing client with bytes
        // still waiting is kept until they are sent.
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            Connection& c = *it->second;
            if (c.closing && c.out.empty()) {
                Drop(c);
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }

        if (!stopping) {
            // With a start at 1000 and no owner, the modem still runs at 31000 and ends on the
            // first turn after that. Without the owned option, neither condition matters.
            bool ownerGone = m_options.owned &&
                             (m_ownerLeft || (!m_hadOwner && now - m_started > kOwnerWaitMs));
            if (g_stop || m_device->ShutdownRequested() || ownerGone) {
                // Answers already queued (the "shutdown" reply) still go out.
                stopping = true;
                stopBy = now + 1000;
                for (auto& c : m_connections)
                    c.second->closing = true;
            }
        }
        // Idle clients go in the next turn's sweep, because this turn's ran before they were
        // marked. A client that does not read its last answers delays the end by about a second at
        // most.
        if (stopping && (m_connections.empty() || now >= stopBy))
            break;

        std::vector<pollfd> fds;
        fds.push_back({m_listener, (short)(stopping ? 0 : POLLIN), 0});
        std::vector<Connection*> order;
        for (auto& entry : m_connections) {
            Connection& c = *entry.second;
            // A closing client is no longer polled for input, though poll still reports a hang-up
            // or an error on it.
            short events = c.closing ? 0 : POLLIN;
            if (!c.out.empty())
                events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            order.push_back(&c);
        }
        uint64_t due = m_device->NextDue();
        int wait = kMaxWaitMs;
        // A timer 40 ms away gives 40, one 5000 ms away gives 250, and an overdue one gives 0.
        // Taking the minimum before the cast keeps the value within int.
        if (due != CScheduler::kNever)
            wait = due <= now ? 0 : (int)std::min<uint64_t>(due - now, kMaxWaitMs);
        // These positions are noted before each optional entry is added, as the number of clients
        // changes from turn to turn. The link's entry must directly follow the USB listener's,
        // since it is read at usbAt + 1.
        size_t usbAt = fds.size();
        if (m_usbListener >= 0)
            fds.push_back({m_usbListener, (short)(stopping ? 0 : POLLIN), 0});
        if (m_usb >= 0)
            fds.push_back({m_usb, (short)(stopping ? 0 : POLLIN), 0});
        size_t tunAt = fds.size();
        if (m_tun >= 0)
            fds.push_back({m_tun, (short)(stopping ? 0 : POLLIN), 0});
        size_t pppAt = fds.size();
        if (m_pppPeer >= 0)
            fds.push_back({m_pppPeer, (short)(stopping ? 0 : POLLIN), 0});
        size_t serialAt = fds.size();
        if (m_serial >= 0)
            fds.push_back({m_serial, (short)(stopping ? 0 : POLLIN), 0});
        int ready = poll(fds.data(), fds.size(), wait);
        if (ready < 0 && errno != EINTR)
            break;
        // A signal ends up here too, and the top of the loop then sees the stop flag.
        if (ready <= 0)
            continue;

        if (fds[0].revents & POLLIN)
            AcceptClients();
        if (m_serial >= 0 && (fds[serialAt].revents & POLLIN))
            ReadSerial();
        if (m_usbListener >= 0) {
            short listenerEvents = fds[usbAt].revents;
            // Both results are read before either is acted on, and the old link is read before a
            // new one is accepted. Otherwise events of the old descriptor could be applied to its
            // replacement.
            short linkEvents = m_usb >= 0 ? fds[usbAt + 1].revents : 0;
            if (linkEvents & (POLLIN | POLLHUP | POLLERR))
                ReadUsb();
            if (listenerEvents & POLLIN)
                AcceptUsb();
        }
        if (m_tun >= 0 && (fds[tunAt].revents & POLLIN))
            ReadTun();
        if (m_pppPeer >= 0 && (fds[pppAt].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadPppPeer();
        // Entry 0 is the listener, so client i is at i + 1. Clients accepted in this turn are not
        // in order and are first polled in the next one.
        for (size_t i = 0; i < order.size(); ++i) {
            Connection& c = *order[i];
            short revents = fds[i + 1].revents;
            if (revents & (POLLIN | POLLHUP | POLLERR))
                ReadFrom(c);
            // The buffer is tested again because ReadFrom may have abandoned the client and
            // cleared it.
            if (revents & POLLOUT && !c.out.empty())
                WriteTo(c);
        }
    }
    // Dropping sessions in the last sweep came after that turn's save, so anything it changed is
    // written here.
    SaveState();
    Say("stopped");
    return 0;
}

}  // namespace zjmodem
