// Reading the modem's link-state reports.
#include "LinkReport.h"

namespace kivra {

namespace {

// Decodes a modem link-state payload into a LinkReport and picks the action that a change of state
// calls for. LinkParseReport takes its byte offsets from one of two layouts, chosen by message id,
// and folds some states into "up", so LinkDecide need only tell up from not up.
struct ReportLayout {
    u32 state, service, status;
    u32 addressLength[3];       // the address follows its length byte
};

const ReportLayout g_layout105 = {1, 2, 36, {37, 59, 76}};
const ReportLayout g_layout120 = {2, 3, 37, {38, 74, 91}};

} // namespace

bool LinkParseReport(u8 id, const u8* payload, u32 length, LinkReport& report)
{
    const ReportLayout& layout = id == CfgMsgLinkState2 ? g_layout120 : g_layout105;
    if (length <= layout.state)
        return false;
    report.newState = payload[layout.state];
    if (report.newState >= LinkStateCount)
        return false;
    report.service = -1;
    if (length > layout.service && payload[layout.service] <= LinkServiceMax)
        report.service = payload[layout.service];
    report.status = -1;
    if (report.service == 4 && length > layout.status)
        report.status = payload[layout.status];
    for (u32 i = 0; i < 3; i++) {
        u32 at = layout.addressLength[i];
        // Status stays -1 unless the service is 4, so other services leave all three addresses 0.
        // The first address of message 105 needs 37 + 1 + 4 = 42 payload bytes.
        report.address[i] = 0;
        // An address whose field lies beyond the payload counts as absent.
        if (length >= at + 1 + 4 && payload[at] == 4 && (report.status == 0 || report.status == 2))
            report.address[i] = GetBe32(payload + at + 1);
    }
    if (report.service == 4) {
        if (report.newState == 2 || (id == CfgMsgLinkState2 && report.newState == 3))
            report.newState = LinkStateUp;
    }
    return true;
}

LinkAction LinkDecide(s32 previousState, s32 newState)
{
    // Going from 4 to 2 gives LinkActionDownRenew, from 1 to 2 only LinkActionDown.
    bool wasUp = previousState == LinkStateUp;
    if (newState == LinkStateUp)
        return wasUp ? LinkActionUpdate : LinkActionUp;
    return wasUp ? LinkActionDownRenew : LinkActionDown;
}

} // namespace kivra
