// The Mobile IP profiles: general data and secrets per profile, the enable
// record, the active profile, the factory backup that writes never touch, the
// registration settings and the DMU values.
#include <cstdlib>
#include <string>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

// Answers the Mobile IP calls by moving values between call arguments and the modem state.
// Handlers for one profile's data get a key prefix from ProfileOf first, so a bad index is refused
// before any state is read or written. The enable flags travel together in one record and are
// stored under the keys Flag builds. The other setters store a single number under the row's own
// key.
const uint32_t kProfiles = 6;
// Four leading bytes, then a 16-bit flag per profile: 4 + 6 * 2 = 16, so this size must change
// with kProfiles.
const size_t kEnableRecordSize = 16;
const uint32_t kMinProfileCount = 2;

// The order is the call's order: the getter sends these after the nai, and the setter takes them
// from arguments 2 to 9.
const char* const kGeneralNumbers[] = {"haSpiEnabled", "haSpi",      "aaaSpiEnabled",
                                       "aaaSpi",       "reverseTunnel", "homeAddress",
                                       "primaryHa",    "secondaryHa"};

// The index joins the row's key directly, so profile 3 gives the key followed by "3."; on refusal
// the prefix stays untouched.
bool ProfileOf(CallContext& c, const FunctionRow& row, std::string* prefix)
{
    if (c.Num(0) >= kProfiles)
        return false;
    *prefix = row.key + std::to_string(c.Num(0)) + ".";
    return true;
}

std::string Flag(uint32_t profile)
{
    return "mip" + std::to_string(profile) + ".enabled";
}

}  // namespace

uint32_t GetDsMipGenUser(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!ProfileOf(c, row, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.Out(c.State().Text(p + "nai"));
    for (const char* name : kGeneralNumbers)
        c.Out(c.State().Num(p + name));
    return VYX_RC_OK;
}

uint32_t SetDsMipGenUser(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!ProfileOf(c, row, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText(p + "nai", c.Bytes(1));
    size_t arg = 2;
    for (const char* name : kGeneralNumbers)
        c.State().SetNum(p + name, c.Num(arg++));
    return VYX_RC_OK;
}

// Each secret goes back whole with its length; the library cuts it to the
// caller's buffer and reports the full length.
uint32_t GetDsMipSsUserProf(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!ProfileOf(c, row, &p))
        return VYX_RC_BAD_ARGUMENT;
    for (const char* name : {"haSecret", "aaaSecret"}) {
        const std::string& secret = c.State().Text(p + name);
        c.Out(secret);
        c.Out((uint32_t)secret.size());
    }
    return VYX_RC_OK;
}

uint32_t SetDsMipSsUserProf(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!ProfileOf(c, row, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText(p + "haSecret", c.Bytes(1));
    c.State().SetText(p + "aaaSecret", c.Bytes(2));
    return VYX_RC_OK;
}

// The row's key selects the stored set; unlike GetDsMipSsUserProf, no lengths follow the secrets.
uint32_t GetDsMipSsUserBak(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!ProfileOf(c, row, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.Out(c.State().Text(p + "haSecret"));
    c.Out(c.State().Text(p + "aaaSecret"));
    return VYX_RC_OK;
}

uint32_t GetDsMipEnableProf(CallContext& c, const FunctionRow&)
{
    if (!IsRecord(c.Bytes(0), kEnableRecordSize))
        return VYX_RC_BAD_ARGUMENT;
    // Starting from the caller's record returns its first four bytes unchanged.
    std::string record = c.Bytes(0);
    for (uint32_t i = 0; i < kProfiles; ++i) {
        uint32_t on = c.State().Num(Flag(i));
        // Low byte first: profile 2 fills bytes 8 and 9, and 0x0102 goes out as 02 01.
        record[4 + 2 * i] = (char)(on & 0xFF);
        record[5 + 2 * i] = (char)(on >> 8);
    }
    c.Out(record);
    return VYX_RC_OK;
}

uint32_t SetDsMipEnableProf(CallContext& c, const FunctionRow&)
{
    const std::string& record = c.Bytes(0);
    if (!IsRecord(record, kEnableRecordSize))
        return VYX_RC_BAD_ARGUMENT;
    for (uint32_t i = 0; i < kProfiles; ++i) {
        // The uint8_t casts stop a byte of 0x80 or more from sign-extending into the upper bits
        // where char is signed.
        uint32_t on = (uint8_t)record[4 + 2 * i] | ((uint32_t)(uint8_t)record[5 + 2 * i] << 8);
        c.State().SetNum(Flag(i), on);
    }
    return VYX_RC_OK;
}

uint32_t SetDsMipNumProf(CallContext& c, const FunctionRow& row)
{
    if (c.Num(0) < kMinProfileCount || c.Num(0) > kProfiles)
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetNum(row.key, c.Num(0));
    return VYX_RC_OK;
}

uint32_t SetMipProfileNumber(CallContext& c, const FunctionRow& row)
{
    // This is an index, 0 to 5, so 6 is refused here though SetDsMipNumProf takes it as a count.
    if (c.Num(0) >= kProfiles)
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetNum(row.key, c.Num(0));
    return VYX_RC_OK;
}

// A setting with a largest value (the row's second key).
uint32_t SetNumAtMost(CallContext& c, const FunctionRow& row)
{
    // The limit is decimal text and is itself allowed; key2 must not be null.
    if (c.Num(0) > strtoul(row.key2, nullptr, 10))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetNum(row.key, c.Num(0));
    return VYX_RC_OK;
}

// A new value each time, never the one before.
uint32_t ResetDmuMnAuth(CallContext& c, const FunctionRow& row)
{
    uint32_t old = c.State().Num(row.key);
    // Unsigned arithmetic wraps at 32 bits. The change, old * 1103515244 + 12345, is even plus
    // odd, so it is never zero; 0 becomes 12345.
    c.State().SetNum(row.key, old * 1103515245u + 12345u);
    return VYX_RC_OK;
}

}  // namespace zjmodem
