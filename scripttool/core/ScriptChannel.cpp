// The channel choice.
#include "ScriptChannel.h"

// Commits to the COM port when exactly one modem entry names it: a failed probe there gives no
// channel, without trying the library. Port names are judged by their characters alone.
CScriptChannel::Channel CScriptChannel::Choose(IChannelProbe& probe)
{
    CString strPort;
    if (probe.FindModemComPort(strPort) == 1)
        return probe.ProbeComPort(strPort) ? ChannelCom : ChannelNone;
    return probe.ProbeLibrary() ? ChannelLibrary : ChannelNone;
}

BOOL CScriptChannel::IsPortName(LPCSTR lpszValue)
{
    int nLength = lstrlenA(lpszValue);
    // COM1234 is the longest name taken: seven characters and the terminator fill 8 bytes.
    if (nLength < 4 || nLength > 7 || CString(lpszValue).Left(3).CompareNoCase("COM") != 0)
        return FALSE;
    for (int i = 3; i < nLength; ++i) {
        if (lpszValue[i] < '0' || lpszValue[i] > '9')
            return FALSE;
    }
    return TRUE;
}
