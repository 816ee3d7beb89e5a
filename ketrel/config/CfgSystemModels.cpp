/*
 * Keeps the system page's choices as list positions in text form and translates them to and from
 * modem values at each read and write. Serving system and mode are held per NAM, while the two
 * modem-wide fields live in slot 0. A failed modem call is logged and the calls after it still
 * run, so one refusal does not cost the other settings. The sounds page needs no translation and
 * is only a table for the common field model.
 */
#include "CfgSystemModels.h"

#include <stdlib.h>

#include "app/Utility.h"
#include "resource.h"

namespace {

const int kLogError = 3;
const char kSystemSource[] = "PPCfgSystem";
// "CDMA Only", "PCS CDMA Only", "Cellular CDMA Only".
const WORD kModes[CCfgSystemModel::ModeCount] = {1, 7, 8};

CString PositionText(int nPosition)
{
    CString text;
    text.Format("%d", nPosition);
    return text;
}

void LogFailure(LPCSTR lpszText, VYX_RCODE rc)
{
    // __LINE__ gives this line for every caller, so the text has to name the call that failed.
    CUtility::LogMessage(lpszText, kSystemSource, kLogError, __LINE__, (int)rc);
}

// A list position from a one-based modem value; none outside the list.
CString OneBased(WORD wValue, int nCount)
{
    // With a count of 4, value 1 becomes position 0 and 4 becomes 3, while 0 and 5 give -1.
    return PositionText(wValue >= 1 && wValue <= nCount ? wValue - 1 : -1);
}

// Seven positions, silent and six levels, taken from consecutive strings. Writes get half the
// time-out of reads.
const CfgField kSoundFields[] = {
    CfgWritesWithin(CfgList(IDC_SND_EARPIECE, IDS_SND_SILENT, IDS_SND_LEVEL_6, nullptr, 7, VyxPstGetEarPieceVolume,
                            VyxPstSetEarPieceVolume, TimesT(2), "VyxPstGetEarPieceVolume Failed: %i",
                            "VyxPstSetEarPieceVolume Failed: %i"),
                    TimesT(1)),
    CfgWritesWithin(CfgList(IDC_SND_KEY_BEEP, IDS_SND_SILENT, IDS_SND_LEVEL_6, nullptr, 7, VyxPstGetKeyBeepVolume,
                            VyxPstSetKeyBeepVolume, TimesT(2), "VyxPstGetKeyBeepVolume Failed: %i",
                            "VyxPstSetKeyBeepVolume Failed: %i"),
                    TimesT(1)),
};
static_assert(sizeof kSoundFields / sizeof kSoundFields[0] == CCfgSoundsModel::FieldCount, "a row per field");

}  // namespace

CCfgSystemModel::CCfgSystemModel() : CCfgNamModel(FieldCount)
{
    // Starts at "-1" because an empty slot would read as 0 through atoi and show the first item as
    // if it were chosen.
    for (int nam = 0; nam < 2; nam++)
        for (int field = 0; field < FieldCount; field++)
            Slot(field, nam) = PositionText(-1);
}

int CCfgSystemModel::ServingPosition(WORD wValue)
{
    // TRUE maps a modem value to a list position; ServingValue passes FALSE for the way back.
    return CUtility::MapSystemSelect(TRUE, wValue);
}

bool CCfgSystemModel::ServingValue(int nPosition, WORD* pwValue)
{
    // No selection has no value to map. On false the caller's variable is left untouched.
    if (nPosition < 0)
        return false;
    int value = CUtility::MapSystemSelect(FALSE, nPosition);
    if (value < 0)
        return false;
    *pwValue = (WORD)value;
    return true;
}

int CCfgSystemModel::ModePosition(WORD wValue)
{
    // 7 gives position 1 and 8 gives 2. A value not in the table, such as 3, shows as the first
    // item; it is not written back unless the user changes the list.
    for (int position = 0; position < ModeCount; position++)
        if (kModes[position] == wValue)
            return position;
    return 0;
}

