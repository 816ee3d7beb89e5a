// The driver's parameters, read in the registry's order.
#include "KivraParams.h"

namespace kivra {

// Fills the driver's settings from a configuration source, clamping or parsing values on the way
// in. KivraReadParameters opens the source, has ReadAll take the values in a fixed order, and
// closes it. It sets no defaults itself, so KivraDefaults must run on the same settings first; an
// absent optional value then keeps its default. A required value that is absent or unusable ends
// the read with its error code, and the settings stored before it stay changed.
void KivraDefaults(KivraSettings* s)
{
    MemZero(s, sizeof *s);
    s->ipPacketSize = 1500;
    s->addressBase = AddressBase10;
    const char* vendor = "ZJ Series Network";
    // The loop leaves out the terminator; the zero fill above supplies it.
    for (u32 i = 0; vendor[i]; i++)
        s->vendorDesc[i] = vendor[i];
    // Zero would install the hook services, so an absent Environment must not read as zero.
    s->environment = 0xFFFFFFFF;
}

u32 KivraClampPacketSize(u32 value)
{
    return value < 400 ? 400 : value > 1500 ? 1500 : value;
}

u32 KivraClampBufferAdjustment(u32 value)
{
    return value > 90 ? 90 : value;
}

bool KivraParseOsType(const char* text, u32* osType)
{
    // Only the first character counts, so "12" parses as 1. An empty string fails, since its
    // terminator lies below '1'.
    if (text[0] < '1' || text[0] > '8')
        return false;
    *osType = (u32)(text[0] - '0');
    return true;
}

static u8 Nibble(char c)
{
    if (c >= '0' && c <= '9')
        return (u8)(c - '0');
    if (c >= 'A' && c <= 'F')
        return (u8)(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return (u8)(c - 'a' + 10);
    // A character that is no hex digit counts as F, so the pair "G1" becomes 0xF1.
    return 15;
}

// Each pair of characters is one byte, high nibble first; the characters
// a short value lacks count as zero.
void KivraParseMac(const char* text, u8* mac)
{
    bool ended = false;
    for (u32 i = 0; i < 12; i++) {
        // Once set, the flag keeps whatever follows the terminator out of the address: "0A1" gives
        // 0A 10 00 00 00 00. The loop still reads all 12 positions, so the text buffer must be at
        // least that long.
        if (!text[i])
            ended = true;
        u8 nibble = ended ? 0 : Nibble(text[i]);
        if (i % 2 == 0)
            mac[i / 2] = (u8)(nibble << 4);
        else
            mac[i / 2] |= nibble;
    }
}

// The number before the first dot (the whole value without one) picks the
// base; the short codes 0, 1 and 2 name the same three.
u32 KivraAddressBase(const char* text)
{
    u32 n = 0;
    for (u32 i = 0; text[i] >= '0' && text[i] <= '9' && i < 4; i++)
        n = n * 10 + (u32)(text[i] - '0');
    if (n == 1 || n == 192)
        return AddressBase192;
    if (n == 2 || n == 172)
        return AddressBase172;
    return AddressBase10;
}

static ParamError ReadAll(IKivraConfig& config, KivraSettings* s)
{
    u32 value;
    config.ReadInteger("NdisVersion", false, &value);

    char text[VendorDescMax + 1];
    if (config.ReadString("OsType", text, sizeof text) == ConfigAbsent || !KivraParseOsType(text, &s->osType))
        return ParamMissing;
    if (config.ReadInteger("BusType", true, &s->busType) != ConfigFound)
        return ParamMissing;
    if (config.ReadInteger("Environment", true, &value) == ConfigFound)
        s->environment = value;

    char mac[MacTextMax + 1];
    if (config.ReadString("MACAddress", mac, sizeof mac) != ConfigFound)
        return ParamBadMac;
    KivraParseMac(mac, s->mac);

    if (config.ReadInteger("IPPacketSize", false, &value) == ConfigFound)
        s->ipPacketSize = KivraClampPacketSize(value);
    if (config.ReadInteger("MaxMRU", false, &value) == ConfigFound)
        s->maxMru = value;
    if (config.ReadString("IPAddress", text, sizeof text) != ConfigAbsent)
        s->addressBase = KivraAddressBase(text);
    if (config.ReadInteger("BufferAdjustment", false, &value) == ConfigFound)
        s->bufferAdjustment = KivraClampBufferAdjustment(value);
    if (config.ReadInteger("TestGateway", false, &value) == ConfigFound)
        s->testGateway = value != 0;
    if (config.ReadInteger("EnableWins", false, &value) == ConfigFound)
        s->enableWins = value != 0;
    // A longer description is cut to its first 20 characters.
    if (config.ReadString("VendorDesc", text, sizeof text) != ConfigAbsent) {
        // Source and target are both VendorDescMax + 1 bytes, so the whole-array copy fits.
        MemCopy(s->vendorDesc, text, sizeof text);
        s->vendorDesc[VendorDescMax] = 0;
    }
    if (config.ReadInteger("DataMode", false, &value) == ConfigFound)
        s->dataMode = value == 1 ? 1 : 0;
    return ParamOk;
}

ParamError KivraReadParameters(IKivraConfig& config, KivraSettings* settings)
{
    if (!config.Open())
        return ParamCannotOpen;
    ParamError error = ReadAll(config, settings);
    // Reached whatever ReadAll answers, so a source that opened is closed on failure too.
    config.Close();
    return error;
}

} // namespace kivra
