// The modem as a process: listens on 127.0.0.1, one session per library
// connection, control commands on any connection, the state file kept up to
// date after every change. One thread, one poll loop; a client that stops
// reading or sends garbage is dropped without disturbing the others.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"
#include "FrameReader.h"

namespace zjmodem {

struct ServerOptions {
    uint16_t port = 2103;     // 0: any free port (see portFile)
    std::string statePath;    // empty: state lives in memory only
    std::string portFile;     // written once listening, removed at the end
    bool owned = false;       // end when the owner connection closes
    bool quiet = false;
    std::string usbPath;      // the USB link's Unix socket; empty: no USB
    std::string tunName;      // the network side's TUN device; empty: none
    // A stream socket to a PPP peer: the data messages' bytes go there and
    // what it sends comes back as data messages; empty: none.
    std::string pppPeerPath;
    // A link to the COM port's pseudo-terminal; empty: "<state>.serial",
    // or no COM port when the state lives in memory. What a programming
    // transfer leaves in flash is kept beside it, in "<link>.flash".
    std::string serialPath;
};

class CDeviceServer : public INotificationSink {
public:
    explicit CDeviceServer(const ServerOptions& options);
    ~CDeviceServer() override;

    // Loads the state and starts listening; false with the reason.
    bool Start(std::string* error);
    uint16_t Port() const { return m_port; }
    // Serves until shutdown, a signal or the owner leaves; the exit code.
    int Run();

    // From a signal handler: ends Run soon.
    static void RequestStop();

    void Deliver(SessionId session, const std::string& record) override;

private:
    struct Connection {
        int fd = -1;
        SessionId id = 0;
        std::unique_ptr<vyxwire::CFrameReader> reader;
        std::vector<uint8_t> out;
        bool closing = false;
        bool owner = false;
    };

    void AcceptClients();
    void ReadFrom(Connection& c);
    void WriteTo(Connection& c);
    void OnFrame(Connection& c, const vyxwire::Frame& frame);
    void Queue(SessionId id, std::vector<uint8_t> frame);
    // Stops serving a client at once; it is dropped on the next turn.
    void Abandon(Connection& c);
    void Drop(Connection& c);
    bool ListenUsb(std::string* error);
    void AcceptUsb();
    void ReadUsb();
    void DropUsb();
    bool OpenTun(std::string* error);
    void ReadTun();
    bool OpenPppPeer(std::string* error);
    void ReadPppPeer();
    bool OpenSerial(std::string* error);
    void ReadSerial();
    void WriteSerial(const std::string& text);
    void SaveState();
    void Say(const std::string& text) const;
    uint64_t Now() const;

    ServerOptions m_options;
    int m_listener = -1;
    int m_usbListener = -1;   // SOCK_SEQPACKET: one packet per bulk transfer
    int m_usb = -1;           // the driver's bus, one at a time
    int m_tun = -1;           // the operator's network: one IP packet per read
    int m_pppPeer = -1;       // a PPP peer's byte stream
    int m_serial = -1;        // the pseudo-terminal's master side
    int m_serialSlave = -1;   // held open, so its raw settings stay
    uint16_t m_port = 0;
    std::unique_ptr<CDevice> m_device;
    std::map<SessionId, std::unique_ptr<Connection>> m_connections;
    SessionId m_nextId = 1;
    bool m_saveAllowed = true;
    bool m_hadOwner = false;
    bool m_ownerLeft = false;
    uint64_t m_started = 0;
};

}  // namespace zjmodem
