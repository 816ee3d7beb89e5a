// A canned HTTP server on 127.0.0.1 for the download tests: each path gets
// a reply set by the test (status, body, a declared length that may differ
// from the body, a cut after some bytes, a pause between chunks). It runs
// on threads of its own, one per connection, and records request heads.
#pragma once

#include <winsock2.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace maintest {

struct CannedReply {
    int status = 200;
    std::string body;
    // -1: the body's own length; -2: no Content-Length header.
    long declaredLength = -1;
    // Bytes of the body sent before the connection is closed; -1 all.
    long cutAfter = -1;
    // Pause after each chunk of chunkSize bytes.
    DWORD pauseMs = 0;
    size_t chunkSize = 4096;
};

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();

    bool Start();
    unsigned short Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    void SetReply(const std::string& path, const CannedReply& reply);
    // The head (request line and headers) of every request so far.
    std::vector<std::string> Requests();

private:
    void AcceptLoop();
    void Serve(SOCKET client);

    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
    std::mutex m_lock;
    std::map<std::string, CannedReply> m_replies;
    std::vector<std::string> m_requests;
    volatile bool m_stopping = false;
};

}  // namespace maintest
