/*
 * Carries a NAM's settings between the modem's codes and the text a page shows: reading decodes
 * codes into slots, checking pads or refuses the text, and writing encodes just the slots marked
 * as modified. The NAM index, 0 or 1, selects both the modem's copy and the slot. The home SID/NID
 * table stays outside the slots: StorePair edits it in place and marks it, and WriteNam then sends
 * it as a whole.
 */
#include "CfgCdmaModels.h"

#include <stdlib.h>

#include "ImsiCodec.h"

namespace {

const int kMaxChannel = 2047;

CString Decimal(long value)
{
    CString text;
    text.Format("%d", (int)value);
    return text;
}

// Leading zeros belong to these codes: a decoded 4 becomes "004" with three digits and "04" with
// two. A width other than 3 gives two digits.
CString Padded(int value, int nDigits)
{
    CString text;
    text.Format(nDigits == 3 ? "%03d" : "%02d", value);
    return text;
}

}  // namespace

void CCfgCdma1Model::ReadNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    WORD code = 0;
    Slot(Mcc, nNam) = VyxPstGetImsiMcc(nam, &code, t) == VYX_RC_OK ? Padded(DecodeImsiDigits(code, 3), 3) : "";
    Slot(Imsi1112, nNam) =
        VyxPstGetImsi1112(nam, &code, t) == VYX_RC_OK ? Padded(DecodeImsiDigits(code, 2), 2) : "";
    DWORD min1 = 0;
    WORD min2 = 0;
    if (VyxPstGetImsiMS1(nam, &min1, t) != VYX_RC_OK)
        Slot(ImsiS, nNam).Empty();
    else if (VyxPstGetImsiMS2(nam, &min2, t) == VYX_RC_OK)
        Slot(ImsiS, nNam) = MinToDigits(min1, min2);
    // This must follow the three reads above: 3 + 2 + 10 digits make 15, so one empty part is
    // enough to set the flag. Reading NAM index 1 leaves it alone.
    if (nNam == 0)
        m_bClass1 = Slot(Mcc, 0).GetLength() + Slot(Imsi1112, 0).GetLength() + Slot(ImsiS, 0).GetLength() < 15;
    WORD a = 0, b = 0;
    bool primary = VyxPstGetPrimaryChan(nam, &a, &b, t) == VYX_RC_OK;
    Slot(PrimaryA, nNam) = primary ? Decimal(a) : "";
    Slot(PrimaryB, nNam) = primary ? Decimal(b) : "";
    bool secondary = VyxPstGetSecondaryChan(nam, &a, &b, t) == VYX_RC_OK;
    Slot(SecondaryA, nNam) = secondary ? Decimal(a) : "";
    Slot(SecondaryB, nNam) = secondary ? Decimal(b) : "";
}

// The padding changes the caller's text, so "31" comes back as "031" and that is what gets encoded
// later.
CString CheckMccText(CString& text)
{
    int length = text.GetLength();
    if (length == 1)
        text = "00" + text;
    else if (length == 2)
        text = "0" + text;
    return text.GetLength() > 3 ? ExactDigitsMessage("MCC", 3) : CString();
}

CString CheckImsi1112Text(CString& text)
{
    if (text.GetLength() == 1)
        text = "0" + text;
    return text.GetLength() == 0 || text.GetLength() == 2 ? CString() : ExactDigitsMessage("11_12", 2);
}

CString CheckImsiSText(const CString& text)
{
    int length = text.GetLength();
    return length == 0 || length == 10 ? CString() : ExactDigitsMessage("IMSI", 10);
}

CString CCfgCdma1Model::CheckField(int nField, CString& text)
{
    int length = text.GetLength();
    switch (nField) {
    case Mcc:
        return CheckMccText(text);
    case Imsi1112:
        return CheckImsi1112Text(text);
    case ImsiS:
        return CheckImsiSText(text);
    default: {
        // An empty channel passes. "0" and "2048" are refused, and so is text without a number in
        // front, which atol turns into 0.
        if (length == 0)
            return CString();
        long value = atol(text);
        return value >= 1 && value <= kMaxChannel ? CString() : NumberRangeMessage(1, kMaxChannel);
    }
    }
}

