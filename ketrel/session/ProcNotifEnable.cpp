// Switching the modem's notification kinds on after the session opened and
// off at exit. Each kind is asked for on its own; one that fails is logged
// and the program runs on without it. The heartbeat goes last on the way
// out, so the main window's watch for a lost modem has it to the end.
#include "ProcNotif.h"

#include <string.h>

#include "ModemCall.h"
#include "app/Utility.h"

namespace {

const char kSource[] = "ProcNotif";
enum { LOW = 0, ERR = 3 };

// The modem is told this size in dwSize, so the number and the library's struct must agree. If the
// struct's layout changes, the static_assert below stops the build instead of letting a wrong size
// reach the modem.
const DWORD kZjGroupSize = 496;
const DWORD kZjFirst = 53;
// Inclusive at both ends: 53 to 66 makes 14 ids.
const DWORD kZjLast = 66;
const UINT kZjStopTimeouts = 5;
const DWORD kStopSettleMs = 500;
static_assert(sizeof(VYX_ZJ_NOTIFY_GROUP) == kZjGroupSize, "the group block the modem reads");

// One row serves both directions. The failure texts go to the log as its message, with the
// library's result code as the value. Row 0 has a special part: the switch-off loop starts at row
// 1 and stops row 0 by itself at the end, so the heartbeat must stay first in the table.
struct Kind {
    DWORD id;
    const char* failedOn;   // logged when enabling fails (the result as value)
    const char* failedOff;  // logged when disabling fails
};

// In the order they are switched on; off goes the same way, heartbeat last.
const Kind kKinds[] = {
    {VYX_NOTIFY_HeartBeat, "VyxNotify(VYX_NOTIFY_HeartBeat) Failed", "VyxStopNotify(HeartBeat) Failed (%i)"},
    {VYX_NOTIFY_Rssi, "VyxNotify(VYX_NOTIFY_Rssi) Failed", "VyxStopNotify(Rssi) Failed (%i)"},
    {VYX_NOTIFY_ServiceIndication, "VyxNotify(VYX_NOTIFY_ServiceIndication) Failed",
     "VyxStopNotify(Serv) Failed (%i)"},
    {VYX_NOTIFY_RoamingStatus, "VyxNotify(VYX_NOTIFY_RoamingStatus) Failed", "VyxStopNotify(Roam) Failed (%i)"},
    {VYX_NOTIFY_V42BisEnabled, "VyxNotify(VYX_NOTIFY_V42BisEnabled) Failed", "VyxStopNotify(V42) Failed (%i)"},
    {VYX_NOTIFY_HeadsetState, "VyxNotify(VYX_NOTIFY_HeadsetState) Failed", "VyxStopNotify(Headset) Failed (%i)"},
    {VYX_NOTIFY_SmsStatus, "VyxNotify(VYX_NOTIFY_SmsStatus) Failed", "VyxStopNotify(SMS) Failed (%i)"},
    {VYX_NOTIFY_CallNotificationStatus, "VyxNotify(VYX_NOTIFY_CallNotificationStatus) Failed",
     "VyxStopNotify(CallNotif) Failed (%i)"},
    {VYX_NOTIFY_CallCallerID, "VyxNotify(VYX_NOTIFY_CallCallerID) Failed", "VyxStopNotify(CallID) Failed (%i)"},
    {VYX_NOTIFY_CallByteCounter, "VyxNotify(VYX_NOTIFY_CallByteCounter) Failed",
     "VyxStopNotify(bytecnt) Failed (%i)"},
    {VYX_NOTIFY_SmsSendStatus, "VyxNotify(VYX_NOTIFY_SmsSendStatus) Failed", "VyxStopNotify Failed (%i)"},
    {VYX_NOTIFY_Prev, "VyxNotify(VYX_NOTIFY_Prev) Failed", "VyxStopNotify(Prev) Failed (%i)"},
    {VYX_NOTIFY_CallPrivacy, "VyxNotify(VYX_NOTIFY_CallPrivacy) Failed", "VyxStopNotify(Priv) Failed (%i)"},
    {VYX_NOTIFY_E911Mode, "VyxNotify(VYX_NOTIFY_E911Mode) Failed", "VyxStopNotify(911) Failed (%i)"},
    {VYX_NOTIFY_TechPacketZone, "VyxNotify(VYX_NOTIFY_TechPacketZone) Failed", "VyxStopNotify(Tech) Failed (%i)"},
    {VYX_NOTIFY_FlashBurn, "NOTIFY_FlashBurn ena Failed(%u)", "VyxStopNotify(Flash) Failed (%i)"},
    {VYX_NOTIFY_ExcSPCFail, "NOTIFY_ExcSPCFail ena Failed(%u)", "VyxStopNotify(SPC) Failed (%i)"},
    {VYX_NOTIFY_PowerSaveEnter, "NOTIFY_PowerSaveEnter ena Failed(%u)", "VyxStopNotify(PwrSve) Failed (%i)"},
    {VYX_NOTIFY_PowerSaveExit, "NOTIFY_PowerSaveExit ena Failed(%u)", "VyxStopNotify(PwrSve2) Failed (%i)"},
};

void LogFailure(LPCSTR lpszText, int nLine, VYX_RCODE rc)
{
    CUtility::LogMessage(lpszText, kSource, ERR, nLine, static_cast<int>(rc));
}

// A failure is logged and not returned, so the caller's loop goes on to the next kind and one
// refusal can't leave the rest switched on.
void StopKind(const Kind& kind)
{
    VYX_RCODE rc = VyxStopNotify(kind.id, ModemTimeout());
    if (rc != VYX_RC_OK)
        LogFailure(kind.failedOff, __LINE__, rc);
}

}  // namespace

