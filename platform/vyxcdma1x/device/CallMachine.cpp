// Call sequences. Every step that takes network time is scheduled; a step
// carries the generation of its call, so a call that ended meanwhile (or was
// replaced) is never touched by a step meant for its predecessor.
#include "CallMachine.h"

#include "Device.h"
#include "VyxCodes.h"

namespace zjmodem {

namespace {

const uint32_t kOtaspSteps = 8;      // 1 SPL unlock ... 8 commit
const uint32_t kTrafficSent = 1200;  // bytes per counter period
const uint32_t kTrafficReceived = 9600;
const uint32_t kReasonCallFailed = 13;  // the first of the "call failed" reasons

}  // namespace

uint32_t CCallMachine::StateBits() const
{
    // Calls still dialling, ringing or connecting add no bits. The bits are worked out from the
    // members at the time of the call, so code that reports a change must update the members
    // before it builds the notification.
    uint32_t bits = 0;
    if (m_voice == Voice::Connected)
        bits |= VYX_CALL_VOICE | (m_otasp ? VYX_CALL_UNLOGGED : 0);
    if (m_data == Data::Up)
        bits |= m_dataBits | (m_dormant ? VYX_CALL_DORMANT : 0);
    return bits;
}

bool CCallMachine::IsCallUp() const
{
    return m_voice != Voice::None || m_data != Data::None;
}

uint32_t CCallMachine::DurationSeconds() const
{
    // A connected voice call takes precedence over a data call. Milliseconds are cut to whole
    // seconds, so 1999 ms counts as 1.
    uint64_t start = 0;
    if (m_voice == Voice::Connected)
        start = m_voiceStart;
    else if (m_data == Data::Up)
        start = m_dataStart;
    else
        return 0;
    return (uint32_t)((m_device.Now() - start) / 1000);
}

void CCallMachine::ByteCounts(uint32_t* sent, uint32_t* received) const
{
    *sent = m_sent;
    *received = m_received;
}

uint32_t CCallMachine::OwnProfile() const
{
    // The condition binds tighter than the choice: both tests must hold for the profile to be
    // returned, so a connection still being made and a dial-up call both give 0.
    return m_data == Data::Up && m_dataOwn ? m_dataProfile : 0;
}

bool CCallMachine::IsEmergency(const std::string& number) const
{
    if (number == "911")
        return true;
    // The eight phone book entries pb0 to pb7 count as emergency numbers too. The match is exact,
    // and empty entries are passed over.
    for (int i = 0; i < 8; ++i) {
        const std::string& entry = m_device.State().Text("pb" + std::to_string(i) + ".number");
        if (!entry.empty() && entry == number)
            return true;
    }
    return false;
}

void CCallMachine::Connected(uint32_t bits)
{
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallConnected).Word(8, bits).Word(12, 0));
}

uint32_t CCallMachine::Originate(const std::string& number)
{
    CModemState& state = m_device.State();
    // These refusals come before any member changes, so a failed origination leaves no trace and
    // sends no notification.
    if (number.empty() || state.Num("lock.status") != 0 || state.Num("radio.service") != 2)
        return VYX_RC_FAILED;
    // A first ringing call blocks dialling as well. A waiting one needs no test of its own,
    // because it exists only behind a connected voice call, which already refuses.
    if (m_voice != Voice::None || (m_ringing && !m_ringWaiting))
        return VYX_RC_FAILED;

    // The dialled number alone decides whether this is a programming call. The flag adds a state
    // bit once connected and makes ConnectVoice start the steps.
    m_otasp = number == state.Text("pri.otaspDialstring");
    m_otaspFailed = false;
    m_voice = Voice::Dialling;
    // The lambda below keeps this number by value. Ending the call raises the member, so the two
    // differ and the late step returns without doing anything.
    uint32_t generation = ++m_voiceGeneration;
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallConnecting)
                      .Word(8, m_otasp ? VYX_CALLTYPE_OTASP : VYX_CALLTYPE_VOICE)
                      .Word(12, ++m_originations));
    // The mode stays set after the call, so a second emergency call finds it at 1 and sends no
    // further mode notification.
    if (IsEmergency(number) && state.Num("e911.mode") == 0) {
        state.SetNum("e911.mode", 1);
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_E911Mode).Word(8, 1));
    }
    // The caller gets success while the call is still dialling; whether it connects is learnt from
    // later notifications.
    m_device.After(state.Num("timing.connectMs"), [this, generation] { ConnectVoice(generation); });
    return VYX_RC_OK;
}

