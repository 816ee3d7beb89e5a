// Calls, DTMF, data connections and the vehicle modem's records. Records are
// checked for their exact size before a field is read.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

// Handles the rows for voice calls, key tones, data connections and the vehicle modem's fixed-size
// records. Call control goes straight to the device's call object, and its return value becomes
// the answer. The record handlers share one pattern: check the incoming record's size, then read
// or write words and text fields at fixed offsets, with the values held under "zj." and "log."
// names in the modem state. A read also needs a correctly sized record from the caller, but the
// reply is built in a fresh one. Set and get of the same record must use the same offsets and
// state names.
const size_t kConnectSize = 12;
const size_t kActiveSetupSize = 8;
const size_t kCnxSetupSize = 184;
const size_t kNetConfSize = 24;
const size_t kStartupSize = 32;
const size_t kRemoteLogSize = 28;
const uint32_t kMipProfiles = 6;

// The offset must lie inside the bytes; nothing is checked here. Callers pass records whose size
// is already fixed.
uint8_t* At(std::string& bytes, size_t offset)
{
    return reinterpret_cast<uint8_t*>(&bytes[offset]);
}

// A text field of a record: up to its first zero, never past its size.
std::string FieldText(const std::string& bytes, size_t offset, size_t size)
{
    // An offset past the end makes substr throw, so the record's size has to be checked before
    // this is called.
    std::string field = bytes.substr(offset, size);
    size_t end = field.find('\0');
    return end == std::string::npos ? field : field.substr(0, end);
}

// Copies at most size - 1 characters and writes no terminator itself: it relies on the record
// being zero-filled by NewRecord. The 31-byte name at offset 14 takes 30 characters at most, so
// byte 44 stays zero.
void PutFieldText(std::string& bytes, size_t offset, size_t size, const std::string& text)
{
    text.copy(&bytes[offset], std::min(text.size(), size - 1));
}

// Puts the size in the first word, as IsRecord expects of a record, and leaves every other byte
// zero, so fields that are not filled in read as 0 or as empty text.
std::string NewRecord(size_t size)
{
    std::string record(size, '\0');
    vyxwire::PutLE32(At(record, 0), (uint32_t)size);
    return record;
}

bool IsKey(char key)
{
    return (key >= '0' && key <= '9') || key == '*' || key == '#';
}

// The connection set-up record's fields: offset, size and state name.
struct CnxField {
    size_t offset;
    size_t size;
    const char* name;
};
// The fields lie end to end after the two flag bytes: 14 + 31 = 45, 45 + 73 = 118, 118 + 32 = 150,
// and 150 + 34 = 184, which is kCnxSetupSize. Changing one size moves all that follow.
const CnxField kCnxTexts[] = {
    {14, 31, "name"}, {45, 73, "user"}, {118, 32, "password"}, {150, 34, "dialString"}};

// The order here is the order of the words in the record, from offset 4 on. Both the get and the
// set handler index this table, so reordering it changes the layout on the wire.
const char* const kNetConf[] = {"zj.net.fallbackInterval", "zj.net.inactivityInterval",
                                "zj.net.recoveryAction", "zj.net.operatingMode",
                                "zj.net.barredServices"};

}  // namespace

uint32_t Originate(CallContext& c, const FunctionRow&)
{
    // The text to dial is the second argument; the first is not used.
    return c.device.Calls().Originate(c.Bytes(1));
}

uint32_t Answer(CallContext& c, const FunctionRow&)
{
    return c.device.Calls().Answer();
}

uint32_t Flash(CallContext& c, const FunctionRow&)
{
    return c.device.Calls().Flash(c.Bytes(1));
}

uint32_t Disconnect(CallContext& c, const FunctionRow&)
{
    return c.device.Calls().Disconnect();
}

uint32_t DtmfBurst(CallContext& c, const FunctionRow&)
{
    const std::string& digits = c.Bytes(0);
    // Takes 1 to 31 keys. The whole text is checked before the call state, so a bad key gives
    // VYX_RC_BAD_ARGUMENT even when no voice call is up.
    if (digits.empty() || digits.size() > 31)
        return VYX_RC_BAD_ARGUMENT;
    for (char d : digits)
        if (!IsKey(d))
            return VYX_RC_BAD_ARGUMENT;
    return c.device.Calls().IsVoiceUp() ? VYX_RC_OK : VYX_RC_FAILED;
}

