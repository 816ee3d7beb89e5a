// The data-call start's decisions.
#include "DataCallRoute.h"

#include <string.h>

namespace {

// Decides whether a data call may start and which way it is made, without starting anything or
// keeping state. Admit judges the session's state and the call in progress; Choose matches the
// entry name against the special entries in a fixed order, where the first match wins.
struct FifoRow {
    LPCSTR lpszEntry;
    LPCSTR lpszShown;
};

// Names the modem originates itself; case counts.
const FifoRow kFifoRows[] = {
    {"FIFOQNC", "FIFO - QNC"},
    {"FIFO1X", "FIFO - 1x"},
    {"FIFOBEST", "FIFO - Best"},
};

const int kStateSessionOpened = 0, kStateNoSession = 1, kStateIdle = 2, kStateInUse = 3;
// Kind 3 has no name here; Admit lets it through by its default case.
const int kKindPacket = 0, kKindRasPacket = 1, kKindVoice = 2, kKindCall = 4;

}  // namespace

CDataCallRoute::Admission CDataCallRoute::Admit(int nState, int nCallKind, BOOL bForce, BOOL bCallActive)
{
    if (nState == kStateSessionOpened || nState == kStateNoSession)
        return AdmitNoSession;
    if (nState == kStateIdle)
        return AdmitGo;
    if (nState != kStateInUse)
        return AdmitRefused;
    // Only state 3 gets this far. bForce overrides an active packet call or kind 4, but neither a
    // RAS packet call nor a voice call.
    switch (nCallKind) {
    case kKindRasPacket:
        return AdmitRefused;
    case kKindVoice:
        return AdmitVoiceBusy;
    case kKindPacket:
    case kKindCall:
        return !bForce && bCallActive ? AdmitInUse : AdmitGo;
    default:
        return AdmitGo;
    }
}

// Choose uses the NULL result as its test for an ordinary name. The entry must not be NULL.
LPCSTR CDataCallRoute::FifoDisplayName(LPCSTR lpszEntry)
{
    for (const FifoRow& row : kFifoRows) {
        if (strcmp(lpszEntry, row.lpszEntry) == 0)
            return row.lpszShown;
    }
    return NULL;
}

CDataCallRoute::Way CDataCallRoute::Choose(const Request& request)
{
    if (IsVehicleFirstPass(request.nSwitchMode, request.bFirstPass))
        return WayVehicle;
    // This entry is settled here whatever its method. The QNC entry below, with a method other
    // than 1, goes on to the remaining tests and normally ends as dial-up.
    if (_stricmp(request.lpszEntry, request.lpsz1xEntry) == 0)
        return request.nMethod1x == 1 && !request.bTamsel ? Way1xModem : Way1xDialUp;
    if (_stricmp(request.lpszEntry, request.lpszQncEntry) == 0 && request.nMethodQnc == 1)
        return WayQncModem;
    if (FifoDisplayName(request.lpszEntry))
        return WayFifo;
    return WayDialUp;
}
