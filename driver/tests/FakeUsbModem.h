// The modem's end of the native USB bus for the transport's tests: answers
// descriptor and configuration requests from what the test sets, records
// every OUT transfer, and sends IN transfers and faults when told.
#pragma once

#include "NativeUsbBus.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Plays the modem over a SOCK_SEQPACKET socket pair, where message boundaries survive and the
// first byte of each message gives its kind. A thread started by the constructor answers the
// requests arriving from the bus, while test threads push IN transfers and read errors into the
// same socket. What the thread records is shared under a lock and handed out as copies, so a test
// can look while traffic goes on.
typedef std::vector<unsigned char> Bytes;

// Waits, without a time limit of its own, for something another thread does.
inline bool WaitUntil(const std::function<bool()>& done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// A configuration of `total` bytes: interface 0 with four bulk endpoints,
// filled up with class descriptors.
inline Bytes ConfigDescriptor(size_t total, int interfaces = 1)
{
    // Header, interface and four 7-byte endpoints add up to 9 + 9 + 28 = 46 bytes. The interfaces
    // argument changes only the count byte; a single interface descriptor follows whatever its
    // value.
    Bytes c = {9, 2, 0, 0, (unsigned char)interfaces, 1, 0, 0x80, 50};
    Bytes iface = {9, 4, 0, 0, 4, 0xFF, 0, 0, 0};
    c.insert(c.end(), iface.begin(), iface.end());
    const unsigned char endpoints[4] = {0x81, 0x82, 0x83, 0x04};
    for (unsigned char ep : endpoints) {
        Bytes e = {7, 5, ep, 2, 64, 0, 0};
        c.insert(c.end(), e.begin(), e.end());
    }
    // A descriptor's length is one byte, so the filling goes in pieces of at most 200. A piece
    // needs at least its length and type bytes, so a gap of 1 is overfilled by one and the resize
    // below trims it.
    while (c.size() < total) {
        size_t n = total - c.size() > 200 ? 200 : total - c.size();
        if (n < 2)
            n = 2;
        Bytes filler(n, 0);
        filler[0] = (unsigned char)n;
        filler[1] = 0x24;
        c.insert(c.end(), filler.begin(), filler.end());
    }
    c.resize(total);
    // The total length is little-endian and can be written only now that the size is final.
    c[2] = (unsigned char)total;
    c[3] = (unsigned char)(total >> 8);
    return c;
}

class CFakeUsbModem {
public:
    CFakeUsbModem()
    {
        int fds[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds);
        m_socket = fds[0];
        hostSocket = fds[1];
        config = ConfigDescriptor(46);
        m_thread = std::thread(&CFakeUsbModem::Run, this);
    }
    ~CFakeUsbModem()
    {
        // Shutdown makes the blocked recv return, which ends Run; the join must come before the
        // close, so that the thread is not left using a closed descriptor. The host end is not
        // closed here.
        shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        close(m_socket);
    }

    void SendIn(const Bytes& transfer)
    {
        Bytes packet = {CNativeUsbBus::KindBulkIn};
        packet.insert(packet.end(), transfer.begin(), transfer.end());
        // MSG_NOSIGNAL turns a send after the host has closed its end into an error return instead
        // of a SIGPIPE that would end the test program.
        send(m_socket, packet.data(), packet.size(), MSG_NOSIGNAL);
    }
    void FailRead()
    {
        unsigned char kind = CNativeUsbBus::KindInError;
        send(m_socket, &kind, 1, MSG_NOSIGNAL);
    }
    std::vector<Bytes> Out()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_out;
    }
    std::vector<int> ConfigFetches()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_configFetches;
    }

    int hostSocket;             // given to the bus
    Bytes config;               // set before the driver configures
    unsigned char selectStatus = 0;
    std::atomic<int> selects{0};
    std::atomic<bool> failNextWrite{false};

private:
    void Run()
    {
        Bytes packet(65536);
        for (;;) {
            ssize_t got = recv(m_socket, packet.data(), packet.size(), 0);
            if (got <= 0)
                return;
            Bytes answer = {(unsigned char)(packet[0] | CNativeUsbBus::KindAnswer)};
            if (packet[0] == CNativeUsbBus::KindGetDescriptor && got >= 4) {
                // The request holds the descriptor type, then the wanted length, low byte first.
                size_t length = packet[2] | (packet[3] << 8);
                Bytes d = packet[1] == 1 ? Bytes{18, 1, 0, 2, 0xFF, 0, 0, 64, 0x34, 0x12, 1, 0, 0, 1, 1, 2, 0, 1}
                                         : config;
                // Only configuration requests are recorded, so a test sees the sequence of lengths
                // asked for without the device descriptor's.
                if (packet[1] == 2) {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_configFetches.push_back((int)length);
                }
                // The answer is clipped to the request: asking for 9 bytes of a 46-byte
                // configuration returns the first 9.
                answer.insert(answer.end(), d.begin(), d.begin() + (d.size() < length ? d.size() : length));
            } else if (packet[0] == CNativeUsbBus::KindSelectConfig) {
                selects++;
                answer.push_back(selectStatus);
                answer.push_back(4);
            } else if (packet[0] == CNativeUsbBus::KindBulkOut) {
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_out.emplace_back(packet.begin() + 1, packet.begin() + got);
                }
                // The exchange uses the flag up, so one write fails and the next succeeds. The
                // failed write has already been recorded in m_out.
                answer.push_back(failNextWrite.exchange(false) ? 1 : 0);
            }
            send(m_socket, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }

    int m_socket;
    std::mutex m_lock;
    std::vector<Bytes> m_out;
    std::vector<int> m_configFetches;
    std::thread m_thread;
};
