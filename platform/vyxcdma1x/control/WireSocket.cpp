// Socket calls behind CWireSocket. The connection is made non-blocking only
// while connecting, so a missing modem is found out within the time limit.
#include "WireSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
typedef int socklen_t;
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

bool SetBlocking(uintptr_t s, bool blocking)
{
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket((SOCKET)s, FIONBIO, &nonBlocking) == 0;
}

// Waits until the socket is readable (or writable); 1 ready, 0 time-out, -1 error.
int Wait(uintptr_t s, bool write, uint32_t timeoutMs)
{
    fd_set set, errors;
    FD_ZERO(&set);
    FD_ZERO(&errors);
    FD_SET((SOCKET)s, &set);
    FD_SET((SOCKET)s, &errors);
    timeval limit;
    limit.tv_sec = (long)(timeoutMs / 1000);
    limit.tv_usec = (long)(timeoutMs % 1000) * 1000;
    int n = select(0, write ? nullptr : &set, write ? &set : nullptr, &errors, &limit);
    if (n < 0 || FD_ISSET((SOCKET)s, &errors))
        return -1;
    return n > 0 ? 1 : 0;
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
    bool connected = false;
    if (SetBlocking(h, false)) {
        int rc = connect((NativeSocket)h, (const sockaddr*)&address, sizeof address);
        if (rc == 0) {
            connected = true;
        } else if (Wait(h, true, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = getsockopt((NativeSocket)h, SOL_SOCKET, SO_ERROR, (char*)&error,
                                   &length) == 0 &&
                        error == 0;
        }
    }
    if (!connected || !SetBlocking(h, true)) {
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
    int ready = Wait(m_socket, false, timeoutMs);
    if (ready <= 0)
        return ready;
#ifdef _WIN32
    int n = recv((SOCKET)m_socket, (char*)buffer, (int)size, 0);
#else
    ssize_t n;
    do
        n = recv(m_socket, buffer, size, 0);
    while (n < 0 && errno == EINTR);
#endif
    return n > 0 ? (int)n : -1;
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
}
