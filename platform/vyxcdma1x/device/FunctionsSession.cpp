// Session, notification enabling, modem state, emergency numbers, locks and
// files: the calls a session opening and the main timer make.
#include <ctime>
#include <string>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

const size_t kOpenBlockSize = 48;
// The script tool's library opens with kind 10 and a block with a baud rate
// inserted before the connection type.
const uint32_t kLyraOpenKind = 10;
const size_t kLyraOpenBlockSize = 52;
const size_t kZjGroupSize = 496;
const uint32_t kZjGroupCapacity = 122;
const size_t kFileInfoSize = 16;

std::string CurrentNam(CModemState& state)
{
    return state.Num("pst.currentNam") == 1 ? "nam1." : "nam0.";
}

}  // namespace

uint32_t ApiOpenEx(CallContext& c, const FunctionRow&)
{
    bool lyra = c.Num(0) == kLyraOpenKind && IsRecord(c.Bytes(1), kLyraOpenBlockSize);
    if (!lyra && (c.Num(0) != VYX_OPEN_KIND || !IsRecord(c.Bytes(1), kOpenBlockSize)))
        return VYX_RC_BAD_ARGUMENT;
    if (!c.session.open) {
        c.session = Session();
        c.session.open = true;
    }
    // Only the connection type matters here: a LAN link reports switch mode 4.
    c.session.cnxType = RecordWord(c.Bytes(1), lyra ? 48 : 44);
    return VYX_RC_OK;
}

uint32_t AtCmd(CallContext& c, const FunctionRow&)
{
    // The command is read up to its zero, whatever length was passed.
    std::string command = c.Bytes(0).substr(0, c.Bytes(0).find('\0'));
    AtAnswer answer = c.device.At().Answer(command);
    if (answer.silent)
        return kNoAnswer;
    c.Out(answer.Whole());
    return VYX_RC_OK;
}

uint32_t ApiClose(CallContext& c, const FunctionRow&)
{
    c.session = Session();
    return VYX_RC_OK;
}

uint32_t RegisterCallback(CallContext& c, const FunctionRow&)
{
    c.session.callback = true;
    return VYX_RC_OK;
}

uint32_t NotifyOn(CallContext& c, const FunctionRow&)
{
    c.session.enabled.insert(c.Num(0));
    return VYX_RC_OK;
}

// Per session, like the enabled kinds: another client's debug window does
// not change what this one gets.
uint32_t SetDebugMsgLevel(CallContext& c, const FunctionRow&)
{
    c.session.debugLevel = c.Num(0);
    return VYX_RC_OK;
}

uint32_t SetDebugStatus(CallContext& c, const FunctionRow&)
{
    c.session.debugOn = c.Num(0) != 0;
    return VYX_RC_OK;
}

uint32_t NotifyOff(CallContext& c, const FunctionRow&)
{
    c.session.enabled.erase(c.Num(0));
    return VYX_RC_OK;
}

uint32_t EnableZjNotif(CallContext& c, const FunctionRow&)
{
    const std::string& group = c.Bytes(0);
    if (!IsRecord(group, kZjGroupSize) || RecordWord(group, 4) > kZjGroupCapacity)
        return VYX_RC_BAD_ARGUMENT;
    for (uint32_t i = 0; i < RecordWord(group, 4); ++i) {
        uint32_t id = RecordWord(group, 8 + 4 * i);
        // Ids the modem does not know are ignored, not refused.
        if (id >= VYX_NOTIFY_ZjPosition && id <= VYX_NOTIFY_ZjGroupLast)
            c.session.zjEnabled.insert(id);
    }
    return VYX_RC_OK;
}

uint32_t StopAllZjNotif(CallContext& c, const FunctionRow&)
{
    c.session.zjEnabled.clear();
    return VYX_RC_OK;
}

uint32_t IsModemReady(CallContext& c, const FunctionRow&)
{
    return c.device.IsResetting() ? VYX_RC_NOT_READY : VYX_RC_OK;
}

uint32_t ResetModem(CallContext& c, const FunctionRow&)
{
    c.device.StartReset();
    return VYX_RC_OK;
}

uint32_t SwitchModeOf(CallContext& c)
{
    const uint32_t kLan = 2, kLanMode = 4;
    return c.session.cnxType == kLan ? kLanMode : c.State().Num("zj.switchMode");
}

uint32_t GetSwitchMode(CallContext& c, const FunctionRow&)
{
    c.Out(SwitchModeOf(c));
    return VYX_RC_OK;
}

uint32_t SwitchMode(CallContext& c, const FunctionRow&)
{
    c.State().SetNum("zj.switchMode", c.Num(0));
    if (c.Num(0) != 0)
        c.device.NotReadyFor(c.State().Num("timing.resetMs"));
    return VYX_RC_OK;
}

uint32_t SetE911Mode(CallContext& c, const FunctionRow&)
{
    uint32_t on = c.Num(0) ? 1 : 0;
    if (c.State().Num("e911.mode") != on) {
        c.State().SetNum("e911.mode", on);
        c.device.Emit(CNotifyRecord(VYX_NOTIFY_E911Mode).Word(8, on));
    }
    return VYX_RC_OK;
}

// Activated: the current NAM holds a committed MDN and MIN.
uint32_t GetActivationStatus(CallContext& c, const FunctionRow&)
{
    std::string nam = CurrentNam(c.State());
    bool imsi = c.State().Num(nam + "imsiS1") != 0 || c.State().Num(nam + "imsiS2") != 0;
    bool activated = !c.State().Text(nam + "mdn").empty() && imsi &&
                     !c.State().Text(nam + "activationDate").empty();
    c.Out(activated ? 1 : 0);
    return VYX_RC_OK;
}

