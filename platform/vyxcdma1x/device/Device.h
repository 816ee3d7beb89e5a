// The simulated ZJ modem: its state, its calls and messages, the sessions of
// the library clients and what each wants to hear. Single-threaded and free
// of sockets and clocks: the server feeds it calls, control commands and the
// time, and takes notifications from it through a sink. Tests use it bare.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AtInterpreter.h"
#include "CallLog.h"
#include "CallMachine.h"
#include "FaultRules.h"
#include "ModemState.h"
#include "NotifyRecord.h"
#include "Scheduler.h"
#include "SerialSide.h"
#include "SmsCentre.h"
#include "UsbEnd.h"
#include "WireMessage.h"

namespace zjmodem {

using SessionId = uint32_t;

class INotificationSink {
public:
    virtual ~INotificationSink() = default;
    virtual void Deliver(SessionId session, const std::string& record) = 0;
};

// How the modem answers one call.
struct CallAnswer {
    uint32_t result = 0;
    std::vector<vyxwire::WireValue> outputs;
    uint32_t delayMs = 0;
    bool noAnswer = false;
};

struct ControlAnswer {
    uint32_t code = 0;  // 0 done, 1 refused
    std::string text;
};

// One library client. Kinds that need enabling reach it only once enabled.
struct Session {
    bool open = false;
    bool callback = false;
    uint32_t cnxType = 3;
    std::set<uint32_t> enabled;
    std::set<uint32_t> zjEnabled;
    // The modem's own debug notices (49): while on, those at or above the level.
    bool debugOn = false;
    uint32_t debugLevel = 0;
};

class CDevice {
public:
    CDevice(INotificationSink& sink, uint64_t now);

    CModemState& State() { return m_state; }
    CCallMachine& Calls() { return m_calls; }
    CSmsCentre& Sms() { return m_sms; }
    CScheduler& Scheduler() { return m_scheduler; }
    CFaultRules& Faults() { return m_faults; }
    CCallLog& Log() { return m_log; }
    // The modem's end of the USB link to the network driver.
    CUsbEnd& Usb() { return m_usb; }
    CAtInterpreter& At() { return m_at; }
    // What answers on the modem's COM port.
    CSerialSide& Serial() { return m_serial; }

    void AddSession(SessionId id);
    void RemoveSession(SessionId id);
    Session* FindSession(SessionId id);
    size_t OpenSessions() const;

    CallAnswer Call(SessionId session, const vyxwire::CallRequest& request, uint64_t now);
    ControlAnswer Control(const std::vector<std::string>& args, uint64_t now);

    // Runs the work due by now; NextDue says when the server must come back.
    void Advance(uint64_t now);
    uint64_t NextDue() const { return m_scheduler.NextDue(); }
    uint64_t Now() const { return m_now; }

    // Hands a record to every session that wants its kind.
    void Emit(const CNotifyRecord& record);
    void After(uint32_t ms, std::function<void()> job, const std::string& tag = std::string());

    // A reset: calls end, the modem is not ready for a moment, then 45.
    void StartReset();
    bool IsResetting() const { return m_now < m_readyAt; }
    void NotReadyFor(uint32_t ms);

    // A lost modem sends no heartbeat and does not answer the liveness probe.
    void SetLost(bool lost) { m_lost = lost; }
    bool IsLost() const { return m_lost; }

    // A card in its boot loader answers no library call and sends no
    // heartbeat, until the boot loader resets it.
    void SetInBootLoader(bool inBoot) { m_inBoot = inBoot; }
    bool InBootLoader() const { return m_inBoot; }

    // Set by the control command "shutdown"; the server ends after replying.
    bool ShutdownRequested() const { return m_shutdown; }
    void RequestShutdown() { m_shutdown = true; }

    // A programming session opened with the service programming code, and
    // the wrong codes given since the last right one.
    // The session keeps what its writes replaced until each NAM is locked:
    // committed or abandoned; it ends when both are.
    void OpenProgramming();
    void CloseProgramming(uint32_t nam);
    bool IsProgramming() const { return m_programming; }
    uint32_t SpcFailures() const { return m_spcFailures; }
    void SetSpcFailures(uint32_t count) { m_spcFailures = count; }

    // Mobile IP passwords for this power cycle only, per profile.
    std::map<uint32_t, std::string>& SessionPasswords() { return m_sessionPasswords; }

    // Whether a session takes this notification kind now.
    static bool Wants(const Session& session, uint32_t id);
    // A debug notice only while its session has them on, from its level up.
    static bool TakesDebugNotice(const Session& session, const CNotifyRecord& record);
    // Where a debug notice's level word sits in the record.
    static constexpr size_t kDebugLevelOffset = 24;

private:
    void HeartbeatTick();
    uint32_t m_debugNotices = 0;

    INotificationSink& m_sink;
    uint64_t m_start;
    uint64_t m_now;
    CModemState m_state;
    CScheduler m_scheduler;
    CFaultRules m_faults;
    CCallLog m_log;
    CAtInterpreter m_at{m_state};
    CCallMachine m_calls;
    CSmsCentre m_sms;
    CUsbEnd m_usb;
    CSerialSide m_serial{*this};
    std::map<SessionId, Session> m_sessions;
    std::map<uint32_t, std::string> m_sessionPasswords;
    uint64_t m_readyAt = 0;
    bool m_lost = false;
    bool m_inBoot = false;
    bool m_programming = false;
    bool m_namLocked[2] = {false, false};
    uint32_t m_spcFailures = 0;
    bool m_shutdown = false;
};

}  // namespace zjmodem
