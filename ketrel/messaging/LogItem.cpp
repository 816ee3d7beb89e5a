// The call record and its bytes in "cl.dat" (the end time before the start).
#include "LogItem.h"

#include "CallLogRecord.h"
#include "RecordBytes.h"

IMPLEMENT_SERIAL(CLogItem, CObject, 1)

CLogItem::CLogItem() : m_nCallType(-1), m_nDirection(kOutgoing), m_bConnected(0), m_timeStart(0), m_timeEnd(0) {}

// Any nonzero completion flag is stored as 1, and both times and all three strings are taken over
// as the record gives them.
CLogItem::CLogItem(const CallLogRecord& record)
    : m_nCallType((LONG)record.dwCallType),
      m_nDirection((LONG)record.dwDirection),
      m_bConnected(record.bCompleted ? 1 : 0),
      m_timeStart(record.timeStart),
      m_timeEnd(record.timeEnd),
      m_strFrom(record.strIncomingNumber),
      m_strTo(record.strOutgoingNumber),
      m_strName(record.strName)
{
}

void CLogItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order written here has to match the reads below field by field, since the data
        // carries no field names.
        CRecordBytes bytes(ar);
        bytes << (DWORD)(m_bConnected ? 1 : 0) << m_nDirection << m_nCallType;
        bytes << m_strFrom << m_strTo << m_strName << m_timeEnd << m_timeStart;
        bytes.Flush();
        return;
    }
    // The flag takes four bytes in the file although the member is a BYTE. Reading straight into
    // the member would consume one byte and shift every later field.
    DWORD connected;
    ar >> connected >> m_nDirection >> m_nCallType;
    m_bConnected = connected ? 1 : 0;
    ar >> m_strFrom >> m_strTo >> m_strName >> m_timeEnd >> m_timeStart;
}
