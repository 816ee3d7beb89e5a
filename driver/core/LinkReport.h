// The modem's link-state reports (messages 105 and 120) read into one
// record, and the table that says what a change of state means. Every field
// is read only from within the payload the transfer brought.
#pragma once

#include "KivraTypes.h"

namespace kivra {

enum {
    CfgMsgLinkState = 105,
    CfgMsgLinkState2 = 120,
    LinkStateCount = 5,         // 0..4; 5 and above: the report is ignored
    LinkStateUp = 4,
    LinkServiceMax = 64,        // larger service bytes read as -1
    LinkServiceDormant = 0x22,  // bits that send the link dormant
};

struct LinkReport {
    s32 newState;
    s32 service;                // -1 when absent or above 64
    s32 status;                 // -1 unless the service byte is 4
    u32 address[3];             // own address, primary and secondary DNS; 0 when absent
};

// Reads a 105 or 120 payload; false drops it (too short to hold the new
// state, or a state of 5 and above).
bool LinkParseReport(u8 id, const u8* payload, u32 length, LinkReport& report);

enum LinkAction {
    LinkActionDown,             // link down
    LinkActionDownRenew,        // link down, then the renewal flag
    LinkActionUp,               // dormancy check, then link up
    LinkActionUpdate,           // dormancy check, then address update
};

LinkAction LinkDecide(s32 previousState, s32 newState);

} // namespace kivra