void CCfgCdma1Model::WriteNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    if (IsModified(Mcc, nNam))
        VyxPstSetImsiMcc(nam, EncodeImsiDigits(Slot(Mcc, nNam)), t);
    if (IsModified(Imsi1112, nNam))
        VyxPstSetImsi1112(nam, EncodeImsiDigits(Slot(Imsi1112, nNam)), t);
    if (IsModified(ImsiS, nNam)) {
        DWORD min1 = 0;
        WORD min2 = 0;
        DigitsToMin(Slot(ImsiS, nNam), &min1, &min2);
        VyxPstSetImsiMS1(nam, min1, t);
        VyxPstSetImsiMS2(nam, min2, t);
    }
    // One call carries both channels, so changing either sends both, and an empty slot goes out as
    // 0.
    if (IsEitherModified(PrimaryA, PrimaryB, nNam))
        VyxPstSetPrimaryChan(nam, (WORD)atol(Slot(PrimaryA, nNam)), (WORD)atol(Slot(PrimaryB, nNam)), t);
    if (IsEitherModified(SecondaryA, SecondaryB, nNam))
        VyxPstSetSecondaryChan(nam, (WORD)atol(Slot(SecondaryA, nNam)), (WORD)atol(Slot(SecondaryB, nNam)), t);
}

CCfgCdma2Model::CCfgCdma2Model() : CCfgNamModel(FieldCount)
{
    memset(m_table, 0, sizeof m_table);
    for (int nam = 0; nam < 2; nam++)
        for (int field = TermHome; field <= TermNid; field++)
            Slot(field, nam) = "0";
}

void CCfgCdma2Model::ReadNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    // Reading into a local table means a failed call leaves the stored one as it was.
    VYX_SIDNID_TABLE table;
    if (VyxPstGetHomeSidNid(nam, &table, t) == VYX_RC_OK)
        m_table[nNam] = table;
    // The array is indexed by the field, so its order must match TermHome, TermSid, TermNid in the
    // enum; the same holds for the setters in WriteNam.
    VYX_RCODE (WINAPI * const reads[])(WORD, WORD*, DWORD) = {VyxPstGetTermHome, VyxPstGetTermSid, VyxPstGetTermNid};
    for (int field = TermHome; field <= TermNid; field++) {
        WORD on = 0;
        Slot(field, nNam) = reads[field](nam, &on, t) == VYX_RC_OK && on ? "1" : "0";
    }
}

void CCfgCdma2Model::WriteNam(int nNam)
{
    WORD nam = (WORD)nNam;
    DWORD t = Timeout();
    if (IsModified(Table, nNam))
        VyxPstSetHomeSidNid(nam, m_table[nNam], t);
    VYX_RCODE (WINAPI * const writes[])(WORD, WORD, DWORD) = {VyxPstSetTermHome, VyxPstSetTermSid, VyxPstSetTermNid};
    for (int field = TermHome; field <= TermNid; field++)
        if (IsModified(field, nNam))
            writes[field](nam, Slot(field, nNam) == "1" ? 1 : 0, t);
}

// Each number is compared first and checked only if it changed, so a stored SID above 32767 passes
// when left alone. The SID goes first: if the NID is then refused, the new SID is already stored
// and marked. An empty entry, -1, differs from every stored number, so it marks the table even
// where 0 was held.
CCfgCdma2Model::PairResult CCfgCdma2Model::StorePair(int nIndex, long nSid, long nNid)
{
    int nam = ShownNam();
    VYX_SIDNID_PAIR& pair = m_table[nam].pairs[nIndex];
    if (nSid != (long)pair.wSid) {
        if (nSid < -1 || nSid > MaxSid)
            return SidOutOfRange;
        pair.wSid = (WORD)(nSid == -1 ? 0 : nSid);
        SetModified(Table, nam);
    }
    if (nNid != (long)pair.wNid) {
        if (nNid < -1 || nNid > MaxNid)
            return NidOutOfRange;
        pair.wNid = (WORD)(nNid == -1 ? 0 : nNid);
        SetModified(Table, nam);
    }
    return PairStored;
}
