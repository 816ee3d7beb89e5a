/*
 * Describes three pages as tables that tie each control to its modem getter, setter, time-out and
 * log texts, and hands them to the common field model. Fields built with CfgCustom go through
 * ReadCustom and WriteCustom, which cover calls of another shape, such as two output buffers or a
 * lock that needs the user's consent. Changing the access lock also needs a host, set beforehand,
 * which asks the questions and passes the new state on.
 */
#include "CfgSecurityModels.h"

#include "resource.h"

namespace {

const char kSecuritySource[] = "PPCfgSecurity";
const char kSettingsSource[] = "PPCfgSettings";
const DWORD kTextSize = 256;

const CfgField kSecurityFields[] = {
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_PAP_USER, 0, VyxPstGetPapUserId, VyxPstSetPapUserId, TimesT(2),
                               "VyxPstGetPapUserId Failed: %i", "VyxPstSetPapUserId Failed: %i")),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_PAP_PASSWORD, 0, VyxPstGetPapPassword, VyxPstSetPapPassword, TimesT(2),
                               "VyxPstGetPapPassword Failed: %i", "VyxPstSetPapPassword Failed: %i")),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_SIP1_USER, 0, VyxPstGetSipUserId, VyxPstSetSipUserId, TimesT(2),
                               "VyxPstGetSipUserId Failed: %i", "VyxPstSetSipUserId Failed: %i")),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_SIP1_PASSWORD, 0, VyxPstGetSipPassword, VyxPstSetSipPassword, TimesT(2),
                               "VyxPstGetSipPassword Failed: %i", "VyxPstSetSipPassword Failed: %i")),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_SIP2_USER, 0, VyxPstGetSip2UserId, VyxPstSetSip2UserId, TimesT(2),
                               "VyxPstGetSip2UserId Failed: %i", "VyxPstSetSip2UserId Failed: %i")),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC_SIP2_PASSWORD, 0, VyxPstGetSip2Password, VyxPstSetSip2Password, TimesT(2),
                               "VyxPstGetSip2Password Failed: %i", "VyxPstSetSip2Password Failed: %i")),
};
// Catches a missing or surplus row but not two swapped ones. The rows must follow the FieldId
// order by hand, or a user id would be handled as a password.
static_assert(sizeof kSecurityFields / sizeof kSecurityFields[0] == CCfgSecurityModel::FieldCount,
              "a row per field");

// The lock-mode list takes two consecutive strings, so the string after IDS_PREF_LOCK_NEVER in the
// resources must stay its second item.
const CfgField kSecurity2Fields[] = {
    CfgList(IDC_SEC2_LOCK_MODE, IDS_PREF_LOCK_NEVER, IDS_PREF_LOCK_NEVER + 1, nullptr, 2,
            VyxPstGetModemAutoPowerLock, VyxPstSetModemAutoPowerLock, TimesT(2),
            "VyxPstGetModemAutoPowerLock Failed: %i", "VyxPstSetModemAutoPowerLock Failed: %i"),
    EmptiedOnWriteFail(CfgEdit(IDC_SEC2_LOCK_CODE, 4, VyxPstGetModemAccessLockCode, VyxPstSetModemAccessLockCode,
                               TimesT(2), "VyxPstGetModemAccessLockCode Failed: %i",
                               "VyxPstSetModemAccessLockCode Failed: %i")),
    CfgCustom(CfgControlKind::Check, IDC_SEC2_LOCK_MODEM),
};
static_assert(sizeof kSecurity2Fields / sizeof kSecurity2Fields[0] == CCfgSecurity2Model::FieldCount,
              "a row per field");

