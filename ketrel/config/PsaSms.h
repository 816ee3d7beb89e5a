// The decoder of provisioning triggers that arrive by SMS. Each SMS store
// holds one, which keeps what it has received between fetches. For now a
// trigger is one segment whose bytes are the server address.
#pragma once

#include <afx.h>

#include <string>

class CPsaSms {
public:
    enum { VYX_PSA_SMS_OK = 0, VYX_PSA_SMS_DONE = 1, VYX_PSA_SMS_FAIL = 8 };
    static const int kTriggerBufferSize = 512;

    CPsaSms() {}

    // Takes one segment: OK while more are expected, DONE when the trigger
    // is whole, FAIL (and cleared) when the data is missing or does not fit.
    int PSA_SMS_Build(const BYTE* pData, DWORD nLength);
    // Non-zero with the trigger text, zero-terminated within nSize bytes,
    // once the trigger is whole.
    int PSA_SMS_GetTrigger(char* pszBuffer, int nSize) const;
    void ClearSettings();

private:
    std::string m_trigger;
    bool m_bDone = false;
};