uint32_t KeyPressed(CallContext& c, const FunctionRow&)
{
    // Unlike DtmfKey, this needs no voice call: any of the twelve keys is accepted.
    return IsKey((char)c.Num(0)) ? VYX_RC_OK : VYX_RC_BAD_ARGUMENT;
}

// Burst digits and continuous tones go into a voice call only.
uint32_t DtmfKey(CallContext& c, const FunctionRow&)
{
    if (!IsKey((char)c.Num(0)))
        return VYX_RC_BAD_ARGUMENT;
    return c.device.Calls().IsVoiceUp() ? VYX_RC_OK : VYX_RC_FAILED;
}

uint32_t GetCallDuration(CallContext& c, const FunctionRow&)
{
    c.Out(c.device.Calls().DurationSeconds());
    return VYX_RC_OK;
}

uint32_t GetCallConnectionState(CallContext& c, const FunctionRow&)
{
    c.Out(c.device.Calls().StateBits());
    return VYX_RC_OK;
}

uint32_t GetByteCounter(CallContext& c, const FunctionRow&)
{
    // ByteCounts fills both values; the sent count goes out first, and that order is what the
    // caller sees.
    uint32_t sent, received;
    c.device.Calls().ByteCounts(&sent, &received);
    c.Out(sent);
    c.Out(received);
    return VYX_RC_OK;
}

uint32_t ZjConnect(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kConnectSize))
        return VYX_RC_BAD_ARGUMENT;
    // Modes 0 and 2 are the ordinary ones; any other is the vehicle modem's own.
    uint32_t mode = SwitchModeOf(c);
    // The word at offset 4 is passed on as it came. A LAN session's mode is 4, so the second
    // argument is true for it.
    return c.device.Calls().ZjConnect(RecordWord(c.Bytes(0), 4), mode != 0 && mode != 2);
}

uint32_t ZjDisconnect(CallContext& c, const FunctionRow&)
{
    return c.device.Calls().ZjDisconnect();
}

// The radio link goes down at once; the modem says so a moment later.
uint32_t ZjRadioDisconnect(CallContext& c, const FunctionRow&)
{
    const uint32_t kVersion = 1, kDisconnected = 0;
    CDevice& device = c.device;
    // The delay comes from the state when the call is made. The callback captures the device and
    // not the call context, because the context belongs to this call and may be gone when the
    // callback runs.
    device.After(c.State().Num("timing.zjConnectMs"), [&device] {
        device.Emit(CNotifyRecord(VYX_NOTIFY_ZjRadioDisconnect).Word(8, kVersion).Word(12, kDisconnected));
    });
    return VYX_RC_OK;
}

uint32_t GetZjActiveSetup(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kActiveSetupSize))
        return VYX_RC_BAD_ARGUMENT;
    // A nonzero profile from the call object wins over the stored setting; 0 means there is none,
    // and "zj.activeSetup" is reported instead.
    uint32_t profile = c.device.Calls().OwnProfile();
    std::string record = NewRecord(kActiveSetupSize);
    vyxwire::PutLE32(At(record, 4), profile ? profile : c.State().Num("zj.activeSetup"));
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t GetZjVestaCnxSetup(CallContext& c, const FunctionRow&)
{
    const std::string& asked = c.Bytes(0);
    // The size test has to come first: RecordWord does not check bounds, and || stops before it
    // reads a short record. The word at offset 8 picks one of setups 1 to 4.
    if (!IsRecord(asked, kCnxSetupSize) || RecordWord(asked, 8) < 1 || RecordWord(asked, 8) > 4)
        return VYX_RC_BAD_ARGUMENT;
    uint32_t setup = RecordWord(asked, 8);
    // Setup 3 reads its values under "zj.cnx3.", for example "zj.cnx3.dialString".
    std::string p = "zj.cnx" + std::to_string(setup) + ".";
    CModemState& state = c.State();
    std::string record = NewRecord(kCnxSetupSize);
    vyxwire::PutLE32(At(record, 4), state.Num(p + "unused"));
    vyxwire::PutLE32(At(record, 8), setup);
    record[12] = (char)state.Num(p + "flag");
    record[13] = (char)state.Num(p + "packetData");
    for (const CnxField& f : kCnxTexts)
        PutFieldText(record, f.offset, f.size, state.Text(p + f.name));
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t SetZjVestaCnxSetup(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kCnxSetupSize) || RecordWord(record, 8) < 1 || RecordWord(record, 8) > 4)
        return VYX_RC_BAD_ARGUMENT;
    std::string p = "zj.cnx" + std::to_string(RecordWord(record, 8)) + ".";
    CModemState& state = c.State();
    // The whole record is kept as received, next to the separate fields taken from it below.
    state.SetText(p + "written", record);
    state.SetNum(p + "unused", RecordWord(record, 4));
    // The cast to uint8_t stops a byte above 127 from being sign-extended: 0xFF is stored as 255,
    // not 0xFFFFFFFF.
    state.SetNum(p + "flag", (uint8_t)record[12]);
    state.SetNum(p + "packetData", (uint8_t)record[13]);
    // What fits each field with its zero is kept.
    for (const CnxField& f : kCnxTexts)
        state.SetText(p + f.name, FieldText(record, f.offset, f.size - 1));
    return VYX_RC_OK;
}

