// How an export reaches the modem: its arguments in order (what goes to the
// modem, where the answers go), sent over the session's link; answers are
// written back only when the call succeeded and each fits its place. A text
// gets at most size - 1 characters and a zero, never more.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <memory>

#include "VyxCodes.h"
#include "VyxTypes.h"

class CModemLink;

struct CallArg {
    enum Kind {
        InNumber,    // a value the caller passes
        InBytes,     // a text (without its zero) or a record passed in
        OutWord,     // 16 bits written back
        OutDword,    // 32 bits written back
        OutText,     // a text into a buffer of outSize bytes
        OutBytes,    // up to outSize bytes; the length goes to *outLength
        OutRecord,   // exactly outSize bytes
        InOutRecord, // a record the caller fills and the modem answers in full
        InOutWord,   // 16 bits passed in and written back
        Invalid,     // a null pointer where one is needed
    };
    Kind kind;
    DWORD number = 0;
    const void* in = nullptr;
    size_t inLength = 0;
    void* out = nullptr;
    size_t outSize = 0;
    DWORD* outLength = nullptr;
};

CallArg In(DWORD value);
CallArg InText(const char* text);
CallArg InRecord(const void* record, size_t size);
CallArg Out(WORD* value);
CallArg Out(DWORD* value);
CallArg Out(LONG* value);
CallArg OutText(char* buffer, DWORD size);
CallArg OutBytes(void* buffer, size_t size, DWORD* length);
CallArg OutRecord(void* record, size_t size);
CallArg InOut(void* record, size_t size);
CallArg InOut(WORD* value);

// Runs an export's body; no exception leaves the library, which the program
// calls through C: one becomes a general failure.
template <typename Body>
VYX_RCODE Guarded(Body body)
{
    try {
        return body();
    } catch (...) {
        return VYX_RC_FAILED;
    }
}

// A call with the caller's time-out, and one for the functions that take none.
VYX_RCODE CallModem(const char* name, DWORD timeout, std::initializer_list<CallArg> args);
VYX_RCODE CallModemUntimed(const char* name, std::initializer_list<CallArg> args);

// The open session's link, or none.
std::shared_ptr<CModemLink> CurrentLink();
void SetCurrentLink(std::shared_ptr<CModemLink> link);