void CCallMachine::ConnectVoice(uint32_t generation)
{
    if (generation != m_voiceGeneration || m_voice != Voice::Dialling)
        return;
    // A test's failure code: the network refuses the call, which the modem
    // reports as a call error before the disconnection.
    uint32_t failCode = m_device.State().Num("call.failCode");
    // The test's code travels in the error record, while the disconnection that follows carries
    // the fixed reason 13. Zero means the call goes through.
    if (failCode != 0) {
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallError)
                          .Half(8, VYX_CALLTYPE_VOICE)
                          .Half(12, (uint16_t)failCode)
                          .Word(16, 0));
        EndVoice(kReasonCallFailed);
        return;
    }
    m_voice = Voice::Connected;
    m_voiceStart = m_device.Now();
    Connected(StateBits());
    if (m_otasp)
        m_device.After(m_device.State().Num("timing.otaspStepMs"),
                       [this, generation] { RunOtaspStep(generation, 1); });
}

// Runs one step and schedules the next, passing the same generation along, so hanging up at any
// point stops the chain.
void CCallMachine::RunOtaspStep(uint32_t generation, uint32_t step)
{
    if (generation != m_voiceGeneration || m_voice != Voice::Connected)
        return;
    // With otasp.failStep at 3, steps 1 and 2 report 1, step 3 reports 0 and the call ends. Steps
    // count from 1, so 0 lets them all succeed.
    bool ok = m_device.State().Num("otasp.failStep") != step;
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_Otasp).Word(8, step).Word(12, ok ? 1 : 0));
    if (!ok) {
        m_otaspFailed = true;
        EndVoice(0);
        return;
    }
    // Steps 1 to 7 schedule a successor; step 8 falls through to the commit.
    if (step < kOtaspSteps) {
        m_device.After(m_device.State().Num("timing.otaspStepMs"),
                       [this, generation, step] { RunOtaspStep(generation, step + 1); });
        return;
    }
    // A committed programming session resets the modem once the call is down.
    EndVoice(0);
    m_device.StartReset();
}

void CCallMachine::EndVoice(uint32_t reason)
{
    // The state is cleared before the notification is built, so its bits no longer show the voice
    // call but still show a data call that is up.
    m_voice = Voice::None;
    m_otasp = false;
    ++m_voiceGeneration;
    // A waiting call cannot outlive the call in front of it. It goes without a record of its own,
    // and raising its generation makes the pending ring time-out harmless.
    if (m_ringing && m_ringWaiting) {
        m_ringing = false;
        ++m_ringGeneration;
    }
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallDisconnected).Word(8, StateBits()).Word(12, reason));
}

// Takes a call that rings with nothing in front of it; a waiting call is taken by Flash instead.
uint32_t CCallMachine::Answer()
{
    if (!m_ringing || m_ringWaiting)
        return VYX_RC_FAILED;
    m_ringing = false;
    // RingTimeout is still scheduled for this ring; the new number keeps it from reporting a
    // disconnection during the answered call.
    ++m_ringGeneration;
    m_voice = Voice::Connected;
    m_otasp = false;
    ++m_voiceGeneration;
    m_voiceStart = m_device.Now();
    Connected(StateBits());
    return VYX_RC_OK;
}

uint32_t CCallMachine::Flash(const std::string&)
{
    if (m_voice != Voice::Connected)
        return VYX_RC_FAILED;
    // Flashing on a waiting call takes it; otherwise the digits go to the
    // network as a three-way call, which needs nothing from the modem here.
    if (m_ringing && m_ringWaiting) {
        m_ringing = false;
        ++m_ringGeneration;
    }
    return VYX_RC_OK;
}

uint32_t CCallMachine::Disconnect()
{
    // One command ends one thing, in the order ringing, voice, data. With voice and data both up,
    // the first command ends the voice call and a second one the data call.
    if (m_ringing && !m_ringWaiting) {
        m_ringing = false;
        ++m_ringGeneration;
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallDisconnected).Word(8, StateBits()).Word(12, 0));
    } else if (m_voice != Voice::None) {
        EndVoice(0);
    } else if (m_data != Data::None) {
        // With no voice call the command ends the data call (the program's
        // idle disconnect of a modem-originated call).
        EndData(0, false);
    }
    // Also sent to end a lost dial-up call, so nothing to end is no error.
    return VYX_RC_OK;
}

