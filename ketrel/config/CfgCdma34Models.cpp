/*
 * Carries two groups of phone settings between the modem and text slots kept for each NAM: the
 * parts of the true IMSI, and the EVRC switch with its three service options. ReadNam fills the
 * slots and WriteNam sends changed ones back. The IMSI parts are read and written one by one, so
 * each can fail alone. The EVRC values travel together in one call, so that model also keeps the
 * raw words it last read, and WriteNam draws on them for a list without a selection. Options
 * appear in the slots as list positions, translated both ways through one table.
 */
#include "CfgCdma34Models.h"

#include <stdlib.h>

#include "CfgCdmaModels.h"
#include "ImsiCodec.h"
#include "app/Utility.h"

namespace {

const int kLogError = 3;
const char kCdma4Source[] = "PPCfgCDMA4";
// The service option of each list position: "Wildcard", "EVRC",
// "Voice 13K - IS733", "Voice 13K".
const WORD kOptions[CCfgCdma4Model::OptionCount] = {0, 3, 17, 32768};

// Leading zeros are part of these codes: 7 becomes "007" with three digits and "07" with two. Any
// count other than 3 is treated as two digits.
CString Padded(int value, int nDigits)
{
    CString text;
    text.Format(nDigits == 3 ? "%03d" : "%02d", value);
    return text;
}

CString PositionText(int nPosition)
{
    CString text;
    text.Format("%d", nPosition);
    return text;
}

}  // namespace

void CCfgCdma3Model::ReadNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    WORD code = 0;
    Slot(TrueMcc, nNam) =
        VyxPstGetTrueImsiMcc(nam, &code, t) == VYX_RC_OK ? Padded(DecodeImsiDigits(code, 3), 3) : "";
    Slot(TrueImsi1112, nNam) =
        VyxPstGetTrueImsi1112(nam, &code, t) == VYX_RC_OK ? Padded(DecodeImsiDigits(code, 2), 2) : "";
    DWORD s1 = 0;
    WORD s2 = 0;
    // The modem holds this number in two parts, and MinToDigits needs both, so the second is asked
    // for only after the first has arrived.
    if (VyxPstGetImsiTS1(nam, &s1, t) != VYX_RC_OK)
        Slot(TrueImsiS, nNam).Empty();
    else if (VyxPstGetImsiTS2(nam, &s2, t) == VYX_RC_OK)
        Slot(TrueImsiS, nNam) = MinToDigits(s1, s2);
}

CString CCfgCdma3Model::CheckField(int nField, CString& text)
{
    switch (nField) {
    case TrueMcc:
        return CheckMccText(text);
    case TrueImsi1112:
        return CheckImsi1112Text(text);
    default:
        return CheckImsiSText(text);
    }
}

void CCfgCdma3Model::WriteNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    if (IsModified(TrueMcc, nNam))
        VyxPstSetTrueImsiMcc(nam, EncodeImsiDigits(Slot(TrueMcc, nNam)), t);
    if (IsModified(TrueImsi1112, nNam))
        VyxPstSetTrueImsi1112(nam, EncodeImsiDigits(Slot(TrueImsi1112, nNam)), t);
    // One field on the page is two values in the modem, so a change to any digit sends both parts.
    if (IsModified(TrueImsiS, nNam)) {
        DWORD s1 = 0;
        WORD s2 = 0;
        DigitsToMin(Slot(TrueImsiS, nNam), &s1, &s2);
        VyxPstSetImsiTS1(nam, s1, t);
        VyxPstSetImsiTS2(nam, s2, t);
    }
}

CCfgCdma4Model::CCfgCdma4Model() : CCfgNamModel(FieldCount)
{
    memset(m_read, 0, sizeof m_read);
    for (int nam = 0; nam < 2; nam++) {
        Slot(EvrcEnabled, nam) = "0";
        // -1 stands for a list without a selection. OptionAt refuses it, so a slot that was never
        // filled cannot turn into a real option when written.
        for (int field = HomePage; field <= RoamOrig; field++)
            Slot(field, nam) = PositionText(-1);
    }
}

bool CCfgCdma4Model::OptionAt(int nPosition, WORD* pwOption)
{
    if (nPosition < 0 || nPosition >= OptionCount)
        return false;
    *pwOption = kOptions[nPosition];
    return true;
}

int CCfgCdma4Model::PositionOf(WORD wOption)
{
    // An option outside the table gives -1: 17 is found at position 2, while 4 is not found and
    // leaves the list without a selection.
    for (int position = 0; position < OptionCount; position++)
        if (kOptions[position] == wOption)
            return position;
    return -1;
}

// The page pattern hands its models 2t; this page's one call takes t.
void CCfgCdma4Model::ReadNam(int nNam)
{
    WORD values[FieldCount] = {};
    VYX_RCODE rc = VyxPstGetEvrcVoiceService((WORD)nNam, &values[EvrcEnabled], &values[HomePage],
                                             &values[HomeOrig], &values[RoamOrig], Timeout() / 2);
    if (rc != VYX_RC_OK) {
        CUtility::LogMessage("VyxPstGetEvrcVoiceService Failed: %i", kCdma4Source, kLogError, __LINE__, (int)rc);
        return;
    }
    // The raw words are kept because a slot cannot hold an option the table lacks. If the modem
    // reports 4, the slot says -1, and WriteNam later sends the 4 back from here. After a failed
    // read nothing is copied and m_bRead is not set.
    memcpy(m_read[nNam], values, sizeof values);
    m_bRead[nNam] = TRUE;
    Slot(EvrcEnabled, nNam) = values[EvrcEnabled] ? "1" : "0";
    for (int field = HomePage; field <= RoamOrig; field++)
        Slot(field, nNam) = PositionText(PositionOf(values[field]));
}

// All four values go together: a list without selection keeps the option
// last read from the modem. A NAM never read has none to keep, and its
// write would be made up, so it is not made.
void CCfgCdma4Model::WriteNam(int nNam)
{
    bool modified = false;
    for (int field = 0; field < FieldCount; field++)
        modified = modified || IsModified(field, nNam);
    if (!modified)
        return;
    WORD values[FieldCount] = {};
    // The switch is known if it was read or the user changed it. Each list without a selection
    // then needs an earlier read as well. So on a NAM never read, changing the switch and choosing
    // all three options is written, but one list left at -1 stops the whole write.
    bool known = m_bRead[nNam] || IsModified(EvrcEnabled, nNam);
    values[EvrcEnabled] = Slot(EvrcEnabled, nNam) == "1" ? 1 : 0;
    for (int field = HomePage; field <= RoamOrig; field++) {
        if (OptionAt(atoi(Slot(field, nNam)), &values[field]))
            continue;
        known = known && m_bRead[nNam];
        values[field] = m_read[nNam][field];
    }
    if (!known) {
        CUtility::LogMessage("EVRC values of NAM index %i never read: nothing written", kCdma4Source, kLogError,
                             __LINE__, nNam);
        return;
    }
    VYX_RCODE rc = VyxPstSetEvrcVoiceService((WORD)nNam, values[EvrcEnabled], values[HomePage], values[HomeOrig],
                                             values[RoamOrig], Timeout() / 2);
    if (rc != VYX_RC_OK)
        CUtility::LogMessage("VyxPstSetEvrcVoiceService Failed: %i", kCdma4Source, kLogError, __LINE__, (int)rc);
}
