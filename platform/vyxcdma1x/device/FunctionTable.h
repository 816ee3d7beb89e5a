// The library functions the modem answers, one row each: the name, the kinds
// of arguments the library sends ('n' a number, 'b' bytes: a text or a
// record), the handler and the state values it works on. Most rows share a
// few handlers (read a number, store a text); new functions are new rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WireMessage.h"

namespace zjmodem {

class CDevice;
class CModemState;
struct Session;
struct FunctionRow;

// What a handler sees of one call. Outputs are sent only on success.
struct CallContext {
    CDevice& device;
    Session& session;
    const std::vector<vyxwire::WireValue>& args;
    std::vector<vyxwire::WireValue> outputs;

    uint32_t Num(size_t i) const { return args[i].number; }
    const std::string& Bytes(size_t i) const { return args[i].bytes; }
    void Out(uint32_t v) { outputs.push_back(vyxwire::WireValue::Number(v)); }
    void Out(std::string bytes) { outputs.push_back(vyxwire::WireValue::Data(std::move(bytes))); }
    CModemState& State();
};

using FunctionHandler = uint32_t (*)(CallContext& c, const FunctionRow& row);

// A handler's result meaning: the modem does not answer this call at all.
constexpr uint32_t kNoAnswer = 0xFFFFFFFFu;

struct FunctionRow {
    const char* name;
    const char* args;
    FunctionHandler handler;
    const char* key = nullptr;
    const char* key2 = nullptr;
    bool withoutSession = false;  // open and close work without a session
};

const FunctionRow* FindFunction(const std::string& name);
const std::vector<FunctionRow>& Functions();

// Shared handlers (FunctionsCommon.cpp).
uint32_t GetNum(CallContext& c, const FunctionRow& row);
uint32_t GetNum2(CallContext& c, const FunctionRow& row);
uint32_t SetNum(CallContext& c, const FunctionRow& row);
uint32_t GetText(CallContext& c, const FunctionRow& row);
uint32_t SetText(CallContext& c, const FunctionRow& row);
uint32_t GetCurrentNamText(CallContext& c, const FunctionRow& row);
uint32_t GetZjText(CallContext& c, const FunctionRow& row);
uint32_t SetZjText(CallContext& c, const FunctionRow& row);
// The size word, then one 32-bit value.
uint32_t GetZjWord(CallContext& c, const FunctionRow& row);
uint32_t Accept(CallContext& c, const FunctionRow& row);

// Session, notifications and modem state (FunctionsSession.cpp).
uint32_t ApiOpenEx(CallContext& c, const FunctionRow& row);
uint32_t ApiClose(CallContext& c, const FunctionRow& row);
uint32_t RegisterCallback(CallContext& c, const FunctionRow& row);
uint32_t NotifyOn(CallContext& c, const FunctionRow& row);
uint32_t NotifyOff(CallContext& c, const FunctionRow& row);
uint32_t EnableZjNotif(CallContext& c, const FunctionRow& row);
uint32_t StopAllZjNotif(CallContext& c, const FunctionRow& row);
uint32_t IsModemReady(CallContext& c, const FunctionRow& row);
uint32_t ResetModem(CallContext& c, const FunctionRow& row);
uint32_t GetSwitchMode(CallContext& c, const FunctionRow& row);
// The switch mode this session sees: a LAN connection reports 4.
uint32_t SwitchModeOf(CallContext& c);
uint32_t SwitchMode(CallContext& c, const FunctionRow& row);
uint32_t SetE911Mode(CallContext& c, const FunctionRow& row);
uint32_t GetActivationStatus(CallContext& c, const FunctionRow& row);
uint32_t GetSystemTime(CallContext& c, const FunctionRow& row);
uint32_t GetChannelNumber(CallContext& c, const FunctionRow& row);
uint32_t SetDebugMsgLevel(CallContext& c, const FunctionRow& row);

// Statistics (FunctionsStats.cpp).
uint32_t GetCounters(CallContext& c, const FunctionRow& row);
uint32_t SetCounters(CallContext& c, const FunctionRow& row);
uint32_t GetTechFinger(CallContext& c, const FunctionRow& row);
uint32_t GetTechActiveSet(CallContext& c, const FunctionRow& row);
uint32_t GetTechErrorStat(CallContext& c, const FunctionRow& row);
uint32_t SetTechErrorStat(CallContext& c, const FunctionRow& row);
uint32_t SetDebugStatus(CallContext& c, const FunctionRow& row);
uint32_t PstMSLUnlock(CallContext& c, const FunctionRow& row);
uint32_t GetE911Info(CallContext& c, const FunctionRow& row);
uint32_t AtCmd(CallContext& c, const FunctionRow& row);
uint32_t PstGetDialPhonebook(CallContext& c, const FunctionRow& row);
uint32_t LockModem(CallContext& c, const FunctionRow& row);
uint32_t GetEFileInfo(CallContext& c, const FunctionRow& row);
uint32_t GetEFile(CallContext& c, const FunctionRow& row);
// The preferred roaming list (FunctionsPrl.cpp).
uint32_t SetPrl(CallContext& c, const FunctionRow& row);

// Values of one NAM, the NAM index first (FunctionsNam.cpp). A row with a
// second key reads or writes a pair.
uint32_t NamGetNum(CallContext& c, const FunctionRow& row);
uint32_t NamSetNum(CallContext& c, const FunctionRow& row);
uint32_t NamGetText(CallContext& c, const FunctionRow& row);
uint32_t NamSetText(CallContext& c, const FunctionRow& row);
uint32_t NamGetDirNum(CallContext& c, const FunctionRow& row);
uint32_t NamGetTable(CallContext& c, const FunctionRow& row);
uint32_t NamSetTable(CallContext& c, const FunctionRow& row);
uint32_t PstLock(CallContext& c, const FunctionRow& row);
// The activation code's write session, and the IMSI_S as ten digits.
uint32_t PstUnlock(CallContext& c, const FunctionRow& row);
uint32_t NamSetImsi(CallContext& c, const FunctionRow& row);
uint32_t NamGetImsi(CallContext& c, const FunctionRow& row);

// Calls, audio and data (FunctionsCalls.cpp).
uint32_t Originate(CallContext& c, const FunctionRow& row);
uint32_t Answer(CallContext& c, const FunctionRow& row);
uint32_t Flash(CallContext& c, const FunctionRow& row);
uint32_t Disconnect(CallContext& c, const FunctionRow& row);
uint32_t DtmfBurst(CallContext& c, const FunctionRow& row);
uint32_t KeyPressed(CallContext& c, const FunctionRow& row);
uint32_t DtmfKey(CallContext& c, const FunctionRow& row);
uint32_t GetCallDuration(CallContext& c, const FunctionRow& row);
uint32_t GetCallConnectionState(CallContext& c, const FunctionRow& row);
uint32_t GetByteCounter(CallContext& c, const FunctionRow& row);
uint32_t ZjConnect(CallContext& c, const FunctionRow& row);
uint32_t ZjDisconnect(CallContext& c, const FunctionRow& row);
uint32_t ZjRadioDisconnect(CallContext& c, const FunctionRow& row);
uint32_t GetZjActiveSetup(CallContext& c, const FunctionRow& row);
uint32_t GetZjVestaCnxSetup(CallContext& c, const FunctionRow& row);
uint32_t SetZjVestaCnxSetup(CallContext& c, const FunctionRow& row);
uint32_t GetZjNetworkConf(CallContext& c, const FunctionRow& row);
uint32_t SetZjNetworkConf(CallContext& c, const FunctionRow& row);
uint32_t GetZjStartupCfg(CallContext& c, const FunctionRow& row);
uint32_t SetZjStartupCfg(CallContext& c, const FunctionRow& row);
uint32_t EnableRemoteLogging(CallContext& c, const FunctionRow& row);
uint32_t SetMIPSessionPassword(CallContext& c, const FunctionRow& row);

// Mobile IP profiles and settings (FunctionsMip.cpp). The general data and
// backup rows name their profile prefix ("mip" or "mipbak") as key.
uint32_t GetDsMipGenUser(CallContext& c, const FunctionRow& row);
uint32_t SetDsMipGenUser(CallContext& c, const FunctionRow& row);
uint32_t GetDsMipSsUserProf(CallContext& c, const FunctionRow& row);
uint32_t SetDsMipSsUserProf(CallContext& c, const FunctionRow& row);
uint32_t GetDsMipSsUserBak(CallContext& c, const FunctionRow& row);
uint32_t GetDsMipEnableProf(CallContext& c, const FunctionRow& row);
uint32_t SetDsMipEnableProf(CallContext& c, const FunctionRow& row);
uint32_t SetDsMipNumProf(CallContext& c, const FunctionRow& row);
uint32_t SetMipProfileNumber(CallContext& c, const FunctionRow& row);
uint32_t SetNumAtMost(CallContext& c, const FunctionRow& row);
uint32_t ResetDmuMnAuth(CallContext& c, const FunctionRow& row);

// Messages (FunctionsSms.cpp).
uint32_t GetSmsStatus(CallContext& c, const FunctionRow& row);
uint32_t RetrieveSms(CallContext& c, const FunctionRow& row);
uint32_t StoreSms(CallContext& c, const FunctionRow& row);
uint32_t SendSms(CallContext& c, const FunctionRow& row);

// Vehicle-modem service (FunctionsZjTools.cpp).
uint32_t ZjFwDownload(CallContext& c, const FunctionRow& row);
uint32_t SetEFile(CallContext& c, const FunctionRow& row);
uint32_t AsyncDebugCommand(CallContext& c, const FunctionRow& row);
uint32_t LoopBack2(CallContext& c, const FunctionRow& row);
uint32_t LoopBack(CallContext& c, const FunctionRow& row);
uint32_t ResetCumulativeByteCounter(CallContext& c, const FunctionRow& row);
uint32_t SetGpsCommand(CallContext& c, const FunctionRow& row);
uint32_t SetGpsReset(CallContext& c, const FunctionRow& row);
// Configuration pages (FunctionsConfig.cpp): a NAM's values that travel
// together (the row's key names them, blank-separated), a modem-wide pair
// written together, and a user-defined emergency number.
uint32_t NamGetNums(CallContext& c, const FunctionRow& row);
uint32_t NamSetNums(CallContext& c, const FunctionRow& row);
uint32_t PstSetDialPhonebook(CallContext& c, const FunctionRow& row);
// The options pages' rows (FunctionsCommon.cpp): a pair written at once,
// three numbers under one key ("key1".."key3"), a value put back to 0, and
// the lock code's change with the status the modem reports.
uint32_t SetNum2(CallContext& c, const FunctionRow& row);
uint32_t GetNum3(CallContext& c, const FunctionRow& row);
uint32_t SetNum3(CallContext& c, const FunctionRow& row);
uint32_t ClearNum(CallContext& c, const FunctionRow& row);
uint32_t ChangeLockPin(CallContext& c, const FunctionRow& row);
// Two texts at once (the warranty date's).
uint32_t GetText2(CallContext& c, const FunctionRow& row);

// The vehicle modem's external I/O (FunctionsExtIo.cpp), and the status
// notifications (54, 55) that the control's events also send.
uint32_t GetExtDigitalConfig(CallContext& c, const FunctionRow& row);
uint32_t SetExtDigitalConfig(CallContext& c, const FunctionRow& row);
uint32_t GetExtAnalogConfig(CallContext& c, const FunctionRow& row);
uint32_t SetExtAnalogConfig(CallContext& c, const FunctionRow& row);
void EmitDigitalStatus(CDevice& device);
void EmitAnalogStatus(CDevice& device);

// A record passed by value or by address: exactly its size long, with that
// size in its first word.
bool IsRecord(const std::string& bytes, size_t size);
// The 32-bit word at an offset of a record already checked to be that long.
uint32_t RecordWord(const std::string& bytes, size_t offset);

}  // namespace zjmodem
