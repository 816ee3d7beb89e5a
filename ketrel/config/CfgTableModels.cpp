/*
 * Defines the field tables of three configuration pages and the code for settings that one row
 * with a getter and a setter cannot express. The data page hands its table to the base class and
 * adds nothing. The features page also translates one list position to and from a pair of modem
 * values. The emergency page replaces Load and Write, because its numbers lie in phone book
 * entries whose place the modem must give first: Load keeps the index of the user's first entry,
 * and Write depends on it. Fields are addressed by number, so each table must follow its FieldId
 * enum.
 */
#include "CfgTableModels.h"

#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// One control per octet of the address, from the first octet to the last; the array's order is the
// order of the address.
const UINT kPrimaryDns[4] = {IDC_DATA_DNS1_1, IDC_DATA_DNS1_2, IDC_DATA_DNS1_3, IDC_DATA_DNS1_4};
const UINT kSecondaryDns[4] = {IDC_DATA_DNS2_1, IDC_DATA_DNS2_2, IDC_DATA_DNS2_3, IDC_DATA_DNS2_4};
// "Pre 707" and "IS707".
const WORD kServiceOptions[] = {0, 2};

// The rows stand in the order of CCfgDataModel::FieldId, because a field is looked up by its
// number. Put a new row at the same place as its enum value. The service option row passes
// kServiceOptions since its modem values are not the list positions: position 1 stands for the
// value 2.
const CfgField kDataFields[] = {
    CfgOctets(kPrimaryDns, VyxPstGetPrimaryDns, VyxPstSetPrimaryDns, TimesT(1), "VyxPstGetPrimaryDns Failed: %i",
              nullptr),
    CfgOctets(kSecondaryDns, VyxPstGetSecondaryDns, VyxPstSetSecondaryDns, TimesT(1),
              "VyxPstGetSecondaryDns Failed: %i", nullptr),
    CfgEdit(IDC_DATA_PKT_DIAL, 0, VyxPstGetPktCallDialString, VyxPstSetPktCallDialString, TimesT(1),
            "VyxPstGetPktCallDialString Failed: %i", nullptr),
    CfgList(IDC_DATA_MDR_MODE, IDS_MDR_ONLY, IDS_MDR_SO33, nullptr, 4, VyxPstGetMdrDataMode, VyxPstSetMdrDataMode,
            TimesT(1), "VyxPstGetMdrDataMode Failed: %i", nullptr),
    CfgList(IDC_DATA_SVC_OPTION, IDS_DATA_PRE707, IDS_DATA_IS707, kServiceOptions, 2, VyxPstGetDataCallOption,
            VyxPstSetDataCallOption, TimesT(1), "VyxPstGetDataCallOption Failed: %i",
            "SetDataCallOption failed! (%i)"),
    CfgCheck(IDC_DATA_QNC, VyxPstGetQncCallEnable, VyxPstSetQncCallEnable, TimesT(1),
             "VyxPstGetQncCallEnable Failed: %i", nullptr),
    CfgCheck(IDC_DATA_SCRM, VyxPstGetScrmEnabled, VyxPstSetScrmEnabled, TimesT(1), "VyxPstGetScrmEnabled Failed: %i",
             nullptr),
    CfgCheck(IDC_DATA_PPP_DETECT, VyxPstGetDataPktAutoDetect, VyxPstSetDataPktAutoDetect, TimesT(1),
             "VyxPstGetDataPktAutoDetect Failed: %i", nullptr),
    CfgCheck(IDC_DATA_CREATE_QNC, VyxPriGetCreateQnc, VyxPriSetCreateQnc, TimesT(2), "Get CreateQNC failed! (%i)",
             "Set CreateQNC failed! (%i)"),
    CfgEdit(IDC_DATA_QNC_DIAL, 0, VyxPstGetQncDialString, VyxPstSetQncDialString, TimesT(2),
            "Get QNCDialstr failed! (%i)", "Set QNCDialstr failed! (%i)"),
};
// Compares the number of rows with the enum, ten on both sides. It catches a missing or extra row,
// but two rows in swapped order still compile and exchange their settings.
static_assert(sizeof kDataFields / sizeof kDataFields[0] == CCfgDataModel::FieldCount, "a row per field");

// Auto redial's positions: off, then every 10, 20, 30 and 60 seconds.
const WORD kRedialSeconds[] = {0, 10, 20, 30, 60};
// Must equal the length of kRedialSeconds: the read loop and the range check before the write both
// use it as their bound for that array.
const int kRedialPositions = 5;

