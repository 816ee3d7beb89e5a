// The NAM rows: each value kept per NAM ("nam0.", "nam1." and the row's
// key), the NAM index first among the arguments; and the lock that ends a
// programming session, NAM by NAM.
#include <ctime>

#include "Device.h"
#include "FunctionTable.h"
#include "VyxCodes.h"

namespace zjmodem {

namespace {

const size_t kSidNidTableSize = 80;

// Error bits of a commit that the NAM's provisioning does not allow.
const uint32_t kMdnMissing = 0x01;
const uint32_t kImsiMissing = 0x02;

bool NamOf(CallContext& c, std::string* prefix)
{
    uint32_t nam = c.Num(0);
    if (nam > 1)
        return false;
    *prefix = "nam" + std::to_string(nam) + ".";
    return true;
}

// Values an abandon of this NAM puts back: its own and the modem-wide ones.
bool BelongsToNam(const std::string& name, uint32_t nam)
{
    std::string own = "nam" + std::to_string(nam) + ".";
    std::string other = "nam" + std::to_string(1 - nam) + ".";
    return name.compare(0, other.size(), other) != 0 || name.compare(0, own.size(), own) == 0;
}

std::string Today()
{
    time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char date[16];
    strftime(date, sizeof date, "%Y/%m/%d", &local);
    return date;
}

}  // namespace

uint32_t NamGetNum(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.Out(c.State().Num(p + row.key));
    if (row.key2)
        c.Out(c.State().Num(p + row.key2));
    return VYX_RC_OK;
}

uint32_t NamSetNum(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetNum(p + row.key, c.Num(1));
    if (row.key2)
        c.State().SetNum(p + row.key2, c.Num(2));
    return VYX_RC_OK;
}

uint32_t NamGetText(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.Out(c.State().Text(p + row.key));
    return VYX_RC_OK;
}

uint32_t NamSetText(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText(p + row.key, c.Bytes(1));
    return VYX_RC_OK;
}

uint32_t NamGetDirNum(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    const std::string& mdn = c.State().Text(p + row.key);
    c.Out((uint32_t)mdn.size());
    c.Out(mdn);
    return VYX_RC_OK;
}

uint32_t NamGetTable(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    std::string table = c.State().Text(p + row.key);
    table.resize(kSidNidTableSize, '\0');
    c.Out(table);
    return VYX_RC_OK;
}

uint32_t NamSetTable(CallContext& c, const FunctionRow& row)
{
    std::string p;
    if (!NamOf(c, &p) || c.Bytes(1).size() != kSidNidTableSize)
        return VYX_RC_BAD_ARGUMENT;
    c.State().SetText(p + row.key, c.Bytes(1));
    return VYX_RC_OK;
}

// Commit keeps what the session wrote and checks the NAM; abandon puts back
// what it replaced. Without a session there is nothing to lock.
uint32_t PstLock(CallContext& c, const FunctionRow&)
{
    uint32_t commit = c.Num(0), nam = c.Num(1);
    if (nam > 1)
        return VYX_RC_BAD_ARGUMENT;
    if (!c.device.IsProgramming())
        return VYX_RC_FAILED;
    CModemState& state = c.State();
    std::string p = "nam" + std::to_string(nam) + ".";
    uint32_t status = 0, errors = 0;
    if (commit) {
        if (state.Text(p + "mdn").empty())
            errors |= kMdnMissing;
        if (state.Num(p + "imsiS1") == 0 && state.Num(p + "imsiS2") == 0)
            errors |= kImsiMissing;
        if (errors == 0) {
            status = 1;
            state.SetText(p + "activationDate", Today());
        }
    } else {
        state.RollBack(BelongsToNam, nam);
    }
    c.device.CloseProgramming(nam);
    c.Out(status);
    c.Out(errors);
    return VYX_RC_OK;
}

}  // namespace zjmodem
