// A USB bus whose device is the simulated modem at the other end of a
// SOCK_SEQPACKET Unix socket, one socket packet per transfer. Each packet
// starts with a kind byte; the device answers a request kind with the same
// kind plus 0x80:
//   0x01 get descriptor {type, length lo, length hi} -> 0x81 {bytes}
//   0x02 select configuration {count, numbers...} -> 0x82 {status, pipes per interface...}
//   0x03 bulk OUT {transfer} -> 0x83 {status}
//   0x84 {transfer}: a bulk IN transfer; 0x85: the next IN transfer fails
// Bulk transfers complete on the bus's own thread, so that completions race
// the driver's stop path as they do on Windows.
#pragma once

#include "KivraOs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CNativeUsbBus {
public:
    enum Kind : unsigned char {
        KindGetDescriptor = 0x01,
        KindSelectConfig = 0x02,
        KindBulkOut = 0x03,
        KindBulkIn = 0x84,
        KindInError = 0x85,
        KindAnswer = 0x80,
    };

    // Takes the socket (closed by the destructor).
    explicit CNativeUsbBus(int socket);
    ~CNativeUsbBus();
    // Connects to a device listening at `path`; -1 on failure.
    static int Connect(const std::string& path);

    kivra::u32 Call(kivra::UsbRequest* request);
    kivra::u32 Submit(kivra::UsbRequest* request);
    void Cancel(kivra::UsbRequest* request);

    // Bulk requests the bus holds (pending reads and unacknowledged writes).
    size_t Pending();

private:
    void Run();
    void Wake();
    void Complete(kivra::UsbRequest* request, kivra::u32 status, kivra::u32 transferred);
    void ServeReads(std::vector<kivra::UsbRequest*>& done);

    int m_socket;
    int m_wake[2] = {-1, -1};
    std::mutex m_lock;
    std::condition_variable m_answered;
    std::vector<unsigned char> m_answer;
    bool m_haveAnswer = false;
    bool m_closed = false;
    bool m_quit = false;
    std::mutex m_callLock;      // one control request at a time
    std::deque<kivra::UsbRequest*> m_reads;
    std::deque<kivra::UsbRequest*> m_writes;
    std::deque<std::vector<unsigned char>> m_inbound;   // empty vector: an IN error
    std::vector<kivra::UsbRequest*> m_ready;            // completed off the lock
    std::thread m_thread;
};
