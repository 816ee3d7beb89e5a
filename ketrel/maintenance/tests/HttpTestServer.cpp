// The canned server of the download tests; see HttpTestServer.h.
#include "HttpTestServer.h"

#include <ws2tcpip.h>

namespace maintest {

// Serves canned replies over plain sockets, so that a test decides exactly what a download
// receives. Start opens the listening socket and the acceptor thread, which hands each connection
// to a worker running Serve. Replies and recorded requests are shared between the test and the
// workers under m_lock. The destructor ends the threads in a fixed order before it releases
// Winsock.
HttpTestServer::HttpTestServer()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

HttpTestServer::~HttpTestServer()
{
    // The flag stops slow replies, and closing the socket makes the blocked accept fail. The
    // acceptor is joined first because it alone adds workers; after that the list can be walked
    // without the lock.
    m_stopping = true;
    if (m_listen != INVALID_SOCKET)
        closesocket(m_listen);
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& worker : m_workers)
        worker.join();
    WSACleanup();
}

bool HttpTestServer::Start()
{
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET)
        return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back for Url.
    address.sin_port = 0;
    if (bind(m_listen, (sockaddr*)&address, sizeof address) != 0 || listen(m_listen, 8) != 0)
        return false;
    int length = sizeof address;
    getsockname(m_listen, (sockaddr*)&address, &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

std::string HttpTestServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpTestServer::SetReply(const std::string& path, const CannedReply& reply)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_replies[path] = reply;
}

std::vector<std::string> HttpTestServer::Requests()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

void HttpTestServer::AcceptLoop()
{
    for (;;) {
        SOCKET client = accept(m_listen, NULL, NULL);
        if (client == INVALID_SOCKET)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        m_workers.emplace_back([this, client] { Serve(client); });
    }
}

void HttpTestServer::Serve(SOCKET client)
{
    std::string head;
    char buffer[1024];
    // A request may arrive in several pieces, so reading goes on until the blank line that ends
    // the head.
    while (head.find("\r\n\r\n") == std::string::npos) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            closesocket(client);
            return;
        }
        head.append(buffer, got);
    }
    std::string path;
    // The path lies between the first two spaces: "GET /short HTTP/1.0" gives "/short".
    size_t first = head.find(' ');
    size_t second = first == std::string::npos ? first : head.find(' ', first + 1);
    if (second != std::string::npos)
        path = head.substr(first + 1, second - first - 1);
    CannedReply reply;
    reply.status = 404;
    {
        // The reply is copied out under the lock, so a slow transfer does not block other
        // connections or SetReply.
        std::lock_guard<std::mutex> hold(m_lock);
        m_requests.push_back(head.substr(0, head.find("\r\n\r\n")));
        auto found = m_replies.find(path);
        if (found != m_replies.end())
            reply = found->second;
    }
    std::string answer = "HTTP/1.0 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Not Found") +
                         "\r\nContent-Type: application/octet-stream\r\n";
    if (reply.declaredLength != -2) {
        // The length ignores cutAfter, which is how a reply can promise more than it sends.
        long length = reply.declaredLength == -1 ? (long)reply.body.size() : reply.declaredLength;
        answer += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    answer += "Connection: close\r\n\r\n";
    send(client, answer.data(), (int)answer.size(), 0);
    size_t limit = reply.cutAfter < 0 ? reply.body.size() : std::min(reply.body.size(), (size_t)reply.cutAfter);
    for (size_t sent = 0; sent < limit && !m_stopping;) {
        size_t piece = std::min(reply.chunkSize, limit - sent);
        // Sending fails once the client has gone, for example after a cancel.
        if (send(client, reply.body.data() + sent, (int)piece, 0) <= 0)
            break;
        sent += piece;
        if (reply.pauseMs)
            Sleep(reply.pauseMs);
    }
    shutdown(client, SD_SEND);
    closesocket(client);
}

}  // namespace maintest