bool CCallMachine::Incoming(const std::string& number, const std::string& name)
{
    // One ring at a time, since there is a single set of ring members; a call being dialled
    // refuses it too.
    if (m_ringing || m_voice == Voice::Dialling)
        return false;
    m_ringing = true;
    // Fixed when the ring starts. It cannot go stale, because EndVoice also ends a waiting ring
    // when the call in front goes.
    m_ringWaiting = m_voice == Voice::Connected;
    uint32_t generation = ++m_ringGeneration;
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallIncoming)
                      .Word(8, m_ringWaiting ? VYX_CALLTYPE_VOICE_WAITING : VYX_CALLTYPE_VOICE));
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallCallerID).Text(8, number, 49));
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallExtendedCallerID).Text(8, name, 49));
    m_device.After(m_device.State().Num("timing.ringMs"), [this, generation] { RingTimeout(generation); });
    return true;
}

void CCallMachine::RingTimeout(uint32_t generation)
{
    if (generation != m_ringGeneration || !m_ringing)
        return;
    m_ringing = false;
    // A waiting call that nobody took ends silently: the connected call in front is still up, and
    // a disconnection record would seem to end it.
    if (!m_ringWaiting)
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallDisconnected).Word(8, StateBits()).Word(12, 0));
}

void CCallMachine::NetworkEnd(bool voice, bool data, uint32_t reason)
{
    if (voice) {
        if (m_voice != Voice::None) {
            EndVoice(reason);
        } else if (m_ringing) {
            // Reached only when no voice call exists, so this ring is not a waiting one; EndVoice
            // above deals with those.
            m_ringing = false;
            ++m_ringGeneration;
            m_device.Emit(
                CNotifyRecord(VYX_NOTIFY_CallDisconnected).Word(8, StateBits()).Word(12, reason));
        }
    }
    // Passing m_dataOwn picks the report: the modem's own connection ends with its own disconnect
    // record, a dial-up call with the general one.
    if (data && m_data != Data::None)
        EndData(reason, m_dataOwn);
}

uint32_t CCallMachine::ZjConnect(uint32_t profile, bool vehicleMode)
{
    CModemState& state = m_device.State();
    // A data call in progress outranks missing service, and both outrank the status the test has
    // set. The result is fixed now, although it is reported only after the delay.
    uint32_t status = state.Num("zj.connectStatus");
    if (m_data != Data::None)
        status = 8;  // modem busy
    else if (state.Num("radio.service") != 2)
        status = 3;  // no service
    uint32_t generation = m_dataGeneration;
    // Statuses 0 and 1 start a connection. With a higher one the data members stay as they are and
    // only the status is sent later, which matters when another call is up.
    if (status <= 1) {
        m_data = Data::Connecting;
        m_dataOwn = true;
        m_dataProfile = profile;
        generation = ++m_dataGeneration;
    }
    // An ordinary call is the modem's packet call; the vehicle modem's own
    // connection also shows as the dial-up link of its profile.
    uint32_t bits = VYX_CALL_PACKET;
    // Profile 2 shows as the QNC link, any other profile as 1X.
    if (vehicleMode)
        bits |= profile == 2 ? VYX_CALL_RAS_QNC : VYX_CALL_RAS_1X;
    m_device.After(state.Num("timing.zjConnectMs"), [this, generation, profile, status, bits, vehicleMode] {
        // The call may have ended during the delay. The status record is sent either way, but the
        // link and call records follow only if this connection is still the current one.
        bool connects = status <= 1 && generation == m_dataGeneration && m_data == Data::Connecting;
        // The program reads the call state when the status arrives.
        if (connects && vehicleMode)
            LinkUp(bits);
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_ZjConnectStatus).Word(8, profile).Word(12, status));
        if (!connects)
            return;
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallConnecting)
                          .Word(8, VYX_CALLTYPE_DATA)
                          .Word(12, ++m_originations));
        // In vehicle mode the link went up before the status, so only the reports remain. An
        // ordinary connection waits a further timing.connectMs and then does both in DataUp.
        if (vehicleMode)
            ReportUp(generation);
        else
            m_device.After(m_device.State().Num("timing.connectMs"),
                           [this, generation, bits] { DataUp(generation, bits); });
    });
    return VYX_RC_OK;
}

void CCallMachine::DataUp(uint32_t generation, uint32_t bits)
{
    if (generation != m_dataGeneration || m_data != Data::Connecting)
        return;
    LinkUp(bits);
    ReportUp(generation);
}

