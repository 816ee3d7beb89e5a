// A TCP connection to the simulated modem on 127.0.0.1, for the library and
// the test clients alike: Winsock on Windows, BSD sockets on Linux. Reads
// wait with a limit, so no thread ever blocks on the modem for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CWireSocket {
public:
    CWireSocket() = default;
    ~CWireSocket();
    CWireSocket(const CWireSocket&) = delete;
    CWireSocket& operator=(const CWireSocket&) = delete;

    // False when nothing listens on the port (no modem attached).
    bool Connect(uint16_t port, uint32_t timeoutMs);
    bool SendAll(const std::vector<uint8_t>& bytes);
    // Bytes read (> 0), 0 when timeoutMs passed without data, -1 when the
    // connection is closed or broken. One thread reads at a time.
    int Receive(uint8_t* buffer, size_t size, uint32_t timeoutMs);
    // Ends the connection; a Receive in another thread returns -1 soon after.
    void Shutdown();
    void Close();
    bool IsOpen() const { return m_socket != kInvalid; }

private:
#ifdef _WIN32
    using Handle = uintptr_t;
    static constexpr Handle kInvalid = ~(Handle)0;
#else
    using Handle = int;
    static constexpr Handle kInvalid = -1;
#endif
    Handle m_socket = kInvalid;
    uint32_t m_receiveLimit = 0;  // the receive time-out the socket has, 0 none yet
};
