// Socket calls behind CWireSocket. The connection is made non-blocking only
// while connecting, so a missing modem is found out within the time limit.
#include "WireSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using NativeSocket = SOCKET;

// Winsock is started once per process and left running: the library may be
// used by several threads, and its users outlive any one connection.
bool StartWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

void CloseSocket(uintptr_t s)
{
    closesocket((SOCKET)s);
}

// Wine's select and WSAPoll share a server path that can abort the
// wineserver when a poll completes while its time runs out; waits here go
// through socket events and receive time-outs instead, which are plain
// Windows all the same.

// Connects without blocking past timeoutMs; leaves the socket blocking.
bool ConnectWithin(uintptr_t s, const sockaddr_in& address, uint32_t timeoutMs)
{
    WSAEVENT event = WSACreateEvent();
    if (event == WSA_INVALID_EVENT)
        return false;
    bool connected = false;
    if (WSAEventSelect((SOCKET)s, event, FD_CONNECT) == 0) {
        if (connect((SOCKET)s, (const sockaddr*)&address, sizeof address) == 0) {
            connected = true;
        } else if (WSAGetLastError() == WSAEWOULDBLOCK &&
                   WaitForSingleObject(event, timeoutMs) == WAIT_OBJECT_0) {
            WSANETWORKEVENTS events;
            connected = WSAEnumNetworkEvents((SOCKET)s, event, &events) == 0 &&
                        (events.lNetworkEvents & FD_CONNECT) && events.iErrorCode[FD_CONNECT_BIT] == 0;
        }
    }
    // Dropping the event selection is what lets the socket block again.
    u_long nonBlocking = 0;
    bool blocking = WSAEventSelect((SOCKET)s, NULL, 0) == 0 &&
                    ioctlsocket((SOCKET)s, FIONBIO, &nonBlocking) == 0;
    WSACloseEvent(event);
    return connected && blocking;
}

// Bytes read, 0 when timeoutMs passed without any, -1 at the end or on error.
// The limit is set only when it changes (*current): each setting is one more
// request to Wine's server, and readers mostly use one limit throughout.
int ReceiveWithin(uintptr_t s, uint8_t* buffer, size_t size, uint32_t timeoutMs, uint32_t* current)
{
    // A limit of 0 would mean no limit at all.
    DWORD limit = timeoutMs == 0 ? 1 : timeoutMs;
    if (limit != *current) {
        if (setsockopt((SOCKET)s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&limit, sizeof limit) != 0)
            return -1;
        *current = limit;
    }
    int n = recv((SOCKET)s, (char*)buffer, (int)size, 0);
    if (n > 0)
        return n;
    return n < 0 && WSAGetLastError() == WSAETIMEDOUT ? 0 : -1;
}
#else
using NativeSocket = int;

void CloseSocket(int s)
{
    close(s);
}

bool SetBlocking(int s, bool blocking)
{
    int flags = fcntl(s, F_GETFL);
    if (flags < 0)
        return false;
    return fcntl(s, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// Waits until the socket is readable (or writable); 1 ready, 0 time-out, -1 error.
int Wait(int s, bool write, uint32_t timeoutMs)
{
    pollfd p{s, (short)(write ? POLLOUT : POLLIN), 0};
    int n;
    do
        n = poll(&p, 1, (int)timeoutMs);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return -1;
    if (n == 0)
        return 0;
    // Readable also on a hang-up, so that recv reports the end.
    if (write && (p.revents & (POLLERR | POLLHUP)))
        return -1;
    return 1;
}

bool ConnectWithin(int s, const sockaddr_in& address, uint32_t timeoutMs)
{
    if (!SetBlocking(s, false))
        return false;
    bool connected = connect(s, (const sockaddr*)&address, sizeof address) == 0;
    if (!connected && errno == EINPROGRESS && Wait(s, true, timeoutMs) == 1) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    return SetBlocking(s, true) && connected;
}

int ReceiveWithin(int s, uint8_t* buffer, size_t size, uint32_t timeoutMs, uint32_t*)
{
    int ready = Wait(s, false, timeoutMs);
    if (ready <= 0)
        return ready;
    ssize_t n;
    do
        n = recv(s, buffer, size, 0);
    while (n < 0 && errno == EINTR);
    return n > 0 ? (int)n : -1;
}
#endif

}  // namespace

CWireSocket::~CWireSocket()
{
    Close();
}

bool CWireSocket::Connect(uint16_t port, uint32_t timeoutMs)
{
    Close();
#ifdef _WIN32
    if (!StartWinsock())
        return false;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return false;
    Handle h = (Handle)s;
#else
    int h = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (h < 0)
        return false;
#endif
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!ConnectWithin(h, address, timeoutMs)) {
        CloseSocket(h);
        return false;
    }
    // Calls are small and answered at once; do not hold them back.
    int on = 1;
    setsockopt((NativeSocket)h, IPPROTO_TCP, TCP_NODELAY, (const char*)&on, sizeof on);
    m_socket = h;
    return true;
}

bool CWireSocket::SendAll(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (IsOpen() && sent < bytes.size()) {
#ifdef _WIN32
        int n = send((SOCKET)m_socket, (const char*)bytes.data() + sent, (int)(bytes.size() - sent), 0);
#else
        ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
#endif
        if (n <= 0)
            return false;
        sent += (size_t)n;
    }
    return sent == bytes.size();
}

int CWireSocket::Receive(uint8_t* buffer, size_t size, uint32_t timeoutMs)
{
    if (!IsOpen())
        return -1;
    return ReceiveWithin(m_socket, buffer, size, timeoutMs, &m_receiveLimit);
}

void CWireSocket::Shutdown()
{
    if (!IsOpen())
        return;
#ifdef _WIN32
    shutdown((SOCKET)m_socket, SD_BOTH);
#else
    shutdown(m_socket, SHUT_RDWR);
#endif
}

void CWireSocket::Close()
{
    if (!IsOpen())
        return;
    CloseSocket(m_socket);
    m_socket = kInvalid;
    m_receiveLimit = 0;
}