// The codes have no setter: this page never writes them.
const CfgField kSettingsFields[] = {
    CfgEdit(IDC_SET_SPC, 6, VyxPstGetServProgCode, nullptr, TimesT(2), nullptr, nullptr),
    CfgEdit(IDC_SET_FIELD_SERVICE, 6, VyxPstGetFieldServCode, nullptr, TimesT(2), nullptr, nullptr),
    CfgCustom(CfgControlKind::Edit, IDC_SET_WARRANTY, 20),
    CfgEdit(IDC_SET_OTKSL, 6, VyxPstGetOneTimeSubsidyLock, nullptr, TimesT(2), nullptr, nullptr),
    CfgCustom(CfgControlKind::Edit, IDC_SET_OTKSL_USES, 3),
    CfgCustom(CfgControlKind::Edit, IDC_SET_OTKSL_FAILURES, 3),
    CfgCustom(CfgControlKind::List, IDC_SET_SCI),
    KeptOnReadFail(CfgList(IDC_SET_CURRENT_NAM, 0, 0, nullptr, 2, VyxPstGetCurrentNam, VyxPstSetCurrentNam,
                           TimesT(2), nullptr, nullptr)),
    KeptOnReadFail(CfgCheck(IDC_SET_SPC_CHANGE, VyxPstGetSpcChgEnabled, nullptr, TimesT(2), nullptr, nullptr)),
};
static_assert(sizeof kSettingsFields / sizeof kSettingsFields[0] == CCfgSettingsModel::FieldCount,
              "a row per field");

}  // namespace

CCfgSecurityModel::CCfgSecurityModel() : CCfgFieldModel(kSecuritySource, kSecurityFields, FieldCount)
{
}

bool CCfgSecurityModel::Clear(int nField)
{
    // The range is tested first, so Part is never asked for a field that does not exist.
    if (nField < 0 || nField >= FieldCount || Part(nField).IsEmpty())
        return false;
    Part(nField).Empty();
    // Emptying the text is an edit like typing, so it needs the flag to count as a change.
    SetModified(nField);
    return true;
}

CCfgSecurity2Model::CCfgSecurity2Model() : CCfgFieldModel(kSecuritySource, kSecurity2Fields, FieldCount)
{
}

bool CCfgSecurity2Model::IsLockCode(LPCSTR lpszCode)
{
    // "12a4" fails at the third character; "123" and "" get through the loop and fail on the
    // length. The pointer must not be null. Comparing with '0' and '9' keeps the test free of the
    // locale.
    int length = 0;
    for (; lpszCode[length]; length++)
        if (lpszCode[length] < '0' || lpszCode[length] > '9')
            return false;
    return length == 4;
}

bool CCfgSecurity2Model::Validate(CfgPartError* pError) const
{
    // The cast only serves to reach Part, and the text is read, not changed.
    CCfgSecurity2Model& self = const_cast<CCfgSecurity2Model&>(*this);
    // Only a changed code is checked, so a text that came from the modem, or an empty one after a
    // failed read, does not stop the user from saving other fields.
    if (IsModified(LockCode) && !IsLockCode(self.Part(LockCode))) {
        pError->nField = LockCode;
        pError->nPart = 0;
        pError->strMessage.LoadString(IDS_CFG_LOCK_CODE_LENGTH);
        return false;
    }
    return CCfgFieldModel::Validate(pError);
}

void CCfgSecurity2Model::ReadCustom(int nField)
{
    if (nField != LockState)
        return;
    WORD locked = 0;
    VYX_RCODE rc = VyxPstGetModemAccessLock(&locked, TimeoutOf(Field(nField)));
    if (rc != VYX_RC_OK) {
        LogFailure("VyxPstGetModemAccessLock Failed: %i", rc);
        // A failed read shows as unlocked, whatever the call may have left in the variable.
        locked = 0;
    }
    Part(nField) = locked ? "1" : "0";
}

