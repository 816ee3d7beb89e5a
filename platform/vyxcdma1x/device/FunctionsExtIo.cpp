// The vehicle modem's four digital lines and four analog inputs: their
// configurations as the library reads and writes them, and the status
// notifications a changed line or input sends. Lines 3 and 4 are wired as
// inputs only, so the modem refuses to make them outputs.
#include <algorithm>
#include <string>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

const size_t kDigitalSize = 84;
const size_t kAnalogSize = 68;
const size_t kTextSize = 21;
const uint32_t kLines = 4;
const uint32_t kTypeInput = 0;
const uint32_t kTypeOutput = 1;
const uint32_t kTypeUnused = 255;
const uint32_t kLastAlarm = 3;
const uint32_t kScaleMax = 65535;
const uint32_t kLastOutputLine = 2;

struct TextField {
    size_t offset;
    const char* name;
};
const TextField kDigitalTexts[] = {{12, "label"}, {33, "low"}, {54, "high"}};
const TextField kAnalogTexts[] = {{8, "label"}, {29, "unit"}};

std::string Key(const char* kind, uint32_t number, const char* field)
{
    return std::string("io.") + kind + std::to_string(number) + "." + field;
}

uint8_t* At(std::string& bytes, size_t offset)
{
    return reinterpret_cast<uint8_t*>(&bytes[offset]);
}

// A text field of a record: up to its first zero, never past its size.
std::string FieldText(const std::string& bytes, size_t offset)
{
    std::string field = bytes.substr(offset, kTextSize);
    return field.substr(0, field.find('\0'));
}

void PutFieldText(std::string& bytes, size_t offset, const std::string& text)
{
    text.copy(&bytes[offset], std::min(text.size(), kTextSize - 1));
}

std::string NewRecord(size_t size, uint32_t number)
{
    std::string record(size, '\0');
    vyxwire::PutLE32(At(record, 0), (uint32_t)size);
    vyxwire::PutLE32(At(record, 4), number);
    return record;
}

// The record's line or input number when the record is whole and the
// number names one; 0 otherwise.
uint32_t NumberOf(const std::string& record, size_t size)
{
    if (!IsRecord(record, size))
        return 0;
    uint32_t number = RecordWord(record, 4);
    return number >= 1 && number <= kLines ? number : 0;
}

}  // namespace

void EmitDigitalStatus(CDevice& device)
{
    // The states are the bytes at record offsets 9 to 12.
    const CModemState& state = device.State();
    uint32_t word8 = 0;
    for (uint32_t line = 1; line <= 3; ++line)
        word8 |= (state.Num(Key("d", line, "state")) & 0xFF) << (8 * line);
    uint32_t word12 = state.Num(Key("d", 4, "state")) & 0xFF;
    device.Emit(CNotifyRecord(VYX_NOTIFY_ZjDigitalStatus, 16).Word(8, word8).Word(12, word12));
}

void EmitAnalogStatus(CDevice& device)
{
    // Index 0 is no input: its raw and current values stay 0.
    const CModemState& state = device.State();
    CNotifyRecord record(VYX_NOTIFY_ZjAnalogStatus, 48);
    for (uint32_t input = 1; input <= kLines; ++input) {
        record.Word(8 + 4 * input, state.Num(Key("a", input, "raw")));
        record.Word(28 + 4 * input, state.Num(Key("a", input, "value")));
    }
    device.Emit(record);
}

uint32_t GetExtDigitalConfig(CallContext& c, const FunctionRow&)
{
    uint32_t line = NumberOf(c.Bytes(0), kDigitalSize);
    if (!line)
        return VYX_RC_BAD_ARGUMENT;
    const CModemState& state = c.State();
    std::string record = NewRecord(kDigitalSize, line);
    vyxwire::PutLE32(At(record, 8), state.Num(Key("d", line, "type")));
    for (const TextField& field : kDigitalTexts)
        PutFieldText(record, field.offset, state.Text(Key("d", line, field.name)));
    vyxwire::PutLE32(At(record, 76), state.Num(Key("d", line, "alarm")));
    record[80] = (char)(state.Num(Key("d", line, "state")) & 0xFF);
    c.Out(record);
    return VYX_RC_OK;
}

// An output takes the state written and reports it; an input keeps the
// state its wire has.
uint32_t SetExtDigitalConfig(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    uint32_t line = NumberOf(record, kDigitalSize);
    if (!line)
        return VYX_RC_BAD_ARGUMENT;
    uint32_t type = RecordWord(record, 8);
    uint32_t alarm = RecordWord(record, 76);
    if ((type != kTypeInput && type != kTypeOutput && type != kTypeUnused) || alarm > kLastAlarm ||
        (type == kTypeOutput && line > kLastOutputLine))
        return VYX_RC_BAD_ARGUMENT;
    CModemState& state = c.State();
    state.SetNum(Key("d", line, "type"), type);
    for (const TextField& field : kDigitalTexts)
        state.SetText(Key("d", line, field.name), FieldText(record, field.offset));
    state.SetNum(Key("d", line, "alarm"), alarm);
    if (type == kTypeOutput) {
        state.SetNum(Key("d", line, "state"), record[80] ? 1 : 0);
        EmitDigitalStatus(c.device);
    }
    return VYX_RC_OK;
}

uint32_t GetExtAnalogConfig(CallContext& c, const FunctionRow&)
{
    uint32_t input = NumberOf(c.Bytes(0), kAnalogSize);
    if (!input)
        return VYX_RC_BAD_ARGUMENT;
    const CModemState& state = c.State();
    std::string record = NewRecord(kAnalogSize, input);
    for (const TextField& field : kAnalogTexts)
        PutFieldText(record, field.offset, state.Text(Key("a", input, field.name)));
    vyxwire::PutLE32(At(record, 52), state.Num(Key("a", input, "raw")));
    vyxwire::PutLE32(At(record, 56), state.Num(Key("a", input, "zero")));
    vyxwire::PutLE32(At(record, 60), state.Num(Key("a", input, "full")));
    vyxwire::PutLE32(At(record, 64), state.Num(Key("a", input, "value")));
    c.Out(record);
    return VYX_RC_OK;
}

// The raw and current values are measured, not configured: they stay.
uint32_t SetExtAnalogConfig(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    uint32_t input = NumberOf(record, kAnalogSize);
    if (!input)
        return VYX_RC_BAD_ARGUMENT;
    uint32_t zero = RecordWord(record, 56);
    uint32_t full = RecordWord(record, 60);
    if (zero > kScaleMax || full > kScaleMax)
        return VYX_RC_BAD_ARGUMENT;
    CModemState& state = c.State();
    for (const TextField& field : kAnalogTexts)
        state.SetText(Key("a", input, field.name), FieldText(record, field.offset));
    state.SetNum(Key("a", input, "zero"), zero);
    state.SetNum(Key("a", input, "full"), full);
    return VYX_RC_OK;
}

}  // namespace zjmodem
