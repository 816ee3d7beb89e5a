/*
 * Turns table rows into modem calls: the row makers fill in a CfgField, and the model walks the
 * rows to read, check and write their values, which it keeps as text between those steps. A row's
 * access picks the modem call and the conversion, while its control picks how the text is shown
 * and what a failed read leaves. Writing touches only fields marked as modified, so SetModified
 * has to come before Write, and Validate should pass first because WriteField does not check
 * octets again.
 */
#include "CfgFieldModel.h"

#include <stdlib.h>

#include "CfgNamModel.h"
#include "app/Utility.h"

namespace {

const int kLogError = 3;
const DWORD kTextSize = 256;
const int kMaxOctet = 255;

CfgField Row(CfgControlKind control, CfgAccess access, UINT nId, CfgTimeout timeout, LPCSTR lpszGetFailed,
             LPCSTR lpszSetFailed)
{
    // Zeroing leaves every function pointer null until a row maker sets it; WriteField relies on
    // this to recognise a row without a setter.
    CfgField field = {};
    field.control = control;
    field.access = access;
    field.ids[0] = nId;
    field.timeout = timeout;
    // Writes share the read's time-out until CfgWritesWithin replaces it.
    field.setTimeout = timeout;
    field.onReadFail = CfgOnReadFail::Clear;
    field.lpszGetFailed = lpszGetFailed;
    field.lpszSetFailed = lpszSetFailed;
    return field;
}

}  // namespace

CfgField CfgCheck(UINT nId, CfgGetWord pfnGet, CfgSetWord pfnSet, CfgTimeout timeout, LPCSTR lpszGetFailed,
                  LPCSTR lpszSetFailed)
{
    CfgField field = Row(CfgControlKind::Check, CfgAccess::Word, nId, timeout, lpszGetFailed, lpszSetFailed);
    field.pfnGetWord = pfnGet;
    field.pfnSetWord = pfnSet;
    return field;
}

CfgField CfgList(UINT nId, UINT nFirstText, UINT nLastText, const WORD* pValues, int nValues, CfgGetWord pfnGet,
                 CfgSetWord pfnSet, CfgTimeout timeout, LPCSTR lpszGetFailed, LPCSTR lpszSetFailed)
{
    CfgField field = Row(CfgControlKind::List, CfgAccess::Word, nId, timeout, lpszGetFailed, lpszSetFailed);
    field.nFirstText = nFirstText;
    field.nLastText = nLastText;
    field.pValues = pValues;
    field.nValues = nValues;
    field.pfnGetWord = pfnGet;
    field.pfnSetWord = pfnSet;
    return field;
}

CfgField CfgEdit(UINT nId, int nLimit, CfgGetText pfnGet, CfgSetText pfnSet, CfgTimeout timeout,
                 LPCSTR lpszGetFailed, LPCSTR lpszSetFailed)
{
    CfgField field = Row(CfgControlKind::Edit, CfgAccess::Text, nId, timeout, lpszGetFailed, lpszSetFailed);
    field.nLimit = nLimit;
    field.pfnGetText = pfnGet;
    field.pfnSetText = pfnSet;
    return field;
}

CfgField CfgOctets(const UINT (&ids)[4], CfgGetAddress pfnGet, CfgSetAddress pfnSet, CfgTimeout timeout,
                   LPCSTR lpszGetFailed, LPCSTR lpszSetFailed)
{
    CfgField field = Row(CfgControlKind::Octets, CfgAccess::Address, ids[0], timeout, lpszGetFailed, lpszSetFailed);
    for (int i = 0; i < 4; i++)
        field.ids[i] = ids[i];
    // Three characters are enough for 255 but also admit 256 to 999, which Validate has to catch.
    field.nLimit = 3;
    // The edits keep what they showed: an address is never made up.
    field.onReadFail = CfgOnReadFail::Keep;
    field.pfnGetAddress = pfnGet;
    field.pfnSetAddress = pfnSet;
    return field;
}

// Getter and setter both carry the whole mask, so several rows can share one pair of calls, each
// with its own bit.
CfgField CfgMaskBit(UINT nId, WORD wBit, CfgGetWord pfnGet, CfgSetWord pfnSet, CfgTimeout timeout,
                    LPCSTR lpszGetFailed, LPCSTR lpszSetFailed)
{
    CfgField field = Row(CfgControlKind::Check, CfgAccess::MaskBit, nId, timeout, lpszGetFailed, lpszSetFailed);
    field.wBit = wBit;
    field.pfnGetWord = pfnGet;
    field.pfnSetWord = pfnSet;
    return field;
}

// Works on a copy of the row and returns it, as do KeptOnReadFail and EmptiedOnWriteFail, so these
// calls can be nested around a row maker in a table.
CfgField CfgWritesWithin(CfgField field, CfgTimeout timeout)
{
    field.setTimeout = timeout;
    return field;
}

CfgField CfgCustom(CfgControlKind control, UINT nId, int nLimit, UINT nFirstText, UINT nLastText)
{
    // The base model makes no modem call for this row, so it needs no log texts; the time-out
    // matters only if the derived model asks TimeoutOf or WriteTimeoutOf for it.
    CfgField field = Row(control, CfgAccess::Custom, nId, TimesT(2), nullptr, nullptr);
    field.nLimit = nLimit;
    field.nFirstText = nFirstText;
    field.nLastText = nLastText;
    return field;
}

