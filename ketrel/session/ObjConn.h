// The base of the connection manager's call objects. Each object records
// one call of its kind from start to end and is reused for the next one;
// the window base only gives it the class library's object frame (no
// object creates a window).
#pragma once

#include <afxwin.h>

class IConnMgrHost;

class CObjConn : public CWnd {
public:
    CObjConn();
    virtual ~CObjConn();

    // Clears the call record; each kind adds its own fields.
    virtual void Reset();

    // When the call connected; 0 when it never did.
    CTime m_timeConnected;

    // The clock the objects read; tests put their own in its place.
    static CTime (*s_pfnGetCurrentTime)();

protected:
    // The manager's host, or one that does nothing when there is none.
    static IConnMgrHost& Host();
    static CTime Now() { return s_pfnGetCurrentTime(); }
    // The modem's network time when it has one, else the given local time.
    static CTime NetworkTimeOr(const CTime& timeLocal);
    // Tells the status display to repaint.
    static void PostStateChanged();
    // Hands an ended, connected call to the call log; the number goes into
    // the field of the call's direction (1 outgoing, 0 incoming).
    static void AddCallLogEntry(DWORD dwCallType, DWORD dwDirection, const CTime& timeStart, const CTime& timeEnd,
                                LPCSTR lpszNumber, LPCSTR lpszName);
    // Seconds since the last traffic of a connected call (state 4), -1
    // otherwise or when the clock went back.
    static int IdleSecondsSince(int nState, const CTime& timeLastActivity);
    // What the modem says of a call found up at start-up; a failed read is
    // logged and answers FALSE.
    static BOOL ReadCallDuration(DWORD& dwMilliseconds);
    static BOOL ReadByteCounts(DWORD& dwFirst, DWORD& dwSecond);
    // A data call adopted at start-up takes its age and byte counts from
    // the modem (the counters come in the other order).
    template <class TDataConn>
    static void ReadDataCallFigures(TDataConn& conn)
    {
        DWORD dwMilliseconds, dwFirst, dwSecond;
        if (ReadCallDuration(dwMilliseconds))
            conn.SetConnectedFor(dwMilliseconds);
        if (ReadByteCounts(dwFirst, dwSecond))
            conn.SetByteCounts(dwSecond, dwFirst);
    }

    DECLARE_MESSAGE_MAP()
};
