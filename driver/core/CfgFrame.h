// The control channel's message format on the USB bulk pipes: one message
// per transfer, a 4-byte header (big-endian length word with the two flags,
// id byte, sub-code), then the payload padded to even length. Also the
// write length rule and the data-sequence credit window, pure functions
// that the channel and the transport share.
#pragma once

#include "KivraTypes.h"

namespace kivra {

enum {
    CfgHeaderSize = 4,
    CfgMaxPayload = 2000,       // longer messages from the modem are dropped
    CfgFlagA = 0x4000,
    CfgFlagB = 0x8000,
    CfgLengthMask = 0x07FF,
    CfgExtraBytes = 2,          // before the payload when bit 7 of byte 2 is set
    UsbBulkPacketSize = 64,
    UsbReadSize = 2048,
};

// A message's descriptor: where its parts are and what the header said.
struct CfgDesc {
    u8* header;
    u8* payload;
    u16 payloadLength;          // bytes on receive, 16-bit words once a send buffer is built
    u8 id;
    u8 subCode;
    u16 flagA;                  // 0 or CfgFlagA
    u16 flagB;                  // 0 or CfgFlagB
};

struct CfgHeader {
    u16 length;                 // payload bytes before padding
    u16 flagA;
    u16 flagB;
    u8 id;
    bool extraBytes;
    u8 subCode;
};

// Splits the 4 header bytes.
void CfgParseHeader(const u8* header, CfgHeader& parsed);

// Writes header and padded payload into `wire` (room for at least
// CfgHeaderSize + CfgMaxPayload + 2 bytes) and fills the descriptor. Ids of
// 64 and above are not written: the driver never sends them.
void CfgBuildHeader(u8* wire, u8 id, u8 subCode, const u8* payload, u16 length,
                    u16 flagB, u16 flagA, CfgDesc& desc);

// Bytes a built message occupies on the OUT pipe: header and padded
// payload, plus one byte when that ends on a bulk packet boundary, so that
// no transfer needs a zero-length packet.
u32 UsbWriteLength(u16 payloadWords);

// Whether `count` consecutive sequence numbers from `next` are all within
// the credit the modem granted (limit - s, as a signed byte, not negative).
bool FlowWithinCredit(u8 next, u8 limit, u32 count);

} // namespace kivra
