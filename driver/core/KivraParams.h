// The driver's parameters: their defaults, bounds and parsing, fed by
// whatever reads the values (NdisReadConfiguration in the kernel, a source
// of kivrahost's own on Linux). Value names are the registry's.
#pragma once

#include "KivraTypes.h"

namespace kivra {

enum {
    VendorDescMax = 20,
    MacTextMax = 12,                // characters, 13 with the terminator
    AddressBase10 = 0x0A000001,     // 10.0.0.1
    AddressBase192 = 0xC0A80001,    // 192.168.0.1
    AddressBase172 = 0xAC100001,    // 172.16.0.1
};

// The error-log values of a failed read.
enum ParamError : u32 {
    ParamOk = 0,
    ParamCannotOpen = 257,
    ParamMissing = 259,             // OsType or BusType
    ParamBadMac = 267,
};

enum ConfigRead { ConfigFound, ConfigAbsent, ConfigTooLong };

// Where the values come from. Strings arrive as 8-bit characters.
class IKivraConfig {
public:
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual ConfigRead ReadInteger(const char* name, bool hexadecimal, u32* value) = 0;
    // At most size - 1 characters and a terminator; a longer value gives
    // ConfigTooLong with the first size - 1 characters in `text`.
    virtual ConfigRead ReadString(const char* name, char* text, u32 size) = 0;

protected:
    ~IKivraConfig() {}
};

// Driver-wide settings and the adapter's values read with them.
struct KivraSettings {
    u32 ipPacketSize;
    u32 bufferAdjustment;
    u32 maxMru;
    u32 addressBase;
    bool testGateway;
    bool enableWins;
    char vendorDesc[VendorDescMax + 1];
    u8 mac[6];
    s32 dataMode;                   // 0 raw IP, 1 PPP
    u32 osType;
    u32 busType;
    u32 environment;                // 0 installs the Win9x hook services
};

void KivraDefaults(KivraSettings* settings);
// Reads every value in the registry's order; answers the error-log value.
ParamError KivraReadParameters(IKivraConfig& config, KivraSettings* settings);

// The pieces, for the tests and the host.
u32 KivraClampPacketSize(u32 value);
u32 KivraClampBufferAdjustment(u32 value);
bool KivraParseOsType(const char* text, u32* osType);
void KivraParseMac(const char* text, u8* mac);
u32 KivraAddressBase(const char* text);

} // namespace kivra