CfgField KeptOnReadFail(CfgField field)
{
    field.onReadFail = CfgOnReadFail::Keep;
    return field;
}

CfgField EmptiedOnWriteFail(CfgField field)
{
    field.bEmptyOnWriteFail = true;
    return field;
}

// Only the pointer to the rows is kept, so the table must outlive the model. Lists start without
// selection and boxes unchecked; the other fields start with empty text.
CCfgFieldModel::CCfgFieldModel(LPCSTR lpszSource, const CfgField* pFields, int nFields)
    : m_strSource(lpszSource), m_pFields(pFields), m_fields(nFields)
{
    for (int i = 0; i < nFields; i++)
        if (pFields[i].control == CfgControlKind::List)
            SetPosition(i, -1);
        else if (pFields[i].control == CfgControlKind::Check)
            Part(i) = "0";
}

int CCfgFieldModel::PartCount(int nField) const
{
    return Field(nField).control == CfgControlKind::Octets ? 4 : 1;
}

// Only as many ids as the field has parts are compared, because the unused ones are 0. Without a
// match *pnPart is left untouched, so test the result for -1 first.
int CCfgFieldModel::FindControl(UINT nId, int* pnPart) const
{
    for (int i = 0; i < FieldCount(); i++) {
        for (int part = 0; part < PartCount(i); part++) {
            if (Field(i).ids[part] == nId) {
                *pnPart = part;
                return i;
            }
        }
    }
    return -1;
}

int CCfgFieldModel::Position(int nField) const
{
    const CString& text = m_fields[nField].parts[0];
    // Empty text counts as no selection too; atoi would turn it into 0, the first entry of the
    // list.
    return text.IsEmpty() ? -1 : atoi(text);
}

void CCfgFieldModel::SetPosition(int nField, int nPosition)
{
    Part(nField).Format("%d", nPosition < 0 ? -1 : nPosition);
}

BOOL CCfgFieldModel::IsModified() const
{
    for (const State& state : m_fields)
        if (state.bModified)
            return TRUE;
    return FALSE;
}

void CCfgFieldModel::ClearModified()
{
    for (State& state : m_fields)
        state.bModified = FALSE;
}

DWORD CCfgFieldModel::TimeoutOf(const CfgField& field) const
{
    // A fixed time-out wins over the multiple: FixedMs(5000) gives 5000 whatever t is, while
    // TimesT(2) gives 2000 with the default t of 1000.
    return field.timeout.dwFixedMs ? field.timeout.dwFixedMs : field.timeout.nTimesT * m_dwTimeout;
}

DWORD CCfgFieldModel::WriteTimeoutOf(const CfgField& field) const
{
    const CfgTimeout& t = field.setTimeout;
    return t.dwFixedMs ? t.dwFixedMs : t.nTimesT * m_dwTimeout;
}

void CCfgFieldModel::LogFailure(LPCSTR lpszText, VYX_RCODE rc) const
{
    // The line number logged is that of this call for every failure, so only the text and the
    // result code tell them apart.
    if (lpszText)
        CUtility::LogMessage(lpszText, m_strSource, kLogError, __LINE__, (int)rc);
}

// With values {3, 7}, position 1 gives 7; without a value array, nValues of 4 accepts positions 0
// to 3 as the values themselves. On false *pwValue is unchanged.
bool CCfgFieldModel::ValueAt(const CfgField& field, int nPosition, WORD* pwValue)
{
    if (nPosition < 0 || nPosition >= field.nValues)
        return false;
    *pwValue = field.pValues ? field.pValues[nPosition] : (WORD)nPosition;
    return true;
}

// The first match wins if a value occurs twice. A modem value that is not in the list gives -1, so
// the list shows no selection and WriteField has nothing to send for it.
int CCfgFieldModel::PositionOf(const CfgField& field, WORD wValue)
{
    for (int position = 0; position < field.nValues; position++) {
        WORD value = 0;
        if (ValueAt(field, position, &value) && value == wValue)
            return position;
    }
    return -1;
}

void CCfgFieldModel::Load()
{
    for (int i = 0; i < FieldCount(); i++)
        ReadField(i);
}

void CCfgFieldModel::Fallback(int nField)
{
    if (Field(nField).onReadFail == CfgOnReadFail::Keep)
        return;
    switch (Field(nField).control) {
    case CfgControlKind::Check:
        Part(nField) = "0";
        break;
    case CfgControlKind::List:
        SetPosition(nField, -1);
        break;
    default:
        for (int part = 0; part < PartCount(nField); part++)
            Part(nField, part).Empty();
        break;
    }
}

