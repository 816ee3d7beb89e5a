// One call of the call log: its kind, direction, whether it was answered,
// when it started and ended, and the numbers and name of both sides.
#pragma once

#include <afx.h>

struct CallLogRecord;

class CLogItem : public CObject {
    DECLARE_SERIAL(CLogItem)
public:
    enum { kDataModem = 0, kDataDialUp = 1, kVoice = 2, kFax = 3 };
    enum { kIncoming = 0, kOutgoing = 1, kMissed = 2 };

    CLogItem();
    explicit CLogItem(const CallLogRecord& record);

    void Serialize(CArchive& ar) override;

    LONG m_nCallType;
    LONG m_nDirection;
    BYTE m_bConnected;
    CTime m_timeStart;
    CTime m_timeEnd;
    CString m_strFrom;
    CString m_strTo;
    CString m_strName;
};
