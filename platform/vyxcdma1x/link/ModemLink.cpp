// Threads of a library session. Each thread keeps the session object alive
// while it runs, so a session closed from inside its own callback is freed
// only once that callback has returned.
#include "ModemLink.h"

#include <algorithm>
#include <cstring>

#include "DebugFile.h"
#include "FrameReader.h"
#include "WireFormat.h"

namespace {

const DWORD kConnectTimeoutMs = 2000;
// The reader ends when the socket is shut down; the slice only bounds how
// long it could miss the end should a shut-down not wake its receive. Each
// slice wakes the thread of an idle program, so it is long.
const DWORD kReadSliceMs = 30000;
// Threads meet on the lock for a few instructions at a time: spinning a
// little is far cheaper than a wait in Wine's server.
const DWORD kLockSpinCount = 4000;
// Notifications waiting for a callback that does not return; past this the
// oldest go, rather than memory without bound.
const size_t kMaxQueued = 100000;
// The program reads fixed offsets of a record; a short record is padded with
// zeros to this length, so no read goes past its end.
const size_t kMinRecord = 160;

struct ThreadStart {
    std::shared_ptr<CModemLink> link;
    void (CModemLink::*run)();
};

class CLockHold {
public:
    explicit CLockHold(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~CLockHold() { LeaveCriticalSection(&m_lock); }
    CLockHold(const CLockHold&) = delete;
    CLockHold& operator=(const CLockHold&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};

}  // namespace

CModemLink::CModemLink()
{
    InitializeCriticalSectionAndSpinCount(&m_lock, kLockSpinCount);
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
    for (HANDLE event : m_idleEvents)
        CloseHandle(event);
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
    CLockHold hold(m_lock);
    return !m_dead && !m_stopping;
}

VYX_CALLBACK CModemLink::SetCallback(VYX_CALLBACK callback)
{
    CLockHold hold(m_lock);
    VYX_CALLBACK previous = m_callback;
    m_callback = callback;
    return previous;
}

// Nothing between registering the call and forgetting it may throw: the
// reader writes the reply into the caller's frame.
VYX_RCODE CModemLink::Call(const std::string& name, DWORD timeout,
                           const std::vector<vyxwire::WireValue>& args, DWORD waitMs,
                           std::vector<vyxwire::WireValue>* outputs)
{
    vyxwire::CallRequest request;
    request.seq = (uint32_t)InterlockedIncrement(&m_seq);
    request.name = name;
    request.timeout = timeout;
    request.args = args;
    std::vector<uint8_t> frame = vyxwire::Encode(request);

    Pending pending;
    pending.seq = request.seq;
    {
        CLockHold hold(m_lock);
        if (m_dead || m_stopping)
            return VYX_RC_TIMEOUT;
        pending.done = TakeEvent();
        if (!pending.done)
            return VYX_RC_FAILED;
        m_pending.push_back(&pending);
    }

    DWORD started = GetTickCount();
    DWORD left = Send(frame) ? waitMs : 0;
    for (;;) {
        bool timedOut = left == 0 || WaitForSingleObject(pending.done, left) != WAIT_OBJECT_0;
        CLockHold hold(m_lock);
        if (timedOut || pending.answered || m_dead) {
            Forget(&pending);
            break;
        }
        // The signal was meant for the event's previous call.
        DWORD waited = GetTickCount() - started;
        left = waited < waitMs ? waitMs - waited : 0;
    }
    if (!pending.answered)
        return VYX_RC_TIMEOUT;
    *outputs = std::move(pending.outputs);
    return pending.result;
}

// Under the lock. Room is kept for every event made, in the idle list and in
// the list of waiting calls alike, so that neither grows during a call.
HANDLE CModemLink::TakeEvent()
{
    if (!m_idleEvents.empty()) {
        HANDLE event = m_idleEvents.back();
        m_idleEvents.pop_back();
        return event;
    }
    m_idleEvents.reserve(m_eventCount + 1);
    m_pending.reserve(m_eventCount + 1);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (event)
        ++m_eventCount;
    return event;
}

// Under the lock.
void CModemLink::Forget(Pending* pending)
{
    auto it = std::find(m_pending.begin(), m_pending.end(), pending);
    if (it != m_pending.end()) {
        *it = m_pending.back();
        m_pending.pop_back();
    }
    m_idleEvents.push_back(pending->done);
}

// A caller that finds another sending leaves its frame to that one and goes
// on to wait: no caller queues behind another's send, and frames that pile
// up meanwhile go out in one write. False when the caller's own frame could
// not be sent; when another's could not, the connection is shut down, which
// ends the wait of every call.
bool CModemLink::Send(const std::vector<uint8_t>& frame)
{
    {
        CLockHold hold(m_lock);
        if (m_sending) {
            try {
                m_outgoing.insert(m_outgoing.end(), frame.begin(), frame.end());
            } catch (...) {
                return false;
            }
            return true;
        }
        m_sending = true;
    }
    bool sent = m_socket.SendAll(frame);
    bool sentOthers = true;
    std::vector<uint8_t> batch;
    for (;;) {
        {
            CLockHold hold(m_lock);
            batch.clear();
            batch.swap(m_outgoing);
            if (batch.empty()) {
                m_sending = false;
                break;
            }
        }
        sentOthers = sentOthers && m_socket.SendAll(batch);
    }
    if (!sent || !sentOthers)
        m_socket.Shutdown();
    return sent;
}

void CModemLink::ReadLoop()
{
    vyxwire::CFrameReader reader([this](const vyxwire::Frame& f) { OnFrame(f); });
    uint8_t buffer[16384];
    while (!m_stopping) {
        int n = m_socket.Receive(buffer, sizeof buffer, kReadSliceMs);
        if (n < 0 || (n > 0 && !reader.Feed(buffer, (size_t)n)))
            break;
    }
    // The modem is gone (or the session ends): nobody waits in vain.
    CLockHold hold(m_lock);
    m_dead = true;
    for (Pending* p : m_pending)
        SetEvent(p->done);
}

// Events are signalled once the lock is let go, so that no caller waits for
// the lock while this thread is in Wine's server.
void CModemLink::OnFrame(const vyxwire::Frame& frame)
{
    if (frame.type == vyxwire::kFrameReply) {
        vyxwire::CallReply reply;
        if (!vyxwire::Decode(frame, &reply))
            return;
        HANDLE done = nullptr;
        {
            CLockHold hold(m_lock);
            auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                   [&](const Pending* p) { return p->seq == reply.seq; });
            // A reply that comes after its caller gave up finds no one: dropped.
            if (it == m_pending.end())
                return;
            Pending* pending = *it;
            pending->answered = true;
            pending->result = reply.result;
            pending->outputs = std::move(reply.outputs);
            done = pending->done;
        }
        SetEvent(done);
        return;
    }
    std::string record;
    if (!vyxwire::DecodeNotify(frame, &record))
        return;
    bool wasEmpty;
    {
        CLockHold hold(m_lock);
        if (m_stopping)
            return;
        if (m_queue.size() >= kMaxQueued)
            m_queue.pop_front();
        wasEmpty = m_queue.empty();
        m_queue.push_back(std::move(record));
    }
    // Otherwise the delivery thread has yet to empty the queue and finds it.
    if (wasEmpty)
        SetEvent(m_queueEvent);
}

void CModemLink::DeliveryLoop()
{
    HANDLE events[2] = {m_stopEvent, m_queueEvent};
    std::vector<DWORD> words;
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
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
            words.assign((length + 3) / 4, 0);
            memcpy(words.data(), record.data(), record.size());
            CDebugFile::Global().Notified(words[0]);
            CDebugFile::Port().Notified(words[0]);
            if (callback)
                callback(words.data());
        }
    }
}

void CModemLink::Shutdown()
{
    {
        CLockHold hold(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    SetEvent(m_stopEvent);
    m_socket.Shutdown();

    // Called from the callback itself, the delivery thread ends once it returns.
    if (m_delivery && GetCurrentThreadId() != m_deliveryThreadId) {
        for (;;) {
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
