// The capture ring; see DebugCapture.h. The log writer calls in while it
// holds the log lock, the modem library's thread without it: this lock is
// always the inner one and nothing here waits for another thread.
#include "DebugCapture.h"

#include <string.h>

#include "DlgDebugTool.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

namespace {

struct CaptureRing {
    CRITICAL_SECTION lock;
    CaptureRecord slots[kCaptureSlots];
    int next = 0;
    CaptureRing() { InitializeCriticalSection(&lock); }
    ~CaptureRing() { DeleteCriticalSection(&lock); }
};

CaptureRing& Ring()
{
    static CaptureRing ring;
    return ring;
}

}  // namespace

int PostDebugCapture(const CaptureRecord* pRecord)
{
    if (!pRecord)
        return -1;
    CaptureRing& ring = Ring();
    int slot = -1;
    EnterCriticalSection(&ring.lock);
    CDlgKetrel* pMainWnd = g_pDlgKetrel;
    CDlgDebugTool* pDebug = pMainWnd ? pMainWnd->m_pDebugToolDlg : NULL;
    if (pDebug && ::IsWindow(pDebug->m_hWnd)) {
        slot = ring.next;
        ring.slots[slot] = *pRecord;
        ring.next = (slot + 1) % kCaptureSlots;
        ::PostMessage(pDebug->m_hWnd, UM_DEBUG_CAPTURE, slot, 0);
    }
    LeaveCriticalSection(&ring.lock);
    return slot;
}

int PostDebugNotification(const void* pNotice)
{
    CDlgKetrel* pMainWnd = g_pDlgKetrel;
    if (!pMainWnd || !pMainWnd->m_pDebugToolDlg)
        return -1;
    CaptureRecord record;
    memset(&record, 0, sizeof record);
    if (!CUtility::CopyLogRecord(pNotice, &record))
        return -1;
    return PostDebugCapture(&record);
}

BOOL GetDebugCapture(int nSlot, CaptureRecord* pRecord)
{
    if (nSlot < 0 || nSlot >= kCaptureSlots || !pRecord)
        return FALSE;
    CaptureRing& ring = Ring();
    EnterCriticalSection(&ring.lock);
    *pRecord = ring.slots[nSlot];
    LeaveCriticalSection(&ring.lock);
    return TRUE;
}
