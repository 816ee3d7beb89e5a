// One library session: the connection to the modem, a reader thread that
// matches replies to waiting calls, and a delivery thread that runs the
// callback, one notification at a time. Calls never wait for the delivery
// thread and no lock is held during the callback, so neither blocks the other.
// Under Wine every event, wait and socket operation is a request to its
// server, so a call makes as few as it can: no lock is held across one, and
// events are kept from call to call.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VyxCodes.h"
#include "VyxTypes.h"
#include "WireMessage.h"
#include "WireSocket.h"

class CModemLink : public std::enable_shared_from_this<CModemLink> {
public:
    // The session's connection, threads started; nullptr when no modem listens.
    static std::shared_ptr<CModemLink> Connect(uint16_t port);
    ~CModemLink();
    CModemLink(const CModemLink&) = delete;
    CModemLink& operator=(const CModemLink&) = delete;

    // Sends a call and waits up to waitMs for its reply: the modem's result
    // and outputs, or VYX_RC_TIMEOUT when it did not answer in time (or the
    // connection is gone).
    VYX_RCODE Call(const std::string& name, DWORD timeout, const std::vector<vyxwire::WireValue>& args,
                   DWORD waitMs, std::vector<vyxwire::WireValue>* outputs);

    // Replaces the callback; answers the one it replaced.
    VYX_CALLBACK SetCallback(VYX_CALLBACK callback);
    bool IsAlive();

    // Ends the session's threads. When it returns no callback runs or will
    // start. Sent messages are dispatched while waiting for a callback that
    // is under way, since that callback may be waiting for this thread.
    void Shutdown();

private:
    struct Pending {
        uint32_t seq = 0;
        HANDLE done = nullptr;
        bool answered = false;
        VYX_RCODE result = VYX_RC_TIMEOUT;
        std::vector<vyxwire::WireValue> outputs;
    };

    CModemLink();
    static DWORD WINAPI ThreadMain(void* param);
    HANDLE TakeEvent();
    void Forget(Pending* pending);
    bool Send(const std::vector<uint8_t>& frame);
    void ReadLoop();
    void DeliveryLoop();
    void OnFrame(const vyxwire::Frame& frame);

    CWireSocket m_socket;
    CRITICAL_SECTION m_lock;  // everything below but the socket and the threads
    std::vector<Pending*> m_pending;
    // Events of calls that have ended, for the next ones. A signal may still
    // come for the call that last used one, so a waiter checks its answer.
    std::vector<HANDLE> m_idleEvents;
    size_t m_eventCount = 0;
    // Frames callers left to the thread already sending.
    std::vector<uint8_t> m_outgoing;
    bool m_sending = false;
    std::deque<std::string> m_queue;
    VYX_CALLBACK m_callback = nullptr;
    volatile LONG m_seq = 0;
    std::atomic<bool> m_stopping{false};
    bool m_dead = false;
    HANDLE m_queueEvent = nullptr;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_reader = nullptr;
    HANDLE m_delivery = nullptr;
    DWORD m_deliveryThreadId = 0;
};