// A successful read returns from inside its case; a failed one breaks out of the switch to the
// shared logging and fallback at the end. A new access kind must keep to this, or a good value
// would be cleared.
void CCfgFieldModel::ReadField(int nField)
{
    const CfgField& field = Field(nField);
    DWORD timeout = TimeoutOf(field);
    VYX_RCODE rc = VYX_RC_OK;
    switch (field.access) {
    case CfgAccess::Custom:
        ReadCustom(nField);
        return;
    case CfgAccess::Word: {
        WORD value = 0;
        rc = field.pfnGetWord(&value, timeout);
        if (rc != VYX_RC_OK)
            break;
        if (field.control == CfgControlKind::List)
            SetPosition(nField, PositionOf(field, value));
        else
            Part(nField) = value ? "1" : "0";
        return;
    }
    case CfgAccess::MaskBit: {
        WORD mask = 0;
        rc = field.pfnGetWord(&mask, timeout);
        if (rc != VYX_RC_OK)
            break;
        Part(nField) = (mask & field.wBit) ? "1" : "0";
        return;
    }
    case CfgAccess::Address: {
        DWORD address = 0;
        rc = field.pfnGetAddress(&address, timeout);
        if (rc != VYX_RC_OK)
            break;
        // The highest byte is the first octet: 0xC0A80001 is shifted by 24, 16, 8 and 0 bits and
        // gives 192, 168, 0 and 1.
        for (int part = 0; part < 4; part++)
            Part(nField, part).Format("%u", (unsigned)((address >> (24 - 8 * part)) & 0xFF));
        return;
    }
    case CfgAccess::Text: {
        char text[kTextSize] = "";
        rc = field.pfnGetText(text, sizeof text, timeout);
        if (rc != VYX_RC_OK)
            break;
        // Text that fills the whole buffer without a terminator is cut to 255 characters here, so
        // the assignment below cannot run past the end.
        text[sizeof text - 1] = '\0';
        Part(nField) = text;
        return;
    }
    }
    LogFailure(field.lpszGetFailed, rc);
    Fallback(nField);
}

bool CCfgFieldModel::Validate(CfgPartError* pError) const
{
    for (int i = 0; i < FieldCount(); i++) {
        // Unmodified fields are skipped because Write will not send them.
        if (!IsModified(i) || Field(i).control != CfgControlKind::Octets)
            continue;
        // An octet of 300, for example, would arrive as 44. An empty octet counts as 0 and passes.
        for (int part = 0; part < 4; part++) {
            // Only the low eight bits of a part would reach the modem, so
            // another address than the one shown would be written.
            if (atol(m_fields[i].parts[part]) <= kMaxOctet)
                continue;
            pError->nField = i;
            pError->nPart = part;
            pError->strMessage = NumberRangeMessage(0, kMaxOctet);
            return false;
        }
    }
    return true;
}

void CCfgFieldModel::Write()
{
    for (int i = 0; i < FieldCount(); i++)
        if (IsModified(i))
            WriteField(i);
    // The flags are cleared after failed writes too, so the next Write does not repeat them unless
    // the field is marked again.
    ClearModified();
}

void CCfgFieldModel::WriteField(int nField)
{
    const CfgField& field = Field(nField);
    bool bWriter = field.access == CfgAccess::Custom || field.pfnSetWord || field.pfnSetAddress || field.pfnSetText;
    if (!bWriter)
        return;
    DWORD timeout = WriteTimeoutOf(field);
    VYX_RCODE rc = VYX_RC_OK;
    switch (field.access) {
    case CfgAccess::Custom:
        WriteCustom(nField);
        return;
    case CfgAccess::Word: {
        // This serves check boxes; for a list, ValueAt below replaces it with the value at the
        // selected position.
        WORD value = Part(nField) == "1" ? 1 : 0;
        // A list without selection has no value to write.
        if (field.control == CfgControlKind::List && !ValueAt(field, Position(nField), &value))
            return;
        rc = field.pfnSetWord(value, timeout);
        break;
    }
    case CfgAccess::MaskBit: {
        // The mask is read afresh so that bits set by other rows survive: with 0x0005 held and bit
        // 0x0004 unchecked, 0x0001 is written. If this read fails nothing is written, since the
        // other bits would be unknown.
        WORD mask = 0;
        rc = field.pfnGetWord(&mask, TimeoutOf(field));
        if (rc != VYX_RC_OK) {
            LogFailure(field.lpszGetFailed, rc);
            return;
        }
        mask = Part(nField) == "1" ? (WORD)(mask | field.wBit) : (WORD)(mask & ~field.wBit);
        rc = field.pfnSetWord(mask, timeout);
        break;
    }
    case CfgAccess::Address: {
        CString dotted = Part(nField, 0);
        for (int part = 1; part < 4; part++)
            dotted += "." + Part(nField, part);
        rc = field.pfnSetAddress(CUtility::SplitIpAddress(dotted), timeout);
        break;
    }
    case CfgAccess::Text:
        rc = field.pfnSetText(Part(nField), timeout);
        break;
    }
    if (rc == VYX_RC_OK)
        return;
    LogFailure(field.lpszSetFailed, rc);
    // Only rows made with EmptiedOnWriteFail lose their text; the others go on showing the value
    // that was not accepted.
    if (field.bEmptyOnWriteFail)
        for (int part = 0; part < PartCount(nField); part++)
            Part(nField, part).Empty();
}
