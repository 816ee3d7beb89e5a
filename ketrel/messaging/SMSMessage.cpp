// The message record and its bytes in the store files.
#include "SMSMessage.h"

#include "RecordBytes.h"

// The schema number is not what tells old records from new; Serialize goes by s_dwReadVersion.
IMPLEMENT_SERIAL(CSMSMessage, CObject, 1)

DWORD CSMSMessage::s_dwReadVersion = CSMSMessage::kVersionCurrent;

// The time of day straight from the system clock: the C library's clock
// costs microseconds a call under Wine, and the archive makes a record for
// every message it reads.
static CTime Now()
{
    const ULONGLONG kTicksPerSecond = 10000000;
    const ULONGLONG kEpochOffset = 11644473600ULL;  // 1601 to 1970, in seconds
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two halves form a count of 100-nanosecond steps since 1601. Dividing gives whole
    // seconds, and the offset moves the start to 1970, as CTime needs.
    ULONGLONG ticks = ((ULONGLONG)now.dwHighDateTime << 32) | now.dwLowDateTime;
    return CTime((__time64_t)(ticks / kTicksPerSecond - kEpochOffset));
}

SMSRecipient::SMSRecipient()
{
    Reset();
}

void SMSRecipient::Reset()
{
    m_nMsgId = 0;
    m_strAddress.Empty();
    // The status must be set by name, because zero would mean kUnread.
    m_nStatus = CSMSMessage::kNotSent;
    m_nCause = 0;
    m_nError = 0;
    m_bFlag = 0;
    m_timeDelivered = CTime();
    m_timeSent = CTime();
}

// m_timeModified copies m_timeStamp, so both hold one clock reading. This relies on m_timeStamp
// being declared first in the class.
CSMSMessage::CSMSMessage()
    : m_nMsgId(0),
      m_timeStamp(Now()),
      m_timeModified(m_timeStamp),
      m_nTeleservice(1),
      m_nPriority(0),
      m_nStatus(kUnread),
      m_bMarked(0),
      m_bDeleteFlag(0),
      m_nOrigMsgId(0)
{
}

// The copy constructor works through this operator too, so a new field must be added here or
// copies lose it.
CSMSMessage& CSMSMessage::operator=(const CSMSMessage& other)
{
    m_nMsgId = other.m_nMsgId;
    m_timeStamp = other.m_timeStamp;
    m_timeModified = other.m_timeModified;
    m_nTeleservice = other.m_nTeleservice;
    m_nPriority = other.m_nPriority;
    m_nStatus = other.m_nStatus;
    m_strFrom = other.m_strFrom;
    m_strText = other.m_strText;
    m_strCallback = other.m_strCallback;
    for (int i = 0; i < kMaxRecipients; ++i)
        m_Recipients[i] = other.m_Recipients[i];
    m_bMarked = other.m_bMarked;
    m_bDeleteFlag = other.m_bDeleteFlag;
    m_nOrigMsgId = other.m_nOrigMsgId;
    m_strFromName = other.m_strFromName;
    m_strCallbackName = other.m_strCallbackName;
    return *this;
}

void CSMSMessage::ResetRecipients()
{
    for (SMSRecipient& recipient : m_Recipients)
        recipient.Reset();
}

// Writing uses the newest layout; reading follows the version. Version 101 has neither the
// original identifier nor the names, 102 adds the identifier and 103 the names. Fields that the
// file lacks keep what the object held, which is 0 or empty in a new one. The marks are not
// stored.
void CSMSMessage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CRecordBytes bytes(ar);
        bytes << m_timeStamp << m_timeModified << m_nTeleservice << m_nPriority << m_nStatus;
        bytes << m_strFrom << m_strText << m_strCallback << m_nMsgId << m_nOrigMsgId;
        bytes << m_strFromName << m_strCallbackName;
        // All ten slots are written, used or not, with no count before them, so kMaxRecipients is
        // part of the file format.
        for (const SMSRecipient& r : m_Recipients) {
            bytes << r.m_nMsgId << r.m_nStatus << r.m_strAddress << r.m_nCause << r.m_nError;
            bytes << (DWORD)(r.m_bFlag ? 1 : 0) << r.m_timeDelivered << r.m_timeSent;
        }
        bytes.Flush();
        return;
    }
    DWORD version = s_dwReadVersion;
    ar >> m_timeStamp >> m_timeModified >> m_nTeleservice >> m_nPriority >> m_nStatus;
    ar >> m_strFrom >> m_strText >> m_strCallback >> m_nMsgId;
    if (version >= kVersionNoNames)
        ar >> m_nOrigMsgId;
    if (version >= kVersionCurrent)
        ar >> m_strFromName >> m_strCallbackName;
    for (SMSRecipient& r : m_Recipients) {
        // The flag is a byte in memory but four bytes in the file, so it is read through a DWORD.
        DWORD flag;
        ar >> r.m_nMsgId >> r.m_nStatus >> r.m_strAddress >> r.m_nCause >> r.m_nError >> flag;
        r.m_bFlag = flag ? 1 : 0;
        ar >> r.m_timeDelivered >> r.m_timeSent;
    }
}
