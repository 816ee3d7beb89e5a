// The statistics the program's Protocol Statistics window reads: counter
// blocks kept as decimal lists, the air-interface values, the rake fingers
// and active set as records, and an error log of any length.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireMessage.h"

namespace zjmodem {

namespace {

// An eight-byte head, the record's own size and the entry count, comes before the entries, so the
// sizes must agree: 8 + 4 * 20 = 88 here and 8 + 6 * 12 = 80 for the active set.
const size_t kFingerSize = 88, kFingerEntries = 4, kFingerEntrySize = 20;
const size_t kActiveSetSize = 80, kActiveSetEntries = 6, kActiveSetEntrySize = 12;
const uint32_t kErrorFileMax = 99;

// Empty text gives no parts, not one empty part, so an unset state value counts as zero entries.
// An empty part between two separators is kept, which holds later fields in place.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Parsing in 64 bits before narrowing keeps both the full unsigned range and negative text: "-1"
// becomes 0xFFFFFFFF. Text without a leading number gives 0.
uint32_t Number(const std::string& text)
{
    return (uint32_t)strtoll(text.c_str(), nullptr, 10);
}

// Overwrites bytes in place, lowest first, so the string must already reach offset + width. Width
// must not exceed 4, the bytes of value; a narrower width drops the high bits.
void PutLE(std::string& bytes, size_t offset, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; i++)
        bytes[offset + i] = (char)(value >> (8 * i));
}

uint32_t GetLE(const std::string& bytes, size_t offset, size_t width)
{
    uint32_t value = 0;
    // Runs from the highest byte down, so bytes 2b 10 give 0x102b. The unsigned char cast keeps a
    // byte of 0x80 or more from sign-extending over the others.
    for (size_t i = width; i-- > 0;)
        value = value << 8 | (unsigned char)bytes[offset + i];
    return value;
}

// "16:18": the width of each counter in bits and their number.
void BlockShape(const FunctionRow& row, size_t* width, size_t* count)
{
    *width = atoi(row.key2) / 8;
    *count = atoi(strchr(row.key2, ':') + 1);
}

struct ErrorEntry {
    uint32_t mark = 0, count = 1, line = 0;
    std::string file = "modem.c";
};

std::vector<ErrorEntry> ErrorLog(const CModemState& state)
{
    std::vector<ErrorEntry> entries;
    for (const std::string& text : Split(state.Text("tech.errors"), ';')) {
        std::vector<std::string> f = Split(text, ',');
        // Fields missing at the end keep the defaults of ErrorEntry, while an empty field in the
        // middle is read as 0.
        ErrorEntry e;
        if (f.size() > 0)
            e.mark = Number(f[0]);
        if (f.size() > 1)
            e.count = Number(f[1]);
        if (f.size() > 2)
            e.line = Number(f[2]);
        if (f.size() > 3)
            e.file = f[3];
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

uint32_t GetCounters(CallContext& c, const FunctionRow& row)
{
    size_t width, count;
    BlockShape(row, &width, &count);
    std::vector<std::string> values = Split(c.State().Text(row.key), ',');
    // The block starts zeroed at full size, so counters missing from the list read as 0 and
    // surplus values are ignored. A shape of "16:18" makes 36 bytes.
    std::string block(width * count, '\0');
    for (size_t i = 0; i < count && i < values.size(); i++)
        PutLE(block, i * width, Number(values[i]), width);
    c.Out(block);
    return VYX_RC_OK;
}

uint32_t SetCounters(CallContext& c, const FunctionRow& row)
{
    size_t width, count;
    BlockShape(row, &width, &count);
    const std::string& block = c.Bytes(0);
    // The exact size is what keeps GetLE inside the block in the loop below.
    if (block.size() != width * count)
        return VYX_RC_BAD_ARGUMENT;
    std::string text;
    // Writes the list form GetCounters reads: with 2-byte counters, bytes 05 00 2c 01 become
    // "5,300".
    for (size_t i = 0; i < count; i++)
        text += (i ? "," : "") + std::to_string(GetLE(block, i * width, width));
    c.State().SetText(row.key, text);
    return VYX_RC_OK;
}

uint32_t GetTechFinger(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kFingerSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string record(kFingerSize, '\0');
    PutLE(record, 0, kFingerSize, 4);
    std::vector<std::string> fingers = Split(c.State().Text("tech.fingers"), ';');
    // The clamp keeps the last entry written inside the fixed record, however many the state
    // lists.
    size_t n = fingers.size() < kFingerEntries ? fingers.size() : kFingerEntries;
    PutLE(record, 4, (uint32_t)n, 4);
    for (size_t i = 0; i < n; i++) {
        // With "120,12,13,300;240,22,23,280" the entries start at 8 and 28, and the first one's
        // values go to 12, 16, 20 and 24, after its size word.
        size_t at = 8 + i * kFingerEntrySize;
        PutLE(record, at, kFingerEntrySize, 4);
        std::vector<std::string> f = Split(fingers[i], ',');
        for (size_t k = 0; k < 4 && k < f.size(); k++)
            PutLE(record, at + 4 + 4 * k, Number(f[k]), 4);
    }
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t GetTechActiveSet(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kActiveSetSize))
        return VYX_RC_BAD_ARGUMENT;
    std::string record(kActiveSetSize, '\0');
    PutLE(record, 0, kActiveSetSize, 4);
    std::vector<std::string> members = Split(c.State().Text("tech.activeSet"), ';');
    size_t n = members.size() < kActiveSetEntries ? members.size() : kActiveSetEntries;
    PutLE(record, 4, (uint32_t)n, 4);
    for (size_t i = 0; i < n; i++) {
        // Same layout as the fingers but with two values: "120,9;240,14" puts entries at 8 and 20.
        size_t at = 8 + i * kActiveSetEntrySize;
        PutLE(record, at, kActiveSetEntrySize, 4);
        std::vector<std::string> f = Split(members[i], ',');
        for (size_t k = 0; k < 2 && k < f.size(); k++)
            PutLE(record, at + 4 + 4 * k, Number(f[k]), 4);
    }
    c.Out(record);
    return VYX_RC_OK;
}

// Entries past the ones the state spells out are made up, so a test can
// ask for an error log of any length with one number.
uint32_t GetTechErrorStat(CallContext& c, const FunctionRow&)
{
    uint32_t index = c.Num(0);
    // The limit is tech.errorCount, not the number of entries spelled out in tech.errors.
    if (index >= c.State().Num("tech.errorCount"))
        return VYX_RC_BAD_ARGUMENT;
    std::vector<ErrorEntry> entries = ErrorLog(c.State());
    ErrorEntry e;
    if (index < entries.size())
        e = entries[index];
    else
        e.line = 100 + index;
    c.Out(std::string(1, (char)e.mark));
    c.Out(std::string(1, (char)e.count));
    c.Out(e.file.substr(0, kErrorFileMax));
    c.Out(e.line & 0xFFFF);
    return VYX_RC_OK;
}

uint32_t SetTechErrorStat(CallContext& c, const FunctionRow&)
{
    uint32_t index = c.Num(0);
    if (index >= 20)
        return VYX_RC_BAD_ARGUMENT;
    std::vector<ErrorEntry> entries = ErrorLog(c.State());
    while (entries.size() <= index) {
        ErrorEntry e;
        e.line = 100 + (uint32_t)entries.size();
        entries.push_back(e);
    }
    ErrorEntry& e = entries[index];
    e.mark = c.Num(1) & 0xFF;
    e.count = c.Num(2) & 0xFF;
    e.file = c.Bytes(3);
    e.line = c.Num(4) & 0xFFFF;
    std::string text;
    for (size_t i = 0; i < entries.size(); i++) {
        // A name holding a separator would split its entry.
        std::string file = entries[i].file;
        for (char& ch : file)
            if (ch == ';' || ch == ',')
                ch = '_';
        // Field order must match what ErrorLog parses, since the whole log is rewritten and read
        // back through it.
        text += (i ? ";" : "") + std::to_string(entries[i].mark) + "," + std::to_string(entries[i].count) + "," +
                std::to_string(entries[i].line) + "," + file;
    }
    c.State().SetText("tech.errors", text);
    return VYX_RC_OK;
}

}  // namespace zjmodem