// Changes state without sending a call notification; ReportUp does that. They are apart because
// vehicle mode sends the status and connecting records between them.
void CCallMachine::LinkUp(uint32_t bits)
{
    m_data = Data::Up;
    m_dataBits = bits;
    m_dormant = false;
    m_dataStart = m_device.Now();
    m_sent = m_received = 0;
    m_device.Usb().OnDataCall(true);
}

void CCallMachine::ReportUp(uint32_t generation)
{
    Connected(StateBits());
    // A dial-up call skips these phase records.
    if (m_dataOwn) {
        // PPP towards the network: LCP, authentication, IPCP, then running.
        for (uint32_t phase : {4u, 5u, 7u, 8u})
            m_device.Emit(CNotifyRecord(VYX_NOTIFY_DriverPppPhase).Word(8, phase).Text(12, ""));
    }
    m_device.After(m_device.State().Num("timing.byteCounterMs"),
                   [this, generation] { CountTraffic(generation); });
}

// Reschedules itself for as long as the same call is up; the generation check ends the loop, so a
// new call never has two counters running.
void CCallMachine::CountTraffic(uint32_t generation)
{
    if (generation != m_dataGeneration || m_data != Data::Up)
        return;
    // While dormant the timer keeps running but the counters stand still, so counting resumes on
    // waking. Three active periods give 3600 sent and 28800 received.
    if (!m_dormant) {
        m_sent += kTrafficSent;
        m_received += kTrafficReceived;
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallByteCounter).Word(8, m_sent).Word(12, m_received));
    }
    m_device.After(m_device.State().Num("timing.byteCounterMs"),
                   [this, generation] { CountTraffic(generation); });
}

// A dial-up call is left alone here, and having nothing to end still succeeds.
uint32_t CCallMachine::ZjDisconnect()
{
    if (m_data != Data::None && m_dataOwn)
        EndData(0, true);
    return VYX_RC_OK;
}

void CCallMachine::EndData(uint32_t reason, bool modemReport)
{
    // Remembered before the state is cleared, because a call that ends while still connecting
    // never told the USB side it was up and gets no "Link closed" record.
    bool wasUp = m_data == Data::Up;
    if (wasUp)
        m_device.Usb().OnDataCall(false);
    // m_dataOwn keeps its old value after the call, so it means something only while m_data is not
    // None; code that reads it must check that first.
    m_data = Data::None;
    m_dataBits = 0;
    m_dataProfile = 0;
    m_dormant = false;
    ++m_dataGeneration;
    if (modemReport) {
        if (wasUp)
            m_device.Emit(CNotifyRecord(VYX_NOTIFY_DriverPppPhase).Word(8, 9).Text(12, "Link closed"));
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_ZjDisconnect).Word(8, StateBits()).Word(12, reason));
    } else {
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallDisconnected).Word(8, StateBits()).Word(12, reason));
    }
}

bool CCallMachine::DialUp(bool qnc, uint32_t origination)
{
    if (m_data != Data::None)
        return false;
    m_data = Data::Connecting;
    m_dataOwn = false;
    uint32_t generation = ++m_dataGeneration;
    // The origination number comes from the caller here and does not advance m_originations.
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallConnecting).Word(8, VYX_CALLTYPE_DATA).Word(12, origination));
    uint32_t bits = qnc ? VYX_CALL_RAS_QNC : VYX_CALL_RAS_1X;
    m_device.After(m_device.State().Num("timing.connectMs"),
                   [this, generation, bits] { DataUp(generation, bits); });
    return true;
}

bool CCallMachine::HangUpDialUp()
{
    if (m_data == Data::None || m_dataOwn)
        return false;
    EndData(0, false);
    return true;
}

bool CCallMachine::SetDormant(bool dormant)
{
    // Asking for the state already in force is refused, so no repeated notification goes out.
    if (m_data != Data::Up || m_dormant == dormant)
        return false;
    // Changed first, so that StateBits includes or omits the dormant bit correctly. Waking is
    // reported as a new connected record.
    m_dormant = dormant;
    if (dormant)
        m_device.Emit(CNotifyRecord(VYX_NOTIFY_CallDormant).Word(8, StateBits()).Word(12, 0));
    else
        Connected(StateBits());
    return true;
}

void CCallMachine::EndAll()
{
    // NetworkEnd covers a dialling, connected or merely ringing call with a single disconnection.
    if (m_voice != Voice::None || m_ringing)
        NetworkEnd(true, false, 0);
    // Passing false makes even the modem's own connection end with the general disconnect record
    // here.
    if (m_data != Data::None)
        EndData(0, false);
}

}  // namespace zjmodem