// Network time as local time: the host's, or the one a test fixed.
uint32_t GetSystemTime(CallContext& c, const FunctionRow&)
{
    struct tm local = {};
    const std::string& fixed = c.State().Text("time.fixed");
    if (fixed.empty()) {
        time_t now = time(nullptr);
        localtime_r(&now, &local);
    } else if (!strptime(fixed.c_str(), "%Y-%m-%d %H:%M:%S", &local)) {
        return VYX_RC_FAILED;
    } else {
        mktime(&local);  // fills in the day of the week
    }
    for (int v : {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday, local.tm_hour,
                  local.tm_min, local.tm_sec})
        c.Out((uint32_t)v);
    return VYX_RC_OK;
}

// The program's liveness probe when heartbeats stop: a lost modem is silent.
uint32_t GetChannelNumber(CallContext& c, const FunctionRow&)
{
    if (c.device.IsLost())
        return kNoAnswer;
    c.Out(c.State().Num("radio.channel"));
    return VYX_RC_OK;
}

// The service programming code compared as a number, as the program sends it.
uint32_t PstMSLUnlock(CallContext& c, const FunctionRow&)
{
    CModemState& state = c.State();
    uint32_t code = 0;
    if (ParseNumber(state.Text("pst.spc"), &code) && code == c.Num(0)) {
        c.device.OpenProgramming();
        c.device.SetSpcFailures(0);
        return VYX_RC_OK;
    }
    uint32_t failures = c.device.SpcFailures() + 1;
    c.device.SetSpcFailures(failures);
    if (failures >= state.Num("pst.spcMaxFailures")) {
        c.device.SetSpcFailures(0);
        bool freezes = state.Num("pst.spcFreezes") != 0;
        c.device.Emit(CNotifyRecord(VYX_NOTIFY_ExcSPCFail).Word(8, freezes ? 1 : 0));
        // 0 tells the program that the modem resets, so it does.
        if (!freezes)
            c.device.StartReset();
    }
    return VYX_RC_FAILED;
}

// The activation code is the one-time subsidy lock code. A wrong one uses
// up a failure; with none left every code is refused, which is why the
// program warns of a modem that can no longer be programmed.
uint32_t PstUnlock(CallContext& c, const FunctionRow&)
{
    CModemState& state = c.State();
    uint32_t failuresLeft = state.Num("pst.otkslMaxFailures");
    if (failuresLeft == 0)
        return VYX_RC_FAILED;
    uint32_t code = 0;
    if (ParseNumber(state.Text("pst.otksl"), &code) && code == c.Num(0)) {
        c.device.OpenProgramming();
        uint32_t uses = state.Num("pst.otkslCounter");
        if (uses > 0)
            state.SetNum("pst.otkslCounter", uses - 1);
        return VYX_RC_OK;
    }
    state.SetNum("pst.otkslMaxFailures", failuresLeft - 1);
    return VYX_RC_FAILED;
}

// Emergency sets: 0 is the carrier's (entries 0-4), 1 the user's (5-7).
uint32_t GetE911Info(CallContext& c, const FunctionRow&)
{
    uint32_t set = c.Num(0);
    if (set > 1)
        return VYX_RC_BAD_ARGUMENT;
    uint32_t first = set == 0 ? 0 : 5, slots = set == 0 ? 5 : 3, mask = 0;
    for (uint32_t k = 0; k < slots; ++k)
        if (!c.State().Text("pb" + std::to_string(first + k) + ".number").empty())
            mask |= 1u << k;
    c.Out(first);
    c.Out(0);
    c.Out(mask);
    return VYX_RC_OK;
}

uint32_t PstGetDialPhonebook(CallContext& c, const FunctionRow&)
{
    uint32_t index = c.Num(0);
    if (index >= 8)
        return VYX_RC_BAD_ARGUMENT;
    std::string entry = "pb" + std::to_string(index) + ".";
    c.Out(0);
    c.Out(0);
    c.Out(c.State().Text(entry + "number"));
    c.Out(c.State().Text(entry + "name"));
    return VYX_RC_OK;
}

// The request code locks; the user's code unlocks; a wrong code changes nothing.
uint32_t LockModem(CallContext& c, const FunctionRow&)
{
    CModemState& state = c.State();
    const std::string& code = c.Bytes(0);
    if (code == state.Text("lock.requestCode"))
        state.SetNum("lock.status", 1);
    else if (code == state.Text("lock.code"))
        state.SetNum("lock.status", 0);
    c.Out(state.Num("lock.status"));
    return VYX_RC_OK;
}

uint32_t GetEFileInfo(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(1), kFileInfoSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string key = "file." + c.Bytes(0);
    std::string info(kFileInfoSize, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(&info[0]);
    vyxwire::PutLE32(p, (uint32_t)kFileInfoSize);
    // A missing file is an answer, not a failure: status 0.
    if (CModemState::Field(key) && c.State().Has(key)) {
        vyxwire::PutLE16(p + 4, 1);
        vyxwire::PutLE32(p + 8, (uint32_t)c.State().Text(key).size());
    }
    c.Out(info);
    return VYX_RC_OK;
}

uint32_t GetEFile(CallContext& c, const FunctionRow&)
{
    std::string key = "file." + c.Bytes(0);
    if (!CModemState::Field(key) || !c.State().Has(key))
        return VYX_RC_FAILED;
    c.Out(c.State().Text(key));
    return VYX_RC_OK;
}

}  // namespace zjmodem
