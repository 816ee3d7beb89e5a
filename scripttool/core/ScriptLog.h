// The record one run appends to "ZJScriptLog.log": a header naming the
// modem, then the log view's text with Windows line ends made plain.
#pragma once

#include <afx.h>

struct CScriptDeviceInfo {
    CString strImei;
    CString strSerial;
    CString strFsn;
    CString strZjFirmware;
    CString strModemFirmware;
    CString strDeviceName;
    CString strCardType;
};

class CScriptLog {
public:
    // lpszWhen is the local time already formatted by the caller.
    static CString Compose(LPCSTR lpszWhen, const CScriptDeviceInfo& info, LPCSTR lpszView);
    // The card type code's name; empty for codes the tool does not know.
    static LPCSTR CardTypeName(DWORD dwType);
};