WORD CCfgSystemModel::ModeValue(int nPosition)
{
    // Any position outside the list, -1 included, gives the first mode's value, so a modified mode
    // always has something to write.
    return nPosition >= 0 && nPosition < ModeCount ? kModes[nPosition] : kModes[0];
}

// Read at every showing; a choice not yet saved is kept, or leaving the
// page and coming back would silently put the modem's value back.
bool CCfgSystemModel::ReadModemWide()
{
    DWORD t = Timeout();
    WORD value = 0;
    if (!IsModified(CaiRev, 0)) {
        VYX_RCODE rc = VyxPstGetMobCaiRev(&value, t);
        Slot(CaiRev, 0) = rc == VYX_RC_OK ? OneBased(value, CaiRevCount) : PositionText(-1);
        if (rc != VYX_RC_OK)
            LogFailure("PstGetMobCaiRev Failed: %i", rc);
    }
    if (!IsModified(PrefRc, 0)) {
        VYX_RCODE rc = VyxPstGetPrefRC(&value, t);
        Slot(PrefRc, 0) = rc == VYX_RC_OK ? OneBased(value, PrefRcCount) : PositionText(-1);
        if (rc != VYX_RC_OK)
            LogFailure("PstGetPrefRC Failed: %i", rc);
    }
    // True even when both reads were skipped or failed, so the page fills its controls again at
    // each showing.
    return true;
}

void CCfgSystemModel::ReadNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    WORD value = 0;
    VYX_RCODE rc = VyxPstGetSystemPref(nam, &value, t);
    if (rc == VYX_RC_OK) {
        Slot(ServingSystem, nNam) = PositionText(ServingPosition(value));
    } else {
        // A failed read falls back to the first item here, unlike the modem-wide fields, which
        // show no selection.
        Slot(ServingSystem, nNam) = PositionText(0);
        LogFailure("VyxPstGetSystemPref Failed: %i", rc);
    }
    rc = VyxPstGetPrefMode(nam, &value, t);
    if (rc == VYX_RC_OK) {
        Slot(Mode, nNam) = PositionText(ModePosition(value));
    } else {
        Slot(Mode, nNam) = PositionText(0);
        LogFailure("VyxPstGetPrefMode Failed: %i", rc);
    }
}

void CCfgSystemModel::WriteModemWide()
{
    DWORD t = Timeout();
    // Adding 1 undoes OneBased: position 0 goes out as 1. Without the test for a negative
    // position, no selection would be sent as 0.
    int position = atoi(Slot(CaiRev, 0));
    if (IsModified(CaiRev, 0) && position >= 0) {
        VYX_RCODE rc = VyxPstSetMobCaiRev((WORD)(position + 1), t);
        if (rc != VYX_RC_OK)
            LogFailure("SetMobCaiRev Failed: %i", rc);
    }
    position = atoi(Slot(PrefRc, 0));
    if (IsModified(PrefRc, 0) && position >= 0) {
        VYX_RCODE rc = VyxPstSetPrefRC((WORD)(position + 1), t);
        if (rc != VYX_RC_OK)
            LogFailure("SetPrefRC Failed: %i", rc);
    }
}

void CCfgSystemModel::WriteNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    WORD value = 0;
    // The flag is tested first, then ServingValue fills the value. A position it cannot map is
    // passed over without a log line, and Write still clears the flag afterwards.
    if (IsModified(ServingSystem, nNam) && ServingValue(atoi(Slot(ServingSystem, nNam)), &value)) {
        VYX_RCODE rc = VyxPstSetSystemPref(nam, value, t);
        if (rc != VYX_RC_OK)
            LogFailure("VyxPstSetSystemPref Failed: %i", rc);
    }
    if (IsModified(Mode, nNam)) {
        VYX_RCODE rc = VyxPstSetPrefMode(nam, ModeValue(atoi(Slot(Mode, nNam))), t);
        if (rc != VYX_RC_OK)
            LogFailure("VyxPstSetPrefMode Failed: %i", rc);
    }
}

CCfgSoundsModel::CCfgSoundsModel() : CCfgFieldModel("PPCfgSounds", kSoundFields, FieldCount)
{
}
