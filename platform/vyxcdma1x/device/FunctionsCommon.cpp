// Handlers shared by many rows: plain reads and writes of state values.
#include <algorithm>
#include <string>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

// Gives the function table its general handlers, which get their state names from the row, so one
// function serves many rows. Arguments are read from the call context, values pass through the
// modem state reached here, and results are appended to the outputs in the order the caller
// receives them. The block handlers also take a size from the row's second key and check the
// caller's block against it. The two record helpers serve the other handler files as well.
CModemState& CallContext::State()
{
    return device.State();
}

// The length is compared first, so the size word is read only from bytes that are there; size must
// be at least 4. A 12-byte record starts with 0C 00 00 00.
bool IsRecord(const std::string& bytes, size_t size)
{
    return bytes.size() == size &&
           vyxwire::GetLE32(reinterpret_cast<const uint8_t*>(bytes.data())) == size;
}

// Does no bounds check: offset + 4 must not exceed a length already confirmed by IsRecord.
uint32_t RecordWord(const std::string& bytes, size_t offset)
{
    return vyxwire::GetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

uint32_t GetNum(CallContext& c, const FunctionRow& row)
{
    c.Out(c.State().Num(row.key));
    return VYX_RC_OK;
}

uint32_t GetNum2(CallContext& c, const FunctionRow& row)
{
    c.Out(c.State().Num(row.key));
    c.Out(c.State().Num(row.key2));
    return VYX_RC_OK;
}

uint32_t SetNum(CallContext& c, const FunctionRow& row)
{
    c.State().SetNum(row.key, c.Num(0));
    return VYX_RC_OK;
}

uint32_t GetText(CallContext& c, const FunctionRow& row)
{
    c.Out(c.State().Text(row.key));
    return VYX_RC_OK;
}

uint32_t SetText(CallContext& c, const FunctionRow& row)
{
    c.State().SetText(row.key, c.Bytes(0));
    return VYX_RC_OK;
}

uint32_t GetCurrentNamText(CallContext& c, const FunctionRow& row)
{
    // Any value other than 1 selects NAM 0, so the name is always built with "nam0." or "nam1.".
    uint32_t nam = c.State().Num("pst.currentNam") == 1 ? 1 : 0;
    c.Out(c.State().Text("nam" + std::to_string(nam) + "." + row.key));
    return VYX_RC_OK;
}

// Vehicle-modem texts: the size word, then the text cut to fit and ended.
uint32_t GetZjText(CallContext& c, const FunctionRow& row)
{
    // The row's second key is the block size as decimal text, not a state name. It must be a
    // number, as stoul throws otherwise, and at least 5, as size - 5 below is unsigned.
    size_t size = (size_t)std::stoul(row.key2);
    if (!IsRecord(c.Bytes(0), size))
        return VYX_RC_BAD_ARGUMENT;
    std::string block(size, '\0');
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&block[0]), (uint32_t)size);
    const std::string& text = c.State().Text(row.key);
    // Four bytes go to the size word and one to the closing zero: a 20-byte block holds up to 15
    // characters, and byte 19 stays zero.
    text.copy(&block[4], std::min(text.size(), size - 5));
    c.Out(block);
    return VYX_RC_OK;
}

// The write of such a text: what stands before the first zero, within the
// block.
uint32_t SetZjText(CallContext& c, const FunctionRow& row)
{
    size_t size = (size_t)std::stoul(row.key2);
    const std::string& block = c.Bytes(0);
    if (!IsRecord(block, size))
        return VYX_RC_BAD_ARGUMENT;
    std::string text = block.substr(4);
    // With no zero in the block, find returns npos and the whole text is kept.
    text = text.substr(0, text.find('\0'));
    c.State().SetText(row.key, text);
    return VYX_RC_OK;
}

uint32_t GetZjWord(CallContext& c, const FunctionRow& row)
{
    // The block must have room for two words, so the row's size has to be at least 8.
    size_t size = (size_t)std::stoul(row.key2);
    if (!IsRecord(c.Bytes(0), size))
        return VYX_RC_BAD_ARGUMENT;
    std::string block(size, '\0');
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&block[0]), (uint32_t)size);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&block[4]), c.State().Num(row.key));
    c.Out(block);
    return VYX_RC_OK;
}

// Answers success without reading the arguments or changing any state.
uint32_t Accept(CallContext&, const FunctionRow&)
{
    return VYX_RC_OK;
}

uint32_t SetNum2(CallContext& c, const FunctionRow& row)
{
    c.State().SetNum(row.key, c.Num(0));
    c.State().SetNum(row.key2, c.Num(1));
    return VYX_RC_OK;
}

uint32_t GetNum3(CallContext& c, const FunctionRow& row)
{
    // The number is appended to the row's key, so the outputs go out in the order key1, key2,
    // key3. SetNum3 maps its arguments 0 to 2 to the same names.
    for (int i = 1; i <= 3; ++i)
        c.Out(c.State().Num(row.key + std::to_string(i)));
    return VYX_RC_OK;
}

uint32_t SetNum3(CallContext& c, const FunctionRow& row)
{
    for (int i = 1; i <= 3; ++i)
        c.State().SetNum(row.key + std::to_string(i), c.Num(i - 1));
    return VYX_RC_OK;
}

uint32_t ClearNum(CallContext& c, const FunctionRow& row)
{
    c.State().SetNum(row.key, 0);
    return VYX_RC_OK;
}

// A test's "lock.changeStatus" other than 0 is reported as it is and
// changes nothing; otherwise the old code must match and the new one be
// one to four digits.
uint32_t ChangeLockPin(CallContext& c, const FunctionRow&)
{
    CModemState& state = c.State();
    uint32_t forced = state.Num("lock.changeStatus");
    if (forced != 0) {
        c.Out(forced);
        return VYX_RC_OK;
    }
    const std::string& newCode = c.Bytes(1);
    bool digits = !newCode.empty() && newCode.size() <= 4 &&
                  std::all_of(newCode.begin(), newCode.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // A refusal still returns VYX_RC_OK, with 0 as the output, since outputs are sent only on
    // success; 1 means the code was changed. A new code such as "12345" or "12a" is refused even
    // when the old one matches.
    if (c.Bytes(0) != state.Text("lock.code") || !digits) {
        c.Out(0);
        return VYX_RC_OK;
    }
    state.SetText("lock.code", newCode);
    c.Out(1);
    return VYX_RC_OK;
}

uint32_t GetText2(CallContext& c, const FunctionRow& row)
{
    c.Out(c.State().Text(row.key));
    c.Out(c.State().Text(row.key2));
    return VYX_RC_OK;
}

}  // namespace zjmodem
