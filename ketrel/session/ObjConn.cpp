// The call objects' common base and the services they share.
#include "ObjConn.h"

#include "ConnMgrMessages.h"
#include "IConnMgrHost.h"
#include "ObjConnMgr.h"
#include "app/Utility.h"
#include "messaging/CallLogRecord.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConn";

// Wraps CTime::GetCurrentTime so that its address fits the plain function pointer below, through
// which the call objects read the clock.
static CTime CurrentTime()
{
    return CTime::GetCurrentTime();
}

CTime (*CObjConn::s_pfnGetCurrentTime)() = CurrentTime;

BEGIN_MESSAGE_MAP(CObjConn, CWnd)
END_MESSAGE_MAP()

CObjConn::CObjConn() {}

CObjConn::~CObjConn() {}

void CObjConn::Reset()
{
    m_timeConnected = 0;
}

IConnMgrHost& CObjConn::Host()
{
    return CObjConnMgr::HostOf(g_pConnMgr);
}

// Falls back to timeLocal when no network time can be had. The CTime constructor reads the
// SYSTEMTIME as local time.
CTime CObjConn::NetworkTimeOr(const CTime& timeLocal)
{
    SYSTEMTIME time;
    if (!CUtility::GetNetworkTime(&time))
        return timeLocal;
    return CTime(time);
}

void CObjConn::PostStateChanged()
{
    // With no manager, Host() gives the do-nothing host, whose window is NULL, so nothing is
    // posted. Posting also spares the caller from waiting for the repaint.
    HWND hWnd = Host().GetStatusDisplayWnd();
    if (hWnd)
        ::PostMessage(hWnd, UM_STATECHANGED, 0, 0);
}

void CObjConn::AddCallLogEntry(DWORD dwCallType, DWORD dwDirection, const CTime& timeStart, const CTime& timeEnd,
                               LPCSTR lpszNumber, LPCSTR lpszName)
{
    // Only the number field of the call's direction is filled: any non-zero direction picks the
    // outgoing one, and the other stays as the record was built.
    CallLogRecord record;
    record.dwCallType = dwCallType;
    record.dwDirection = dwDirection;
    record.bCompleted = 1;
    record.timeStart = timeStart;
    record.timeEnd = timeEnd;
    (dwDirection ? record.strOutgoingNumber : record.strIncomingNumber) = lpszNumber;
    record.strName = lpszName;
    Host().AddCallLogEntry(record);
}

int CObjConn::IdleSecondsSince(int nState, const CTime& timeLastActivity)
{
    if (nState != 4)
        return -1;
    // Traffic last seen at 12:00:00 and read at 12:00:45 gives 45; if the clock was set back to
    // 11:59:50 the difference is -10 and the answer -1.
    LONGLONG seconds = (Now() - timeLastActivity).GetTotalSeconds();
    return seconds < 0 ? -1 : (int)seconds;
}

BOOL CObjConn::ReadCallDuration(DWORD& dwMilliseconds)
{
    DWORD dwSeconds = 0;
    if (VyxGetCallDuration(&dwSeconds, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        CUtility::LogMessage("Get CallDuration failed!", kLogSource, 3, __LINE__);
        return FALSE;
    }
    // The modem answers in seconds and callers take milliseconds: 90 becomes 90000. The DWORD
    // would wrap after about 49 days of one call.
    dwMilliseconds = dwSeconds * 1000;
    return TRUE;
}

BOOL CObjConn::ReadByteCounts(DWORD& dwFirst, DWORD& dwSecond)
{
    if (VyxGetByteCounter(&dwFirst, &dwSecond, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        CUtility::LogMessage("Get ByteCntr failed!", kLogSource, 3, __LINE__);
        return FALSE;
    }
    return TRUE;
}