// Locking asks first, and never while a call is up; unlocking does not
// ask. Either takes effect here, when the dialog saves. Successes go to the
// log at the level of the failures, as every line of these pages does.
void CCfgSecurity2Model::WriteCustom(int nField)
{
    // Without a host neither locking nor unlocking is sent, as nobody could be asked or told.
    if (nField != LockState || !m_pHost)
        return;
    DWORD timeout = TimeoutOf(Field(nField));
    if (Part(nField) == "1") {
        // Tested before the question, so the user is not asked about a lock that would then be
        // refused.
        if (m_pHost->IsCallActive()) {
            m_pHost->Ask(IDS_DEVICE_IN_USE_FMT, MB_OK | MB_ICONINFORMATION);
            return;
        }
        int answer = m_pHost->Ask(IDS_CFG_LOCK_ASK_FMT, MB_YESNO | MB_ICONQUESTION);
        // IsEnding is asked after the box has closed, because the exit may have begun while it was
        // up. Even a Yes is then dropped.
        if (m_pHost->IsEnding() || answer != IDYES)
            return;
        VYX_RCODE rc = VyxPstSetModemAccessLock(1, timeout);
        if (rc != VYX_RC_OK) {
            LogFailure("VyxPstSetModemAccessLock Failed: %i", rc);
            m_pHost->Ask(IDS_PREF_LOCK_NOW_FAILED, MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The host learns of the lock only once the modem has accepted it, so the program's view
        // does not run ahead of the modem.
        m_pHost->SetModemLocked(TRUE);
        LogFailure("VyxPstSetModemAccessLock Successful: %i", rc);
        return;
    }
    // Any text but "1" comes here, an empty one included. A refused unlock is only logged, while a
    // refused lock also tells the user.
    VYX_RCODE rc = VyxPstSetModemAccessLock(0, timeout);
    if (rc != VYX_RC_OK) {
        LogFailure("VyxPstSetModemAccessLock Failed: %i", rc);
        return;
    }
    m_pHost->SetModemLocked(FALSE);
    LogFailure("VyxPstSetModemAccessLock Successful: %i", rc);
}

CCfgSettingsModel::CCfgSettingsModel() : CCfgFieldModel(kSettingsSource, kSettingsFields, FieldCount)
{
}

void CCfgSettingsModel::ReadCustom(int nField)
{
    DWORD timeout = TimeoutOf(Field(nField));
    VYX_RCODE rc = VYX_RC_OK;
    switch (nField) {
    case Warranty: {
        char date[kTextSize] = "";
        char second[kTextSize] = "";
        // The call fills two texts, and only the first is shown.
        rc = VyxPstGetWarDateCode(date, sizeof date, second, sizeof second, timeout);
        // Ends the text even if the call filled the whole buffer.
        date[sizeof date - 1] = '\0';
        Part(nField) = rc == VYX_RC_OK ? date : "";
        break;
    }
    case UsesRemaining:
    case FailuresUntilReset: {
        WORD value = 0;
        // Both counters are read the same way, so the field only picks the call here and the log
        // text below.
        rc = nField == UsesRemaining ? VyxPstGetOTKSLCounter(&value, timeout)
                                     : VyxPstGetOTKSLMaxFailures(&value, timeout);
        if (rc == VYX_RC_OK) {
            // A count of zero shows as "0", which keeps it apart from the empty text of a failed
            // read.
            Part(nField).Format("%u", (unsigned)value);
        } else {
            Part(nField).Empty();
            LogFailure(nField == UsesRemaining ? "PstGetOTKSLCtr Failed (%i)" : "PstGetOTKSLMaxFails Failed (%i)",
                       rc);
        }
        break;
    }
    case Sci: {
        // A value the list does not hold leaves it as it was.
        WORD value = 0;
        // SciCount is 8, so 7 is taken and 8 is ignored. A failed read also leaves the list alone
        // and logs nothing.
        if (VyxPstGetSci(&value, timeout) == VYX_RC_OK && value < SciCount)
            SetPosition(nField, value);
        break;
    }
    default:
        break;
    }
}

void CCfgSettingsModel::WriteCustom(int nField)
{
    int position = Position(nField);
    // The range test guards the cast: a position of -1 would otherwise go out as 65535.
    if (nField == Sci && position >= 0 && position < SciCount)
        VyxPstSetSci((WORD)position, TimeoutOf(Field(nField)));
}
