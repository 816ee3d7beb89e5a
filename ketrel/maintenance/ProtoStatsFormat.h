// The texts the Protocol Statistics pages show for the modem's raw values:
// base-station coordinates, powers, Ec/Io, temperature and band class.
#pragma once

#include <afx.h>

namespace protostats {

// Quarter arc-seconds as "degrees:minutes:seconds". Worked on the
// magnitude, the sign before the degrees: -1800 is "-0:7:30".
CString ToDegMinSec(LONG nQuarterSeconds);
// Hundredths of a dBm: -1234 is "-12.34 dBm".
CString PowerText(SHORT nHundredths);
// Ec/Io as the modem gives it, a positive number of dB below zero.
CString EcioText(WORD wEcio);
// "25 deg C / 77.0 deg F".
CString TemperatureText(LONG nCelsius);
// "0 - Cellular", "1 - PCS", empty for any other class.
CString BandClassText(DWORD dwBandClass);
// An active-set member's Ec/Io, in units of -0.5 dB: 9 is "-4.5 dBm".
CString ActiveSetEcioText(LONG nHalfDb);

}  // namespace protostats
