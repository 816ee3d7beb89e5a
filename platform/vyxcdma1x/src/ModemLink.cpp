// Threads of a library session. Each thread keeps the session object alive
// while it runs, so a session closed from inside its own callback is freed
// only once that callback has returned.
#include "ModemLink.h"

#include <cstring>

#include "DebugFile.h"
#include "FrameReader.h"
#include "WireFormat.h"

namespace {

// A link runs one socket and two threads. Call numbers each request, records its waiter in
// m_pending, sends and waits; ReadLoop feeds received bytes to the frame reader, and OnFrame hands
// a reply to the waiter with its number or queues a notification. DeliveryLoop takes the queue in
// order and runs the callback with no lock held. m_lock guards the flags, the waiters, the queue
// and the callback, while m_sendLock keeps each request whole on the socket. Shutdown stops both
// threads.
const DWORD kConnectTimeoutMs = 2000;
const DWORD kReadSliceMs = 100;
// Notifications waiting for a callback that does not return; past this the
// oldest go, rather than memory without bound.
const size_t kMaxQueued = 100000;
// The program reads fixed offsets of a record; a short record is padded with
// zeros to this length, so no read goes past its end.
const size_t kMinRecord = 160;

// Carries a thread's own reference to the link. ThreadMain frees the block, so Connect deletes it
// only when its CreateThread failed.
struct ThreadStart {
    std::shared_ptr<CModemLink> link;
    void (CModemLink::*run)();
};

}  // namespace

CModemLink::CModemLink()
{
    InitializeCriticalSection(&m_lock);
    InitializeCriticalSection(&m_sendLock);
    m_queueEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CModemLink::~CModemLink()
{
    if (m_reader)
        CloseHandle(m_reader);
    if (m_delivery)
        CloseHandle(m_delivery);
    CloseHandle(m_queueEvent);
    CloseHandle(m_stopEvent);
    DeleteCriticalSection(&m_sendLock);
    DeleteCriticalSection(&m_lock);
}

std::shared_ptr<CModemLink> CModemLink::Connect(uint16_t port)
{
    std::shared_ptr<CModemLink> link(new CModemLink);
    if (!link->m_queueEvent || !link->m_stopEvent || !link->m_socket.Connect(port, kConnectTimeoutMs))
        return nullptr;
    ThreadStart* reader = new ThreadStart{link, &CModemLink::ReadLoop};
    ThreadStart* delivery = new ThreadStart{link, &CModemLink::DeliveryLoop};
    link->m_reader = CreateThread(nullptr, 0, ThreadMain, reader, 0, nullptr);
    link->m_delivery = CreateThread(nullptr, 0, ThreadMain, delivery, 0, &link->m_deliveryThreadId);
    if (!link->m_reader)
        delete reader;
    if (!link->m_delivery)
        delete delivery;
    // If only one thread started, Shutdown stops and joins it; the handle that is null is skipped
    // there.
    if (!link->m_reader || !link->m_delivery) {
        link->Shutdown();
        return nullptr;
    }
    return link;
}

DWORD WINAPI CModemLink::ThreadMain(void* param)
{
    ThreadStart* start = static_cast<ThreadStart*>(param);
    std::shared_ptr<CModemLink> link = std::move(start->link);
    void (CModemLink::*run)() = start->run;
    delete start;
    try {
        ((*link).*run)();
    } catch (...) {
        // Out of memory: the session ends as if the modem had gone.
    }
    return 0;
}

bool CModemLink::IsAlive()
{
    EnterCriticalSection(&m_lock);
    bool alive = !m_dead && !m_stopping;
    LeaveCriticalSection(&m_lock);
    return alive;
}

VYX_CALLBACK CModemLink::SetCallback(VYX_CALLBACK callback)
{
    EnterCriticalSection(&m_lock);
    VYX_CALLBACK previous = m_callback;
    m_callback = callback;
    LeaveCriticalSection(&m_lock);
    return previous;
}

VYX_RCODE CModemLink::Call(const std::string& name, DWORD timeout,
                           const std::vector<vyxwire::WireValue>& args, DWORD waitMs,
                           std::vector<vyxwire::WireValue>* outputs)
{
    Pending pending;
    pending.done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!pending.done)
        return VYX_RC_FAILED;
    vyxwire::CallRequest request;
    request.name = name;
    request.timeout = timeout;
    request.args = args;

    EnterCriticalSection(&m_lock);
    bool usable = !m_dead && !m_stopping;
    if (usable) {
        request.seq = ++m_seq;
        // The waiter is registered before the request is sent, because the reply can arrive before
        // SendAll returns. It lives on this stack, so it must leave the map before Call returns.
        m_pending[request.seq] = &pending;
    }
    LeaveCriticalSection(&m_lock);
    if (!usable) {
        CloseHandle(pending.done);
        return VYX_RC_TIMEOUT;
    }

    // A lock apart from m_lock, so a slow send does not stop the reader from completing other
    // calls.
    EnterCriticalSection(&m_sendLock);
    bool sent = m_socket.SendAll(vyxwire::Encode(request));
    LeaveCriticalSection(&m_sendLock);
    if (sent)
        WaitForSingleObject(pending.done, waitMs);

    EnterCriticalSection(&m_lock);
    // Once erased, no other thread can reach pending, so it is read below without the lock and its
    // event can be closed. A reply that slips in between the end of the wait and this erase still
    // counts as answered.
    m_pending.erase(request.seq);
    LeaveCriticalSection(&m_lock);
    CloseHandle(pending.done);
    if (!pending.answered)
        return VYX_RC_TIMEOUT;
    *outputs = std::move(pending.outputs);
    return pending.result;
}