uint32_t GetZjNetworkConf(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kNetConfSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string record = NewRecord(kNetConfSize);
    // Five words at offsets 4, 8, 12, 16 and 20 fill the 24-byte record exactly.
    for (size_t i = 0; i < 5; ++i)
        vyxwire::PutLE32(At(record, 4 + 4 * i), c.State().Num(kNetConf[i]));
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t SetZjNetworkConf(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kNetConfSize))
        return VYX_RC_BAD_ARGUMENT;
    for (size_t i = 0; i < 5; ++i)
        c.State().SetNum(kNetConf[i], RecordWord(record, 4 + 4 * i));
    return VYX_RC_OK;
}

uint32_t GetZjStartupCfg(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kStartupSize))
        return VYX_RC_BAD_ARGUMENT;
    CModemState& state = c.State();
    std::string record = NewRecord(kStartupSize);
    vyxwire::PutLE32(At(record, 4), state.Num("zj.startup.remotePort"));
    vyxwire::PutLE32(At(record, 8), state.Num("zj.startup.localPort"));
    vyxwire::PutLE32(At(record, 12), state.Num("zj.startup.addressLength"));
    std::string reserved = state.Text("zj.startup.reserved");
    // The text must be exactly 12 bytes before it replaces 12 bytes, or the record would change
    // length and the address at offset 28 would move.
    reserved.resize(12, '\0');
    record.replace(16, 12, reserved);
    unsigned parts[4] = {0, 0, 0, 0};
    // Parsing stops at the first part that does not match, and the parts not reached stay 0, so an
    // empty text gives 0.0.0.0.
    sscanf(state.Text("zj.startup.remoteIp").c_str(), "%3u.%3u.%3u.%3u", &parts[0], &parts[1],
           &parts[2], &parts[3]);
    for (int i = 0; i < 4; ++i)
        record[28 + i] = (char)(uint8_t)parts[i];
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t SetZjStartupCfg(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kStartupSize))
        return VYX_RC_BAD_ARGUMENT;
    CModemState& state = c.State();
    state.SetNum("zj.startup.remotePort", RecordWord(record, 4));
    state.SetNum("zj.startup.localPort", RecordWord(record, 8));
    state.SetNum("zj.startup.addressLength", RecordWord(record, 12));
    // Kept as raw bytes, zeros included, so a later read returns the same 12 bytes.
    state.SetText("zj.startup.reserved", record.substr(16, 12));
    const uint8_t* ip = reinterpret_cast<const uint8_t*>(record.data()) + 28;
    state.SetText("zj.startup.remoteIp", std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." +
                                             std::to_string(ip[2]) + "." + std::to_string(ip[3]));
    return VYX_RC_OK;
}

// Recorded only: the modem's log lines are not sent anywhere.
uint32_t EnableRemoteLogging(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kRemoteLogSize))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText("log.remoteIp", FieldText(record, 4, 15));
    c.State().SetNum("log.remotePort", RecordWord(record, 20));
    // Any nonzero byte counts as on and is stored as 1.
    c.State().SetNum("log.remoteOn", (uint8_t)record[24] ? 1 : 0);
    return VYX_RC_OK;
}

uint32_t SetMIPSessionPassword(CallContext& c, const FunctionRow&)
{
    // Profiles run from 0 to 5. An empty password removes the profile's entry instead of storing
    // an empty one. The passwords are held by the device itself, not in the modem state.
    if (c.Num(0) >= kMipProfiles)
        return VYX_RC_BAD_ARGUMENT;
    if (c.Bytes(1).empty())
        c.device.SessionPasswords().erase(c.Num(0));
    else
        c.device.SessionPasswords()[c.Num(0)] = c.Bytes(1);
    return VYX_RC_OK;
}

}  // namespace zjmodem
