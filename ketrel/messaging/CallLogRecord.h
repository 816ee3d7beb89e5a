// The record a finished call hands to the call log: the connection objects
// and the incoming-call object fill one when a call ends and pass it to
// CLogList::AddCallLogEntry, which keeps its own copy.
#pragma once

#include <afx.h>

struct CallLogRecord {
    // The connection manager's call kinds: 0 modem-originated data,
    // 1 dial-up data, 2 voice.
    DWORD dwCallType = 0;
    // 0 incoming, 1 outgoing, 2 missed.
    DWORD dwDirection = 0;
    BYTE bCompleted = 0;
    CTime timeStart;
    CTime timeEnd;
    CString strIncomingNumber;
    CString strOutgoingNumber;
    CString strName;
};