BOOL ProcNotif::EnableNotifications(BOOL bOn)
{
    const size_t nKinds = sizeof kKinds / sizeof kKinds[0];
    if (bOn) {
        // The ZJ group is not in kKinds; it has its own library calls, and it goes first in both
        // directions.
        EnableZjNotifications(TRUE);
        CUtility::LogMessage("EnableNotifications(true)", kSource, LOW, __LINE__);
        for (const Kind& kind : kKinds) {
            VYX_RCODE rc = VyxNotify(kind.id, ModemTimeout());
            if (rc != VYX_RC_OK)
                LogFailure(kind.failedOn, __LINE__, rc);
        }
        return TRUE;
    }
    CUtility::LogMessage("EnableNotifications(false)", kSource, LOW, __LINE__);
    EnableZjNotifications(FALSE);
    // Starts at 1 to pass over the heartbeat in row 0, which is stopped after the loop.
    for (size_t i = 1; i < nKinds; ++i)
        StopKind(kKinds[i]);
    StopKind(kKinds[0]);
    // Holds the calling thread for half a second after the last stop. RestartNotifications goes
    // through here too, so its switching on begins only after this pause.
    Sleep(kStopSettleMs);
    return TRUE;
}

BOOL ProcNotif::EnableZjNotifications(BOOL bOn)
{
    VYX_RCODE rc;
    if (bOn) {
        VYX_ZJ_NOTIFY_GROUP group;
        // Must come before the loop below: dwCount is the loop's write index and has to start at
        // 0. It also leaves the unused id slots at zero.
        memset(&group, 0, sizeof group);
        group.dwSize = kZjGroupSize;
        // Fills slots 0 to 13 and leaves dwCount at 14: id 53 lands in slot 0, id 66 in slot 13.
        for (DWORD id = kZjFirst; id <= kZjLast; ++id)
            group.dwIds[group.dwCount++] = id;
        rc = VyxEnableZjNotif(&group, ModemTimeout());
        if (rc != VYX_RC_OK)
            LogFailure("VyxEnableZjNotif Failed (%i)", __LINE__, rc);
    } else {
        rc = VyxStopAllZjNotif(ModemTimeout(kZjStopTimeouts));
        if (rc != VYX_RC_OK)
            LogFailure("VyxStopAllZjNotif Failed (%i)", __LINE__, rc);
    }
    return TRUE;
}

BOOL ProcNotif::RestartNotifications()
{
    // Switching off first sends every kind through a stop before it is asked for again. Failures
    // on the way down are only logged, so the switching on happens regardless.
    EnableNotifications(FALSE);
    return EnableNotifications(TRUE);
}