// Auto redial is a custom row because its position stands for two modem values; the row gives just
// the control and its texts, and ReadCustom and WriteCustom make the calls. The other rows carry
// their own getter and setter. The last one waits a fixed 5000 ms instead of a multiple of the
// page's time-out.
const CfgField kFeatureFields[] = {
    CfgCustom(CfgControlKind::List, IDC_FEAT_AUTO_REDIAL, 0, IDS_REDIAL_OFF, IDS_REDIAL_60),
    CfgList(IDC_FEAT_VOICE_PRIVACY, IDS_PRIVACY_STANDARD, IDS_PRIVACY_ENHANCED, nullptr, 2, VyxPstGetVoicePrivacy,
            VyxPstSetVoicePrivacy, TimesT(2), "VyxPstGetVoicePrivacy Failed: %i", "VyxPstSetVoicePrivacy Failed: %i"),
    CfgList(IDC_FEAT_DTMF_TYPE, IDS_DTMF_CONTINUOUS, IDS_DTMF_BURST, nullptr, 2, VyxGetDtmfMode, VyxSetDtmfMode,
            TimesT(2), "VyxGetDtmfMode Failed: %i", "VyxSetDtmfMode Failed: %i"),
    CfgList(IDC_FEAT_ROAM_RINGER, IDS_ROAM_RINGER_OFF, IDS_ROAM_RINGER_ON, nullptr, 2, VyxPstGetRoamRinger,
            VyxPstSetRoamRinger, TimesT(2), "VyxPstGetRoamRinger Failed: %i", "VyxPstSetRoamRinger Failed: %i"),
    CfgCheck(IDC_FEAT_PRIVACY_ALERT, VyxPstGetVoicePrivacyAlert, VyxPstSetVoicePrivacyAlert, TimesT(2),
             "VyxPstGetVoicePrivacyAlert Failed: %i", "VyxPstSetVoicePrivacyAlert Failed: %i"),
    CfgCheck(IDC_FEAT_SVC_AREA_ALERT, VyxPstGetServiceAreaAlert, VyxPstSetServiceAreaAlert, TimesT(2),
             "VyxPstGetServiceAreaAlert Failed: %i", "VyxPstSetServiceAreaAlert Failed: %i"),
    CfgCheck(IDC_FEAT_CALL_FADE_ALERT, VyxPstGetCallFadeAlert, VyxPstSetCallFadeAlert, TimesT(2),
             "VyxPstGetCallFadeAlert Failed: %i", "VyxPstSetCallFadeAlert Failed: %i"),
    CfgCheck(IDC_FEAT_MINUTE_ALERT, VyxPstGetMinuteCallBeep, VyxPstSetMinuteCallBeep, TimesT(2),
             "VyxPstGetMinuteCallBeep Failed: %i", "VyxPstSetMinuteCallBeep Failed: %i"),
    CfgList(IDC_FEAT_MSG_VOLUME, IDS_MSG_VOLUME_SILENT, IDS_MSG_VOLUME_6, nullptr, 7, VyxPstGetMessageAlertVolume,
            VyxPstSetMessageAlertVolume, TimesT(2), "VyxPstGetMessageAlertVolume Failed: %i",
            "VyxPstSetMessageAlertVolume Failed: %i"),
    CfgList(IDC_FEAT_SMS_TIME, IDS_SMS_TIME_UTC, IDS_SMS_TIME_ADJUSTED, nullptr, 2, VyxPstGetSmsTimeFormat,
            VyxPstSetSmsTimeFormat, TimesT(2), "VyxPstGetSmsTimeFormat Failed: %i",
            "VyxPstSetSmsTimeFormat Failed: %i"),
    CfgCheck(IDC_FEAT_SMS_REMINDER, VyxPstGetSmsReminderTone, VyxPstSetSmsReminderTone, TimesT(2),
             "VyxPstGetSmsReminderTone Failed: %i", "VyxPstSetSmsReminderTone Failed: %i"),
    CfgCheck(IDC_FEAT_TRAFFIC_ONLY, VyxPstGetSmsTrafficOnly, VyxPstSetSmsTrafficOnly, TimesT(2),
             "VyxPstGetSmsTrafficOnly Failed: %i", "VyxPstSetSmsTrafficOnly Failed: %i"),
    // Bit 0 of the carrier's data warning mask: warn before 1x use.
    CfgMaskBit(IDC_FEAT_DATA_WARNING, 0x01, VyxPriGetDataWarningMask, VyxPriSetDataWarningMask, FixedMs(5000),
               "VyxPriGetDataWarningMask Failed: %i", "VyxPriSetDataWarningMask Failed: %i"),
};
static_assert(sizeof kFeatureFields / sizeof kFeatureFields[0] == CCfgFeaturesModel::FieldCount, "a row per field");

