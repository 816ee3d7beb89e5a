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
const size_t kImsiDigits = 10;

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

// Three digits of an IMSI group code: each digit coded 1..10, 10 for 0,
// the group 111 less than the decimal number of the codes.
std::string GroupDigits(uint32_t code)
{
    std::string digits;
    for (uint32_t d : {code / 100 % 10, code / 10 % 10, code % 10})
        digits += (char)('0' + (d + 1) % 10);
    return digits;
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

// A shorter IMSI_S stands for its last digits, the ones before them zero.
uint32_t NamSetImsi(CallContext& c, const FunctionRow&)
{
    std::string p;
    const std::string& digits = c.Bytes(1);
    if (!NamOf(c, &p) || digits.empty() || digits.size() > kImsiDigits ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return VYX_RC_BAD_ARGUMENT;
    std::string imsi = std::string(kImsiDigits - digits.size(), '0') + digits;
    c.State().SetNum(p + "imsiS1", ImsiS1Of(imsi));
    c.State().SetNum(p + "imsiS2", ImsiS2Of(imsi));
    return VYX_RC_OK;
}

// The ten digits the NAM's IMSI_S codes stand for; empty while it has none.
uint32_t NamGetImsi(CallContext& c, const FunctionRow&)
{
    std::string p;
    if (!NamOf(c, &p))
        return VYX_RC_BAD_ARGUMENT;
    uint32_t s1 = c.State().Num(p + "imsiS1"), s2 = c.State().Num(p + "imsiS2");
    if (s1 == 0 && s2 == 0) {
        c.Out(std::string());
        return VYX_RC_OK;
    }
    uint32_t d7 = (s1 >> 10) & 0xF;
    std::string imsi = GroupDigits(s2 & 0x3FF) + GroupDigits((s1 >> 14) & 0x3FF) +
                       (char)('0' + d7 % 10) + GroupDigits(s1 & 0x3FF);
    c.Out(imsi);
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
        bool provisioned = errors == 0;
        errors |= state.Num("pst.commitErrors");
        if (provisioned) {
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
