// One short message of the Inbox or the Outbox, with the delivery state of
// each of its up to ten recipients. The stores keep these in their files;
// a record reads itself according to the file version the store read.
#pragma once

#include <afx.h>

struct SMSRecipient {
    SMSRecipient();
    void Reset();
    BOOL IsInUse() const { return !m_strAddress.IsEmpty(); }

    DWORD m_nMsgId;
    CString m_strAddress;
    DWORD m_nStatus;
    DWORD m_nCause;
    DWORD m_nError;
    BYTE m_bFlag;
    CTime m_timeDelivered;
    CTime m_timeSent;
};

class CSMSMessage : public CObject {
    DECLARE_SERIAL(CSMSMessage)
public:
    // Recipient and overall send states.
    enum {
        kUnread = 0,
        kRead = 1,
        kNotSent = 2,
        kSending = 3,
        kSent = 4,
        kDelivered = 5,
        kSavedUnsent = 6,
        kSendFailed = 7,
    };
    static const int kMaxRecipients = 10;
    // File versions this record reads; the stores write the last.
    static const DWORD kVersionNoOrigId = 101;
    static const DWORD kVersionNoNames = 102;
    static const DWORD kVersionCurrent = 103;

    CSMSMessage();
    CSMSMessage(const CSMSMessage& other) { *this = other; }
    CSMSMessage& operator=(const CSMSMessage& other);

    void Serialize(CArchive& ar) override;
    void ResetRecipients();
    // The version records read with; set by the store around a load.
    static DWORD s_dwReadVersion;

    DWORD m_nMsgId;
    CTime m_timeStamp;
    CTime m_timeModified;
    DWORD m_nTeleservice;
    DWORD m_nPriority;
    DWORD m_nStatus;
    CString m_strFrom;
    CString m_strText;
    CString m_strCallback;
    SMSRecipient m_Recipients[kMaxRecipients];
    DWORD m_bMarked;
    DWORD m_bDeleteFlag;
    DWORD m_nOrigMsgId;
    CString m_strFromName;
    CString m_strCallbackName;
};
