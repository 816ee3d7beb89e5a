// The native USB bus over a SOCK_SEQPACKET socket.
#include "NativeUsbBus.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kivra;

// Carries USB requests to a device process over one packet socket and completes bulk requests on a
// thread of its own. Call sends a control request and sleeps until Run hands it the matching
// answer. Submit queues reads and sends writes; Run pairs incoming transfers with waiting reads
// and acknowledgements with the oldest held write. Finished requests collect in m_ready or a local
// list, and their completions run after m_lock is released. m_lock guards the queues, the answer
// and the state flags, while a byte in the pipe gets Run out of poll when another thread has
// changed them.
CNativeUsbBus::CNativeUsbBus(int socket) : m_socket(socket)
{
    if (pipe(m_wake) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread(&CNativeUsbBus::Run, this);
}

CNativeUsbBus::~CNativeUsbBus()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    Wake();
    // The thread uses the socket and the pipe, so they are closed only after it has ended.
    m_thread.join();
    close(m_socket);
    close(m_wake[0]);
    close(m_wake[1]);
}

int CNativeUsbBus::Connect(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Leaves room for the terminating zero that the cleared structure supplies: with Linux's
    // 108-byte sun_path, a path of 107 bytes fits and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) {
        close(fd);
        return -1;
    }
    memcpy(address.sun_path, path.c_str(), path.size());
    if (connect(fd, (sockaddr*)&address, sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void CNativeUsbBus::Wake()
{
    char byte = 1;
    if (write(m_wake[1], &byte, 1) < 0) {
        // The pipe is full: the thread is awake anyway.
    }
}

u32 CNativeUsbBus::Call(UsbRequest* request)
{
    // Held for the whole exchange, because the wait below gives up m_lock and a second caller
    // could then reset m_haveAnswer. Must not be called from a completion: those run on the thread
    // that receives the answer, so the wait would never end.
    std::lock_guard<std::mutex> one(m_callLock);
    std::vector<unsigned char> packet;
    if (request->function == UsbGetDeviceDescriptor || request->function == UsbGetConfigDescriptor) {
        unsigned char type = request->function == UsbGetDeviceDescriptor ? 1 : 2;
        packet = {KindGetDescriptor, type, (unsigned char)request->length,
                  (unsigned char)(request->length >> 8)};
    } else if (request->function == UsbSelectConfiguration) {
        packet = {KindSelectConfig, (unsigned char)request->interfaceCount};
        for (u32 i = 0; i < request->interfaceCount && i < UsbMaxInterfaces; i++)
            packet.push_back(request->interfaceNumber[i]);
    } else {
        return UsbStatusError;
    }
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_closed)
        return UsbStatusError;
    // Cleared before sending and under m_lock, so an earlier answer is not taken for this one and
    // the new one cannot be stored before the wait begins.
    m_haveAnswer = false;
    if (send(m_socket, packet.data(), packet.size(), MSG_NOSIGNAL) < 0)
        return UsbStatusError;
    m_answered.wait(hold, [&] { return m_haveAnswer || m_closed; });
    // The answer must carry the request's kind with the top bit set, so 0x01 accepts only 0x81.
    if (!m_haveAnswer || m_answer.empty() || m_answer[0] != (packet[0] | KindAnswer))
        return UsbStatusError;
    const unsigned char* body = m_answer.data() + 1;
    size_t size = m_answer.size() - 1;
    if (packet[0] == KindGetDescriptor) {
        size_t n = size < request->length ? size : request->length;
        memcpy(request->buffer, body, n);
        request->transferred = (u32)n;
        request->status = UsbStatusSuccess;
    } else {
        request->status = size >= 1 && body[0] == 0 ? (u32)UsbStatusSuccess : (u32)UsbStatusError;
        // The first body byte is the status and pipe counts follow: an answer of 0x82, 0, 2, 3
        // gives pipeCount[0] = 2 and pipeCount[1] = 3.
        for (size_t i = 1; i < size && i - 1 < UsbMaxInterfaces; i++)
            request->pipeCount[i - 1] = body[i];
    }
    return request->status;
}

u32 CNativeUsbBus::Submit(UsbRequest* request)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed) {
        // The device is gone: the request fails on the bus's thread.
        request->status = UsbStatusError;
        // The completion is left to the bus thread even for a failure, so the caller gets the same
        // pending status and is not called back from inside Submit.
        m_ready.push_back(request);
        Wake();
        return NdisStatusPending;
    }
    if (request->directionIn) {
        m_reads.push_back(request);
        Wake();
        return NdisStatusPending;
    }
    std::vector<unsigned char> packet(1 + request->length);
    packet[0] = KindBulkOut;
    memcpy(packet.data() + 1, request->buffer, request->length);
    // Queued and sent under one hold of m_lock, so the queue has the order of the packets on the
    // socket. If the send fails, this request is still the last one and pop_back removes it.
    m_writes.push_back(request);
    if (send(m_socket, packet.data(), packet.size(), MSG_NOSIGNAL) < 0) {
        m_writes.pop_back();
        request->status = UsbStatusError;
        m_ready.push_back(request);
        Wake();
    }
    return NdisStatusPending;
}

