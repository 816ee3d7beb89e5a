/*
 * Turns the modem's raw numbers into display texts with functions that keep no state, so the pages
 * and the log can share one wording.
 */
#include "ProtoStatsFormat.h"

namespace protostats {

CString ToDegMinSec(LONG nQuarterSeconds)
{
    // 64 bits: the magnitude of the most negative value fits too.
    long long value = nQuarterSeconds;
    // The division drops the quarters: -1803 gives 450 seconds, the same as -1800.
    unsigned long long seconds = (unsigned long long)(value < 0 ? -value : value) / 4;
    unsigned degrees = (unsigned)(seconds / 3600);
    unsigned minutes = (unsigned)(seconds % 3600 / 60);
    unsigned rest = (unsigned)(seconds % 60);
    CString text;
    // The sign needs at least one whole second: -3 comes out as "0:0:0", not "-0:0:0".
    text.Format("%s%u:%u:%u", value < 0 && seconds > 0 ? "-" : "", degrees, minutes, rest);
    return text;
}

CString PowerText(SHORT nHundredths)
{
    CString text;
    text.Format("%.2f dBm", nHundredths / 100.0);
    return text;
}

CString EcioText(WORD wEcio)
{
    CString text;
    // The sign is part of the format, so 12 reads "-12 dBm".
    text.Format("-%i dBm", (int)wEcio);
    return text;
}

CString TemperatureText(LONG nCelsius)
{
    CString text;
    text.Format("%i deg C / %.1f deg F", (int)nCelsius, nCelsius * 1.8 + 32);
    return text;
}

CString BandClassText(DWORD dwBandClass)
{
    switch (dwBandClass) {
    case 0:
        return "0 - Cellular";
    case 1:
        return "1 - PCS";
    default:
        return "";
    }
}

CString ActiveSetEcioText(LONG nHalfDb)
{
    CString text;
    text.Format("%.1f dBm", nHalfDb * -0.5);
    return text;
}

}  // namespace protostats
