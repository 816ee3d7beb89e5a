// The log file's record.
#include "ScriptLog.h"

// Builds the record as one string for the caller to write, and turns card type codes into names by
// table lookup. Compose touches no file and takes the time as text, so its result depends on its
// arguments alone.
CString CScriptLog::Compose(LPCSTR lpszWhen, const CScriptDeviceInfo& info, LPCSTR lpszView)
{
    // Texts from the modem are appended, never used as a format.
    CString strLog("\nLog Written: ");
    strLog += lpszWhen;
    strLog += "\nZJ FSN: ";
    strLog += info.strFsn;
    strLog += "\nZJ Name: ";
    strLog += info.strDeviceName;
    strLog += "\nZJ Firmware: ";
    strLog += info.strZjFirmware;
    strLog += "\nModem Firmware: ";
    strLog += info.strModemFirmware;
    strLog += "\n************************** Log Start **************************\n";
    CString strView(lpszView);
    // Only the view is converted; the header fields go in as they are.
    strView.Replace("\r\n", "\n");
    strLog += strView;
    strLog += "\n*************************** Log End ***************************\n";
    return strLog;
}

LPCSTR CScriptLog::CardTypeName(DWORD dwType)
{
    static const LPCSTR kNames[] = {"none", "LKLyra", "ZJSola", "LKSola", "Sola-B",
                                    "Sola-BA", "LKPavik", "LKTarn", "ZJTarn"};
    // The code is the index, so the order of names matters. Codes 0 to 8 have names; 9 and up give
    // an empty string.
    return dwType < sizeof kNames / sizeof kNames[0] ? kNames[dwType] : "";
}