// These rows have no getter or setter, as an entry's index is known only after the modem was
// asked. The three user rows and the five carrier rows must each stay together and in order,
// because ReadSet and Write find a field as the set's first field plus k.
const CfgField kEmergencyFields[] = {
    CfgCustom(CfgControlKind::Edit, IDC_E911_USER1),     CfgCustom(CfgControlKind::Edit, IDC_E911_USER2),
    CfgCustom(CfgControlKind::Edit, IDC_E911_USER3),     CfgCustom(CfgControlKind::Edit, IDC_E911_CARRIER1),
    CfgCustom(CfgControlKind::Edit, IDC_E911_CARRIER2),  CfgCustom(CfgControlKind::Edit, IDC_E911_CARRIER3),
    CfgCustom(CfgControlKind::Edit, IDC_E911_CARRIER4),  CfgCustom(CfgControlKind::Edit, IDC_E911_CARRIER5),
    CfgCustom(CfgControlKind::Edit, IDC_E911_HARD_CODED),
};
static_assert(sizeof kEmergencyFields / sizeof kEmergencyFields[0] == CCfgEmergencyModel::FieldCount,
              "a row per field");

const char kEmergencySource[] = "PPCfgEmergency";
// Shown as it stands: Load copies this text to its field without a modem call, and Write does not
// touch it.
const char kHardCoded[] = "911, *911, #911";
// The size of the buffers for an entry's number and name. The number's last byte is forced to
// zero, so at most 79 characters of it are shown.
const DWORD kEntrySize = 80;
// Indexed by an entry's place in its set, so the list needs as many messages as the set has
// entries. The same holds for the carrier and write lists below.
const LPCSTR kUserReadFailed[] = {"VyxPstGetDialPhonebook-User1() Failed: %i",
                                  "VyxPstGetDialPhonebook-User2() Failed: %i",
                                  "VyxPstGetDialPhonebook-User3() Failed: %i"};
const LPCSTR kCarrierReadFailed[] = {
    "VyxPstGetDialPhonebook-Car1() Failed: %i", "VyxPstGetDialPhonebook-Car2() Failed: %i",
    "VyxPstGetDialPhonebook-Car3() Failed: %i", "VyxPstGetDialPhonebook-Car4() Failed: %i",
    "VyxPstGetDialPhonebook-Car5() Failed: %i"};
const LPCSTR kUserWriteFailed[] = {"VyxPstSetDialPhonebook-User1() Failed: %i",
                                   "VyxPstSetDialPhonebook-User2() Failed: %i",
                                   "VyxPstSetDialPhonebook-User3() Failed: %i"};
// The name stored with each user entry, by the entry's place in the set.
const char* const kUserNames[] = {"1", "2", "3"};

}  // namespace

CCfgDataModel::CCfgDataModel() : CCfgFieldModel("PPCfgData", kDataFields, FieldCount)
{
}

CCfgFeaturesModel::CCfgFeaturesModel() : CCfgFieldModel("PPCfgFeatures", kFeatureFields, FieldCount)
{
}

// Off whatever the interval; an interval the list does not offer leaves
// the list as it was, and so does a failed read.
void CCfgFeaturesModel::ReadCustom(int nField)
{
    if (nField != AutoRedial)
        return;
    WORD enabled = 0, seconds = 0;
    VYX_RCODE rc = VyxPstGetAutoRedial(&enabled, &seconds, TimeoutOf(Field(nField)));
    if (rc != VYX_RC_OK) {
        LogFailure("VyxPstGetAutoRedial Failed: %i", rc);
        return;
    }
    // The flag decides before the interval is looked at, so an answer of (0, 30) shows as off and
    // not as the 30-second entry.
    if (enabled == 0) {
        SetPosition(nField, 0);
        return;
    }
    // Starts at 1 because position 0 means off. An enabled interval of 30 matches
    // kRedialSeconds[3] and selects position 3, while 45 matches nothing and sets no position.
    for (int position = 1; position < kRedialPositions; position++)
        if (kRedialSeconds[position] == seconds)
            SetPosition(nField, position);
}