void CModemLink::ReadLoop()
{
    vyxwire::CFrameReader reader([this](const vyxwire::Frame& f) { OnFrame(f); });
    uint8_t buffer[16384];
    for (;;) {
        if (WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0)
            break;
        int n = m_socket.Receive(buffer, sizeof buffer, kReadSliceMs);
        if (n < 0 || (n > 0 && !reader.Feed(buffer, (size_t)n)))
            break;
    }
    // The modem is gone (or the session ends): nobody waits in vain.
    EnterCriticalSection(&m_lock);
    // The flag is set under the same lock that wakes the waiters, so no Call can register after
    // this sweep. Those woken here have no answer and return VYX_RC_TIMEOUT.
    m_dead = true;
    for (auto& p : m_pending)
        SetEvent(p.second->done);
    LeaveCriticalSection(&m_lock);
}

void CModemLink::OnFrame(const vyxwire::Frame& frame)
{
    if (frame.type == vyxwire::kFrameReply) {
        vyxwire::CallReply reply;
        if (!vyxwire::Decode(frame, &reply))
            return;
        EnterCriticalSection(&m_lock);
        auto it = m_pending.find(reply.seq);
        // A reply that comes after its caller gave up finds no one: dropped.
        if (it != m_pending.end()) {
            it->second->answered = true;
            it->second->result = reply.result;
            it->second->outputs = std::move(reply.outputs);
            SetEvent(it->second->done);
        }
        LeaveCriticalSection(&m_lock);
        return;
    }
    std::string record;
    if (!vyxwire::DecodeNotify(frame, &record))
        return;
    EnterCriticalSection(&m_lock);
    if (!m_stopping) {
        if (m_queue.size() >= kMaxQueued)
            m_queue.pop_front();
        m_queue.push_back(std::move(record));
        SetEvent(m_queueEvent);
    }
    LeaveCriticalSection(&m_lock);
}

void CModemLink::DeliveryLoop()
{
    // The stop event comes first because the lowest signalled index is reported, so stopping wins
    // over queued records.
    HANDLE events[2] = {m_stopEvent, m_queueEvent};
    std::vector<DWORD> words;
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
        // The queue event resets itself, and several SetEvent calls may wake this thread once, so
        // each wake empties the queue.
        for (;;) {
            EnterCriticalSection(&m_lock);
            if (m_stopping || m_queue.empty()) {
                LeaveCriticalSection(&m_lock);
                break;
            }
            std::string record = std::move(m_queue.front());
            m_queue.pop_front();
            VYX_CALLBACK callback = m_callback;
            LeaveCriticalSection(&m_lock);

            size_t length = record.size() < kMinRecord ? kMinRecord : record.size();
            // Rounds up to whole words: a 10-byte record becomes 160 bytes or 40 words, one of 161
            // bytes becomes 41 words. The buffer is reused, so the callback's pointer holds only
            // until it returns.
            words.assign((length + 3) / 4, 0);
            memcpy(words.data(), record.data(), record.size());
            CDebugFile::Global().Notified(words[0]);
            if (callback)
                callback(words.data());
        }
    }
}

void CModemLink::Shutdown()
{
    EnterCriticalSection(&m_lock);
    m_stopping = true;
    m_queue.clear();
    LeaveCriticalSection(&m_lock);
    SetEvent(m_stopEvent);
    m_socket.Shutdown();

    // Called from the callback itself, the delivery thread ends once it returns.
    if (m_delivery && GetCurrentThreadId() != m_deliveryThreadId) {
        for (;;) {
            // The callback may be sending a window message to this very thread. A plain wait would
            // then deadlock; waking for sent messages and peeking lets them be handled while the
            // thread finishes.
            DWORD r = MsgWaitForMultipleObjects(1, &m_delivery, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r != WAIT_OBJECT_0 + 1)
                break;
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    if (m_reader)
        WaitForSingleObject(m_reader, INFINITE);
}
