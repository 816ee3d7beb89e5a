// Rows of the configuration pages that the shared handlers cannot serve:
// values of a NAM that travel as one call, a modem-wide pair, and the
// user-defined emergency numbers of the dial phone book.
#include <sstream>
#include <string>
#include <vector>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"

namespace zjmodem {

namespace {

// The user's emergency set lies at these dial phone book entries.
const uint32_t kFirstUserEntry = 5;
const uint32_t kUserEntries = 3;

std::vector<std::string> KeysOf(const FunctionRow& row)
{
    std::vector<std::string> keys;
    std::istringstream in(row.key);
    for (std::string key; in >> key;)
        keys.push_back(key);
    return keys;
}

bool NamPrefix(CallContext& c, std::string* prefix)
{
    uint32_t nam = c.Num(0);
    if (nam > 1)
        return false;
    *prefix = "nam" + std::to_string(nam) + ".";
    return true;
}

}  // namespace

uint32_t NamGetNums(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamPrefix(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    for (const std::string& key : KeysOf(row))
        c.Out(c.State().Num(p + key));
    return VYX_RC_OK;
}

uint32_t NamSetNums(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamPrefix(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    std::vector<std::string> keys = KeysOf(row);
    for (size_t i = 0; i < keys.size(); ++i)
        c.State().SetNum(p + keys[i], c.Num(i + 1));
    return VYX_RC_OK;
}

// Only the user's entries take writes; an empty number takes the entry
// out of the set (its mask bit clears, as the emergency read builds it).
uint32_t PstSetDialPhonebook(CallContext& c, const FunctionRow&)
{
    uint32_t index = c.Num(0);
    if (index < kFirstUserEntry || index >= kFirstUserEntry + kUserEntries)
        return VYX_RC_BAD_ARGUMENT;
    std::string number = c.Bytes(3).substr(0, c.Num(2));
    std::string entry = "pb" + std::to_string(index) + ".";
    c.State().SetText(entry + "number", number);
    c.State().SetText(entry + "name", number.empty() ? std::string() : c.Bytes(4));
    return VYX_RC_OK;
}

}  // namespace zjmodem
