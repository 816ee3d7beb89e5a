// The vehicle modem's service functions: its firmware download, files of its
// file system, the debug interpreter, loopback, the lifetime byte counters
// and the GPS receiver. Answers that the real modem sends later arrive here
// as notifications from the scheduler.
#include <algorithm>
#include <memory>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

const size_t kFwHeaderSize = 400;
const size_t kFwVersionAt = 284;
const size_t kFwBuildDateAt = 368;
const uint32_t kFwBlock = 1400;
const size_t kGpsTextSize = 136;
const size_t kGpsTextMax = 131;
const size_t kLoopBack2Max = 1996;
const size_t kLoopBackMax = 2100;

// A NUL-ended text of the header, or what is there up to its end.
std::string HeaderText(const std::string& header, size_t at)
{
    if (header.size() <= at)
        return std::string();
    size_t end = header.find('\0', at);
    return header.substr(at, (end == std::string::npos ? header.size() : end) - at);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            bar = text.size();
        if (bar > start)
            lines.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return lines;
}

void EmitDebugText(CDevice& device, const std::string& line)
{
    device.Emit(CNotifyRecord(VYX_NOTIFY_DeviceDebugText).Text(8, line));
}

void EmitGpsText(CDevice& device, const std::string& line)
{
    device.Emit(CNotifyRecord(56, 4 + kGpsTextSize).Word(4, (uint32_t)kGpsTextSize).Text(8, line, kGpsTextMax));
}

// The answer of a loopback: the packet, or a changed or empty one when a
// test asked for it.
std::string LoopAnswer(CModemState& state, const std::string& packet)
{
    if (state.Num("loopback.drop")) {
        state.SetNum("loopback.drop", state.Num("loopback.drop") - 1);
        return std::string();
    }
    std::string answer = packet;
    if (state.Num("loopback.change") && !answer.empty()) {
        state.SetNum("loopback.change", state.Num("loopback.change") - 1);
        answer[0] = answer[0] == 'X' ? 'Y' : 'X';
    }
    return answer;
}

}  // namespace

// Returns at once; the download's steps follow as notification 52, one 7
// per block of the image. The new firmware's texts come from the image's
// header once it is flashed.
uint32_t ZjFwDownload(CallContext& c, const FunctionRow&)
{
    const std::string header = c.Bytes(0).substr(0, kFwHeaderSize);
    const uint32_t size = c.Num(1);
    std::vector<uint32_t> codes{0};
    if (header.size() < kFwHeaderSize) {
        codes.push_back(1);
    } else {
        codes.insert(codes.end(), {2, 4});
        for (uint32_t sent = 0; sent < size; sent += kFwBlock)
            codes.push_back(7);
        codes.insert(codes.end(), {9, 11, 13, 15, 17});
    }
    // A failing code follows the first report of the step it fails (8, a
    // failed block, follows the first 7) and ends the download.
    uint32_t fail = c.State().Num("zj.fwdl.failCode");
    if (fail) {
        auto at = std::find(codes.begin(), codes.end(), fail - 1);
        if (at != codes.end()) {
            codes.erase(at + 1, codes.end());
            codes.push_back(fail);
        }
    }
    uint32_t step = c.State().Num("timing.fwdlStepMs");
    CDevice* device = &c.device;
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t code = codes[i];
        bool last = i + 1 == codes.size();
        device->After((uint32_t)(i + 1) * step, [device, code, last, header] {
            if (last && code == 17) {
                device->State().SetText("zj.fwVersion", HeaderText(header, kFwVersionAt));
                device->State().SetText("zj.fwBuildDate", HeaderText(header, kFwBuildDateAt));
            }
            device->Emit(CNotifyRecord(VYX_NOTIFY_FwUpdateInfo).Word(8, code));
        });
    }
    return VYX_RC_OK;
}

uint32_t SetEFile(CallContext& c, const FunctionRow&)
{
    const std::string& name = c.Bytes(0);
    const std::string& data = c.Bytes(1);
    std::string key = "file." + name;
    if (!CModemState::Field(key) || c.Num(2) != data.size())
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText(key, data);
    c.device.Emit(CNotifyRecord(VYX_NOTIFY_FlashBurn));
    return VYX_RC_OK;
}

// The interpreter echoes the command, then answers its lines.
uint32_t AsyncDebugCommand(CallContext& c, const FunctionRow&)
{
    std::vector<std::string> lines{c.Bytes(0)};
    for (const std::string& line : Lines(c.State().Text("debug.reply")))
        lines.push_back(line);
    CDevice* device = &c.device;
    device->After(1, [device, lines] {
        for (const std::string& line : lines)
            EmitDebugText(*device, line);
    });
    return VYX_RC_OK;
}

// The answer, its length without the end, and who answered: 2 the vehicle
// modem, else the radio modem's flag.
uint32_t LoopBack2(CallContext& c, const FunctionRow&)
{
    std::string packet = c.Bytes(0).substr(0, std::min<size_t>(c.Num(1), kLoopBack2Max - 1));
    std::string answer = LoopAnswer(c.State(), packet);
    c.Out(answer + '\0');
    c.Out((uint32_t)answer.size());
    c.Out(c.Num(2) ? 2u : c.State().Num("loopback.flag"));
    return VYX_RC_OK;
}

// The answer with its end; the length counts the end.
uint32_t LoopBack(CallContext& c, const FunctionRow&)
{
    std::string packet = c.Bytes(0).substr(0, kLoopBackMax - 1);
    std::string answer = LoopAnswer(c.State(), packet);
    if (!answer.empty())
        answer += '\0';
    c.Out(answer);
    c.Out((uint32_t)answer.size());
    c.Out(c.State().Num("loopback.flag"));
    return VYX_RC_OK;
}

uint32_t ResetCumulativeByteCounter(CallContext& c, const FunctionRow&)
{
    c.State().SetNum("counter.lifeTx", 0);
    c.State().SetNum("counter.lifeRx", 0);
    return VYX_RC_OK;
}

// The receiver echoes the command line, then answers its lines.
uint32_t SetGpsCommand(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kGpsTextSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string command = record.substr(4, kGpsTextMax + 1);
    command = command.substr(0, command.find('\0'));
    std::vector<std::string> lines{command};
    for (const std::string& line : Lines(c.State().Text("gps.reply")))
        lines.push_back(line);
    CDevice* device = &c.device;
    device->After(1, [device, lines] {
        for (const std::string& line : lines)
            EmitGpsText(*device, line);
    });
    return VYX_RC_OK;
}

uint32_t SetGpsReset(CallContext& c, const FunctionRow&)
{
    c.State().SetNum("gps.resets", c.State().Num("gps.resets") + 1);
    return VYX_RC_OK;
}

}  // namespace zjmodem
