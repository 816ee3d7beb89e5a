// Which way the tool reaches the modem: its COM port directly when one
// modem entry names it, else the modem library, else none.
#pragma once

#include <afx.h>

class IChannelProbe {
public:
    // Matching modem entries; the port name is the last one found.
    virtual int FindModemComPort(CString& strPort) = 0;
    // Opens the port and sends "AT"; TRUE when "OK" came back.
    virtual BOOL ProbeComPort(LPCSTR lpszPort) = 0;
    // Opens the library's session if needed and sends "AT"; TRUE on "OK".
    virtual BOOL ProbeLibrary() = 0;

protected:
    ~IChannelProbe() = default;
};

class CScriptChannel {
public:
    enum Channel {
        ChannelNone = 0,
        ChannelLibrary = 1,
        ChannelCom = 2,
    };
    static Channel Choose(IChannelProbe& probe);

    // "COM" and digits, short enough for the open block's 8-byte field:
    // anything else would be opened as a device path and written to.
    static BOOL IsPortName(LPCSTR lpszValue);
};
