// Call dispatch, notification routing and the modem's own rhythm (heartbeat,
// reset). Every call is logged as the modem saw it, with the answer it got.
#include "Device.h"

#include <cstdio>

#include "ControlInterpreter.h"
#include "FunctionTable.h"
#include "VyxCodes.h"

namespace zjmodem {

namespace {

// Kinds the program switches on one by one; others of the ZJ group come with
// VyxEnableZjNotif, and the rest whenever a session listens.
bool NeedsEnabling(uint32_t id)
{
    // Listed kinds are looked up in the session's own enabled set by Wants; an id missing here
    // falls to the default and reaches a listening session without being enabled.
    switch (id) {
    case VYX_NOTIFY_HeartBeat: case VYX_NOTIFY_Rssi: case VYX_NOTIFY_ServiceIndication:
    case VYX_NOTIFY_RoamingStatus: case VYX_NOTIFY_CallByteCounter: case VYX_NOTIFY_CallCallerID:
    case VYX_NOTIFY_SmsStatus: case VYX_NOTIFY_SmsSendStatus: case VYX_NOTIFY_Prev:
    case VYX_NOTIFY_HeadsetState: case VYX_NOTIFY_TechPacketZone: case VYX_NOTIFY_V42BisEnabled:
    case VYX_NOTIFY_CallNotificationStatus: case VYX_NOTIFY_CallPrivacy: case VYX_NOTIFY_E911Mode:
    case VYX_NOTIFY_PowerSaveEnter: case VYX_NOTIFY_PowerSaveExit: case VYX_NOTIFY_FlashBurn:
    case VYX_NOTIFY_ExcSPCFail:
        return true;
    default:
        return false;
    }
}

// Each character of kinds stands for one argument: 'n' demands a number, any other character
// demands bytes. Counts must agree both ways: for kinds "nb", one argument fails inside the loop
// at i = 1, and three fail at the end because i stops at 2.
bool ArgsMatch(const char* kinds, const std::vector<vyxwire::WireValue>& args)
{
    size_t i = 0;
    for (; kinds[i]; ++i) {
        if (i >= args.size())
            return false;
        if (kinds[i] == 'n' ? !args[i].IsNumber() : !args[i].IsBytes())
            return false;
    }
    return i == args.size();
}

// Arguments as a person reads them: numbers, quoted texts, records in hex.
std::string Describe(const vyxwire::WireValue& v)
{
    if (v.IsNumber())
        return std::to_string(v.number);
    // An empty value passes the loop untouched, so it is shown as a pair of quotes. One byte
    // outside 0x20 to 0x7E turns the whole value into hex.
    bool printable = true;
    for (unsigned char c : v.bytes)
        printable = printable && c >= 0x20 && c < 0x7F;
    if (printable)
        return "\"" + v.bytes + "\"";
    // The cut counts bytes before conversion: a 60-byte record shows its first 48 bytes and then
    // "...", which keeps log lines short.
    const size_t kShown = 48;
    std::string hex = HexOf(v.bytes.substr(0, kShown));
    return v.bytes.size() > kShown ? hex + "..." : hex;
}

}  // namespace

// The first heartbeat is scheduled here, and each tick schedules the next. The job holds this, so
// the device must stay at its address as long as the scheduler may run it.
CDevice::CDevice(INotificationSink& sink, uint64_t now)
    : m_sink(sink), m_start(now), m_now(now), m_calls(*this), m_sms(*this)
{
    m_state.ClearDirty();
    After(m_state.Num("timing.heartbeatMs"), [this] { HeartbeatTick(); });
}

// Adding an id that already exists replaces its session with a fresh, closed one, dropping what it
// had enabled.
void CDevice::AddSession(SessionId id)
{
    m_sessions[id] = Session();
}

void CDevice::RemoveSession(SessionId id)
{
    m_sessions.erase(id);
}

// Gives null for an unknown id. The pointer goes straight into the map and stays valid until that
// session is removed.
Session* CDevice::FindSession(SessionId id)
{
    auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : &it->second;
}

size_t CDevice::OpenSessions() const
{
    size_t open = 0;
    for (const auto& s : m_sessions)
        open += s.second.open ? 1 : 0;
    return open;
}

bool CDevice::Wants(const Session& session, uint32_t id)
{
    if (!session.open || !session.callback)
        return false;
    // The ZJ range is tested first, so an id inside it is decided by zjEnabled alone, whatever
    // NeedsEnabling would say.
    if (id >= VYX_NOTIFY_ZjPosition && id <= VYX_NOTIFY_ZjGroupLast)
        return session.zjEnabled.count(id) != 0;
    if (NeedsEnabling(id))
        return session.enabled.count(id) != 0;
    return true;
}

// Deliver is called while the session map is being walked, so a sink must not remove the session
// being served from inside it.
void CDevice::Emit(const CNotifyRecord& record)
{
    uint32_t id = record.Id();
    for (const auto& s : m_sessions)
        if (Wants(s.second, id) && (id != VYX_NOTIFY_DebugNotice || TakesDebugNotice(s.second, record)))
            m_sink.Deliver(s.first, record.Bytes());
}

bool CDevice::TakesDebugNotice(const Session& session, const CNotifyRecord& record)
{
    const std::string& bytes = record.Bytes();
    uint32_t level = 0;
    if (bytes.size() < kDebugLevelOffset + 4)
        return session.debugOn;
    // The level is read least significant byte first: bytes 02 01 00 00 give 0x102, or 258. The
    // unsigned cast keeps bytes from 0x80 up from spreading their sign over the higher bits.
    for (int i = 3; i >= 0; i--)
        level = level << 8 | (unsigned char)bytes[kDebugLevelOffset + i];
    return session.debugOn && level >= session.debugLevel;
}

// The delay counts from m_now, the time last passed in, not from a real clock.
void CDevice::After(uint32_t ms, std::function<void()> job, const std::string& tag)
{
    m_scheduler.At(m_now + ms, std::move(job), tag);
}

void CDevice::Advance(uint64_t now)
{
    // Time never runs backwards: an older value leaves m_now alone, but work already due is still
    // run.
    if (now > m_now)
        m_now = now;
    m_scheduler.RunDue(m_now);
}

void CDevice::HeartbeatTick()
{
    if (!m_lost && !m_inBoot) {
        Emit(CNotifyRecord(VYX_NOTIFY_HeartBeat));
        // The modem's debug stream says so too, for whoever listens.
        m_debugNotices++;
        CNotifyRecord notice(VYX_NOTIFY_DebugNotice, 104);
        notice.Word(kDebugLevelOffset, 0).Text(28, "hbeat.c", 15).Word(44, 120);
        notice.Text(48, "Heartbeat %i sent", 39).Word(92, m_debugNotices);
        Emit(notice);
    }
    // The tick reschedules itself even while the modem is lost or in its boot loader, so
    // heartbeats resume by themselves afterwards. The period is read anew each time, so a changed
    // setting counts from the next tick; the floor turns 0 or 3 into 10 ms.
    uint32_t period = m_state.Num("timing.heartbeatMs");
    After(period < 10 ? 10 : period, [this] { HeartbeatTick(); });
}

void CDevice::NotReadyFor(uint32_t ms)
{
    // Only ever extends the wait. With m_now 1000 and m_readyAt 6000, a request for 2000 ms would
    // end at 3000, so 6000 stands.
    if (m_now + ms > m_readyAt)
        m_readyAt = m_now + ms;
}

void CDevice::StartReset()
{
    m_calls.EndAll();
    m_sessionPasswords.clear();
    m_programming = false;
    m_state.StopJournal();
    uint32_t ms = m_state.Num("timing.resetMs");
    // The same delay serves both steps, so the reset notice falls due just as this wait ends; a
    // longer wait set elsewhere still holds.
    NotReadyFor(ms);
    After(ms, [this] { Emit(CNotifyRecord(VYX_NOTIFY_Reset)); });
}

void CDevice::OpenProgramming()
{
    m_programming = true;
    m_namLocked[0] = m_namLocked[1] = false;
    m_state.StartJournal();
}

void CDevice::CloseProgramming(uint32_t nam)
{
    // Any nonzero nam counts as the second one. Locking the same NAM twice does not end the
    // session; both flags must be set.
    m_namLocked[nam ? 1 : 0] = true;
    if (m_namLocked[0] && m_namLocked[1]) {
        m_programming = false;
        m_state.StopJournal();
    }
}

CallAnswer CDevice::Call(SessionId id, const vyxwire::CallRequest& request, uint64_t now)
{
    // Due work runs before the session is looked up and the call is judged, so the call sees the
    // state as of now.
    Advance(now);
    CallAnswer answer;
    Session* session = FindSession(id);
    const FunctionRow* row = FindFunction(request.name);
    Fault fault;
    // Fault rules are consulted before any check, so even a call refused for another reason can
    // carry a fault's delay.
    bool faulted = m_faults.Take(request.name, &fault);

    if (!session || !row) {
        answer.result = VYX_RC_FAILED;
    } else if (m_inBoot) {
        answer.noAnswer = true;
        answer.result = VYX_RC_TIMEOUT;
    } else if (faulted && (fault.fail || fault.noAnswer)) {
        // A refused or unanswered call does none of its work.
        answer.result = fault.code;
        answer.noAnswer = fault.noAnswer;
    } else if (!row->withoutSession && !session->open) {
        answer.result = VYX_RC_NO_SESSION;
    } else if (!ArgsMatch(row->args, request.args)) {
        answer.result = VYX_RC_BAD_ARGUMENT;
    } else {
        CallContext context{*this, *session, request.args, {}};
        answer.result = row->handler(context, *row);
        // A handler's kNoAnswer never leaves here as a result: it becomes the noAnswer flag with a
        // timeout code. Outputs are passed on only with VYX_RC_OK, so whatever a failing handler
        // wrote is dropped.
        if (answer.result == kNoAnswer) {
            answer.noAnswer = true;
            answer.result = VYX_RC_TIMEOUT;
        } else if (answer.result == VYX_RC_OK) {
            answer.outputs = std::move(context.outputs);
        }
    }
    if (faulted)
        answer.delayMs = fault.delayMs;

    // Seconds since the modem started, the session, the call.
    char head[48];
    uint64_t since = m_now - m_start;
    // Padding to three digits keeps the fraction right: 12005 ms in session 2 gives "12.005 s2 ".
    snprintf(head, sizeof head, "%llu.%03llu s%u ", (unsigned long long)(since / 1000),
             (unsigned long long)(since % 1000), id);
    std::string line = head + request.name + "(";
    for (size_t i = 0; i < request.args.size(); ++i)
        line += (i ? ", " : "") + Describe(request.args[i]);
    line += "; t=" + std::to_string(request.timeout) + ")";
    if (!row)
        line += " unknown";
    if (answer.noAnswer)
        line += " -> no answer";
    else
        line += " -> " + std::to_string(answer.result);
    if (answer.delayMs)
        line += " after " + std::to_string(answer.delayMs) + " ms";
    m_log.Add(line);
    return answer;
}

ControlAnswer CDevice::Control(const std::vector<std::string>& args, uint64_t now)
{
    // Scheduled work due by now happens before the command, so a command that reads state sees its
    // effects.
    Advance(now);
    return CControlInterpreter(*this).Run(args);
}

}  // namespace zjmodem