// A request found in a queue is completed as cancelled by the bus thread, not inside this call.
// One that is in neither queue is already on its way to completion and is left alone, so it does
// not complete twice.
void CNativeUsbBus::Cancel(UsbRequest* request)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto* queue : {&m_reads, &m_writes}) {
        for (auto it = queue->begin(); it != queue->end(); ++it) {
            if (*it == request) {
                queue->erase(it);
                request->status = UsbStatusCancelled;
                request->transferred = 0;
                m_ready.push_back(request);
                Wake();
                return;
            }
        }
    }
}

size_t CNativeUsbBus::Pending()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_reads.size() + m_writes.size();
}

// Under m_lock: pairs waiting reads with arrived transfers.
void CNativeUsbBus::ServeReads(std::vector<UsbRequest*>& done)
{
    while (!m_reads.empty() && !m_inbound.empty()) {
        UsbRequest* request = m_reads.front();
        m_reads.pop_front();
        std::vector<unsigned char> transfer = std::move(m_inbound.front());
        m_inbound.pop_front();
        if (transfer.empty()) {
            request->status = UsbStatusError;
            request->transferred = 0;
        } else {
            // A transfer longer than the read's buffer is cut and the rest dropped, not kept for
            // the next read: 2000 bytes into a 1500-byte request give 1500.
            size_t n = transfer.size() < request->length ? transfer.size() : request->length;
            memcpy(request->buffer, transfer.data(), n);
            request->transferred = (u32)n;
            request->status = UsbStatusSuccess;
        }
        done.push_back(request);
    }
}

void CNativeUsbBus::Run()
{
    std::vector<unsigned char> packet(65536);
    for (;;) {
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_socket, POLLIN, 0}};
        {
            // Once the device is gone, a negative descriptor makes poll skip the socket; the
            // closed end would otherwise report ready each time and the loop would spin.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_closed)
                fds[1].fd = -1;
        }
        poll(fds, 2, -1);
        if (fds[0].revents & POLLIN) {
            char drain[64];
            if (read(m_wake[0], drain, sizeof drain) < 0) {
                // Nothing to drain.
            }
        }
        std::vector<UsbRequest*> done;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_quit && m_ready.empty())
                break;
            if (fds[1].revents) {
                ssize_t got = recv(m_socket, packet.data(), packet.size(), 0);
                if (got <= 0) {
                    // The device went away: everything held fails, as on
                    // a surprise removal.
                    m_closed = true;
                    // Releases a Call that is waiting for an answer that can no longer come; it
                    // then returns an error.
                    m_answered.notify_all();
                    for (auto* queue : {&m_reads, &m_writes}) {
                        for (UsbRequest* request : *queue) {
                            request->status = UsbStatusError;
                            m_ready.push_back(request);
                        }
                        queue->clear();
                    }
                } else {
                    unsigned char kind = packet[0];
                    if (kind == (KindGetDescriptor | KindAnswer) || kind == (KindSelectConfig | KindAnswer)) {
                        m_answer.assign(packet.begin(), packet.begin() + got);
                        m_haveAnswer = true;
                        m_answered.notify_all();
                    } else if (kind == (KindBulkOut | KindAnswer) && !m_writes.empty()) {
                        UsbRequest* request = m_writes.front();
                        m_writes.pop_front();
                        request->status = got >= 2 && packet[1] == 0 ? (u32)UsbStatusSuccess
                                                                    : (u32)UsbStatusError;
                        request->transferred = request->status == UsbStatusSuccess ? request->length : 0;
                        m_ready.push_back(request);
                    } else if (kind == KindBulkIn && got > 1) {
                        // The kind byte is stripped. A packet without data is ignored, because an
                        // empty entry in m_inbound stands for a failed transfer.
                        m_inbound.emplace_back(packet.begin() + 1, packet.begin() + got);
                    } else if (kind == KindInError) {
                        m_inbound.emplace_back();
                    }
                }
            }
            // Runs on each pass, since either a new read or a new transfer may have completed a
            // pair.
            ServeReads(done);
            done.insert(done.end(), m_ready.begin(), m_ready.end());
            m_ready.clear();
        }
        // Runs without m_lock, so a completion may call Submit or Cancel, which take it.
        for (UsbRequest* request : done)
            request->completion(request, request->context);
    }
}
