// The record the modem stores one outgoing copy from: a template filled
// once per send (call-back number, priority, the advanced header values),
// then, per recipient, the destination, the copy's identifier and the
// encoded text. Every text is copied within its field.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

class CSmsStoreRecord {
public:
    // The encoded text's buffer; the compose window keeps messages within it.
    static const UINT kTextBytes = 240;
    static const DWORD kDefaultParameterMask = 0xEB41;

    // Raw header values typed by an advanced user; empty values change
    // nothing, a cleared check box clears its bit of the parameter mask.
    struct Override {
        enum Field {
            kTeleservice, kDak, kDeliveryAlert, kLanguage, kCategory, kPriority, kPrivacy,
            kServiceCategory, kTlAck, kUserAck, kUserResponse, kFieldCount
        };
        enum Check { kBearerReply, kCheckPriority, kReplyOption, kAlert, kCheckLanguage, kCallback, kCheckCount };
        Override();
        BOOL bHasValue[kFieldCount];
        int nValue[kFieldCount];
        CString strAddress;
        CString strCallback;
        BOOL bChecked[kCheckCount];
    };

    CSmsStoreRecord();

    // The values every copy shares, with this call-back number.
    void InitTemplate(const CString& strCallback);
    void SetPriority(DWORD dwPriority) { m_template.dwPriority = dwPriority; }
    void ApplyOverride(const Override& values);
    // The destination of the next copy; bEmailModes sets both modes to 1.
    void SetDestination(const CString& strDestination, BOOL bEmailModes);
    // The record for one copy, pointing at this object's text buffer.
    // FALSE, and no copy to store, when the encoded text would not fit
    // the modem's kTextBytes whole.
    BOOL BuildCopy(WORD wCopyId, const CString& strText, VYX_STRUCT_SMS_StoreSms* pRecord);

    const VYX_STRUCT_SMS_StoreSms& Template() const { return m_template; }

private:
    VYX_STRUCT_SMS_StoreSms m_template;
    // The encoder ends 16-bit text with a zero unit, which the modem is
    // not given but which must not cost the text its last character.
    BYTE m_text[kTextBytes + sizeof(WCHAR)];
};
