// The control channel's message format; written apart from the simulated
// modem's own framing so that a mistake on one side shows against the other.
#include "CfgFrame.h"

namespace kivra {

void CfgParseHeader(const u8* header, CfgHeader& parsed)
{
    u16 word = GetBe16(header);
    parsed.length = (u16)(word & CfgLengthMask);
    parsed.flagA = (u16)(word & CfgFlagA);
    parsed.flagB = (u16)(word & CfgFlagB);
    parsed.id = (u8)(header[2] & 0x7F);
    parsed.extraBytes = (header[2] & 0x80) != 0;
    parsed.subCode = header[3];
}

void CfgBuildHeader(u8* wire, u8 id, u8 subCode, const u8* payload, u16 length,
                    u16 flagB, u16 flagA, CfgDesc& desc)
{
    if (length > CfgMaxPayload)
        length = CfgMaxPayload;
    u16 words = (u16)((length + 1) / 2);
    u16 word = (u16)(length | flagA | flagB);
    wire[0] = (u8)(word >> 8);
    wire[1] = (u8)word;
    wire[2] = id < 64 ? id : 0;
    wire[3] = subCode;
    if (length)
        MemCopy(wire + CfgHeaderSize, payload, length);
    // The pad byte and the byte the length rule may add are zero, so that
    // the modem sees the same transfer for the same message every time.
    wire[CfgHeaderSize + length] = 0;
    wire[CfgHeaderSize + length + 1] = 0;
    desc.header = wire;
    desc.payload = wire + CfgHeaderSize;
    desc.payloadLength = words;
    desc.id = id;
    desc.subCode = subCode;
    desc.flagA = flagA;
    desc.flagB = flagB;
}

u32 UsbWriteLength(u16 payloadWords)
{
    u32 total = CfgHeaderSize + 2u * payloadWords;
    if (total % UsbBulkPacketSize == 0)
        total++;
    return total;
}

bool FlowWithinCredit(u8 next, u8 limit, u32 count)
{
    for (u32 i = 0; i < count; i++) {
        if ((s8)(u8)(limit - (u8)(next + i)) < 0)
            return false;
    }
    return true;
}

} // namespace kivra