// The reverse of ReadCustom: one position gives both halves of the pair. Position 3 is sent as (1,
// 30) and position 0 as (0, 0). Without a selection the position is -1, nothing is sent and the
// modem keeps its setting.
void CCfgFeaturesModel::WriteCustom(int nField)
{
    int position = Position(nField);
    if (nField != AutoRedial || position < 0 || position >= kRedialPositions)
        return;
    VYX_RCODE rc =
        VyxPstSetAutoRedial(position == 0 ? 0 : 1, kRedialSeconds[position], TimeoutOf(Field(nField)));
    if (rc != VYX_RC_OK)
        LogFailure("VyxPstSetAutoRedial Failed: %i", rc);
}

CCfgEmergencyModel::CCfgEmergencyModel() : CCfgFieldModel(kEmergencySource, kEmergencyFields, FieldCount)
{
}

// Gets the set's first phone book index and a mask of present entries, then reads the entries
// whose bit is set. With first = 100 and mask = 0x5, entries 100 and 102 go to nFirstField and
// nFirstField + 2. *pwFirst is assigned only after the information call succeeded, so a value the
// caller put there beforehand survives a failure. nCount must not exceed the messages in
// ppszEntryFailed.
void CCfgEmergencyModel::ReadSet(WORD wSet, int nFirstField, int nCount, LPCSTR lpszInfoFailed,
                                 const LPCSTR* ppszEntryFailed, WORD* pwFirst)
{
    DWORD timeout = 2 * Timeout();
    WORD first = 0, unused = 0, mask = 0;
    VYX_RCODE rc = VyxGetE911Info(wSet, &first, &unused, &mask, timeout);
    if (rc != VYX_RC_OK) {
        LogFailure(lpszInfoFailed, rc);
        return;
    }
    *pwFirst = first;
    for (int k = 0; k < nCount; k++) {
        if (!(mask & (1 << k)))
            continue;
        // Declared inside the loop so that each entry starts with empty buffers and cannot show
        // the text of the one before.
        char number[kEntrySize] = "";
        char name[kEntrySize] = "";
        WORD a = 0, b = 0;
        rc = VyxPstGetDialPhonebook((WORD)(first + k), &a, &b, number, sizeof number, name, sizeof name, timeout);
        // The assignment to the field reads up to the first zero, so one is forced into the buffer
        // whatever the call left there.
        number[sizeof number - 1] = '\0';
        if (rc != VYX_RC_OK) {
            LogFailure(ppszEntryFailed[k], rc);
            number[0] = '\0';
        }
        Part(nFirstField + k) = number;
    }
}

// The user index is set to unknown before anything is read. If the information call fails, no
// index from an earlier load remains and Write sends nothing. The set number 1 selects the user's
// entries and 0 the carrier's.
void CCfgEmergencyModel::Load()
{
    m_wFirstUser = UnknownIndex;
    ReadSet(1, User1, UserCount, "VyxGetE911Info-UserDefined() Failed: %i", kUserReadFailed, &m_wFirstUser);
    // Receives the index that ReadSet reports and is then dropped, as carrier entries are not
    // written.
    WORD firstCarrier = 0;
    ReadSet(0, Carrier1, CarrierCount, "VyxGetE911Info-Carrier() Failed: %i", kCarrierReadFailed, &firstCarrier);
    Part(HardCoded) = kHardCoded;
}

// The program dials by its own lists of emergency numbers; they follow the
// modem at once.
void CCfgEmergencyModel::Write()
{
    bool bWritten = false;
    for (int k = 0; k < UserCount; k++) {
        // The index check also protects the sum below: with 0xFFFF as the first index, k = 1 would
        // wrap to entry 0 and overwrite whatever lies there.
        if (!IsModified(User1 + k) || !IsUserIndexKnown())
            continue;
        CString number = Part(User1 + k);
        // The first entry's write waits t, the others 2t.
        DWORD timeout = k == 0 ? Timeout() : 2 * Timeout();
        // The entry's index is the first one plus its place in the set, so with a first index of
        // 100 the third user number goes to entry 102.
        VYX_RCODE rc = VyxPstSetDialPhonebook((WORD)(m_wFirstUser + k), 3, (WORD)number.GetLength(), number,
                                              kUserNames[k], timeout);
        if (rc != VYX_RC_OK) {
            LogFailure(kUserWriteFailed[k], rc);
            Part(User1 + k).Empty();
        }
        bWritten = true;
    }
    // Cleared after the loop, which needs the marks to tell the changed numbers from the others.
    ClearModified();
    if (bWritten && g_pAppData)
        g_pAppData->LoadEmergencyNumbers();
}
