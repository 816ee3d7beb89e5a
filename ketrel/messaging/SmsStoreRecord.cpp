// The store record of an outgoing copy; see SmsStoreRecord.h.
#include "SmsStoreRecord.h"

#include <stddef.h>
#include <string.h>

#include "app/Utility.h"

#ifndef _WIN64
// Checked in 32-bit builds only, because the record holds the pointer pText, whose width changes
// the total size.
static_assert(sizeof(VYX_STRUCT_SMS_StoreSms) == 232, "the modem's store record");
#endif
static_assert(offsetof(VYX_STRUCT_SMS_StoreSms, dwEncoding) == 196, "the modem's store record");

namespace {

// Where each raw header value goes and how wide it is.
struct OverrideField {
    size_t offset;
    size_t size;
};
// Indexed by Override::Field, so the rows must stay in the order of that enum.
const OverrideField kFields[CSmsStoreRecord::Override::kFieldCount] = {
    {offsetof(VYX_STRUCT_SMS_StoreSms, dwTeleservice), 4},
    {offsetof(VYX_STRUCT_SMS_StoreSms, bDeliveryAck), 1},
    {offsetof(VYX_STRUCT_SMS_StoreSms, bDeliveryAlert), 1},
    {offsetof(VYX_STRUCT_SMS_StoreSms, dwLanguage), 4},
    {offsetof(VYX_STRUCT_SMS_StoreSms, dwCategory), 4},
    {offsetof(VYX_STRUCT_SMS_StoreSms, dwPriority), 4},
    {offsetof(VYX_STRUCT_SMS_StoreSms, dwPrivacy), 4},
    {offsetof(VYX_STRUCT_SMS_StoreSms, wServiceCategory), 2},
    {offsetof(VYX_STRUCT_SMS_StoreSms, bTlAckRequest), 1},
    {offsetof(VYX_STRUCT_SMS_StoreSms, bUserAck), 1},
    {offsetof(VYX_STRUCT_SMS_StoreSms, bUserResponse), 1},
};

// The parameter-mask bit of each check box; the top byte goes with it.
const int kCheckBits[CSmsStoreRecord::Override::kCheckCount] = {0, 9, 11, 13, 14, 15};

// A text into a fixed field that is not terminated; its length byte says
// how much of the field is used.
void PutText(char* pField, size_t nField, BYTE* pbLength, const CString& strText)
{
    // Text beyond the field is dropped: ten characters for an eight-byte field store eight, and
    // the length byte says 8.
    size_t length = (size_t)strText.GetLength();
    if (length > nField)
        length = nField;
    // Clearing the whole field first keeps the tail of a longer, earlier text from staying behind
    // a shorter one.
    memset(pField, 0, nField);
    memcpy(pField, (LPCSTR)strText, length);
    *pbLength = (BYTE)length;
}

}  // namespace

CSmsStoreRecord::Override::Override()
{
    // These defaults make an untouched Override change nothing: no value is marked as given, and
    // the boxes start checked because only a cleared one alters the mask.
    for (int i = 0; i < kFieldCount; ++i) {
        bHasValue[i] = FALSE;
        nValue[i] = 0;
    }
    for (int i = 0; i < kCheckCount; ++i)
        bChecked[i] = TRUE;
}

CSmsStoreRecord::CSmsStoreRecord()
{
    memset(&m_template, 0, sizeof m_template);
    memset(m_text, 0, sizeof m_text);
}

// Wipes the whole template, so it has to run before SetPriority, ApplyOverride and SetDestination,
// whose values would otherwise be lost.
void CSmsStoreRecord::InitTemplate(const CString& strCallback)
{
    memset(&m_template, 0, sizeof m_template);
    // This mask has the six bits of kCheckBits set, so each check box has a bit to clear.
    m_template.dwParameterMask = kDefaultParameterMask;
    m_template.dwCategory = 0;
    m_template.dwTeleservice = 1;
    m_template.wServiceCategory = 0;
    m_template.bTlAckRequest = 1;
    m_template.dwField28 = 2;
    m_template.dwPrivacy = 0;
    m_template.dwLanguage = 1;
    m_template.bUserAck = 0;
    m_template.bDeliveryAck = 1;
    m_template.bDeliveryAlert = 1;
    m_template.dwEncoding = CUtility::kSmsEncoding8Bit;
    PutText(m_template.callback, sizeof m_template.callback, &m_template.bCallbackLength, strCallback);
}

void CSmsStoreRecord::ApplyOverride(const Override& values)
{
    BYTE* pRecord = reinterpret_cast<BYTE*>(&m_template);
    for (int i = 0; i < Override::kFieldCount; ++i) {
        // A separate flag is needed because 0 is itself a value that can be typed.
        if (!values.bHasValue[i])
            continue;
        // Only the field's width is copied, so a larger number loses its high bytes: 0x1FF in a
        // one-byte field becomes 0xFF.
        DWORD value = (DWORD)values.nValue[i];
        // Little-endian: the low bytes of the value fill the field.
        memcpy(pRecord + kFields[i].offset, &value, kFields[i].size);
    }
    // A later SetDestination replaces this address.
    if (!values.strAddress.IsEmpty())
        PutText(m_template.destination, sizeof m_template.destination, &m_template.bDestinationLength,
                values.strAddress);
    if (!values.strCallback.IsEmpty())
        PutText(m_template.callback, sizeof m_template.callback, &m_template.bCallbackLength,
                values.strCallback);
    // Clearing kAlert, bit 13, turns the default 0xEB41 into 0xCB41. The top byte is cleared along
    // with whichever box is off.
    for (int i = 0; i < Override::kCheckCount; ++i)
        if (!values.bChecked[i])
            m_template.dwParameterMask &= ~((1u << kCheckBits[i]) | 0xFF000000u);
}

void CSmsStoreRecord::SetDestination(const CString& strDestination, BOOL bEmailModes)
{
    PutText(m_template.destination, sizeof m_template.destination, &m_template.bDestinationLength,
            strDestination);
    m_template.bDigitMode = bEmailModes ? 1 : 0;
    m_template.bNumberMode = bEmailModes ? 1 : 0;
    m_template.bReserved3[0] = 0;
}

BOOL CSmsStoreRecord::BuildCopy(WORD wCopyId, const CString& strText, VYX_STRUCT_SMS_StoreSms* pRecord)
{
    int encoding = CUtility::kSmsEncoding8Bit;
    int length = 0;
    // The encoder may change the encoding and reports the bytes it wrote; both are checked below
    // before the record is touched.
    CUtility::AnsiToWide(strText, &encoding, m_text, sizeof m_text, &length, FALSE);
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is counted here as 0
    // units.
    int units = strText.IsEmpty() ? 0 : MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), NULL, 0);
    // The full size, worked out apart from the encoder, exposes a shortened text. In UCS-2, 120
    // units need 240 bytes and just fit; 121 need 242 and are refused.
    int needed = encoding == CUtility::kSmsEncodingUcs2 ? units * (int)sizeof(WCHAR) : units;
    // A text cut short would be reported as sent.
    if (length != needed || length > (int)kTextBytes)
        return FALSE;
    *pRecord = m_template;
    // The values of this copy go on top of the template's, which stays unchanged for the next
    // recipient.
    pRecord->wCopyId = wCopyId;
    pRecord->dwEncoding = (DWORD)encoding;
    // The text is not copied: the next BuildCopy overwrites it, so the record must be used before
    // then and while this object lives.
    pRecord->pText = m_text;
    pRecord->dwTextLength = (DWORD)length;
    return TRUE;
}
