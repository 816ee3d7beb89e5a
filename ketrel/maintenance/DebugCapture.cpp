// The capture ring; see DebugCapture.h. The log writer calls in while it
// holds the log lock, the modem library's thread without it: this lock is
// always the inner one and nothing here waits for another thread.
#include "DebugCapture.h"

#include <string.h>

#include <new>

#include "DlgDebugTool.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

DebugCaptureRing& DebugCaptureRing::Instance()
{
    // Never destroyed: a worker thread may still log while the program's
    // statics go.
    static DebugCaptureRing* s_pRing = new DebugCaptureRing;
    return *s_pRing;
}

DebugCaptureRing::DebugCaptureRing()
{
    InitializeCriticalSection(&m_lock);
    memset(m_slots, 0, sizeof m_slots);
}

int DebugCaptureRing::Post(const LogRecord& record)
{
    int slot = -1;
    EnterCriticalSection(&m_lock);
    CDlgKetrel* pMainWnd = g_pDlgKetrel;
    CDlgDebugTool* pDebug = pMainWnd ? pMainWnd->m_pDebugToolDlg : NULL;
    // The window object lets go of its handle when the window is destroyed;
    // asking Windows whether the handle is still a window takes the window
    // manager's lock that the window's own thread keeps taking as it makes
    // rows, so it is asked only before a wake-up is posted.
    if (pDebug && pDebug->m_hWnd && (m_bWakePosted || ::IsWindow(pDebug->m_hWnd))) {
        slot = m_nNext;
        m_slots[slot] = record;
        // Older records beyond what the window keeps would only be trimmed
        // from its list; they go in bulk, so the erase costs little per post.
        if (m_waiting.size() >= 2 * m_nKeep)
            m_waiting.erase(m_waiting.begin(), m_waiting.end() - (m_nKeep - 1));
        try {
            m_waiting.push_back(record);
        } catch (const std::bad_alloc&) {
            // Without memory the record stays in its slot only.
        }
        if (!m_bWakePosted)
            m_bWakePosted = ::PostMessage(pDebug->m_hWnd, UM_DEBUG_CAPTURE, slot, 0) != FALSE;
        m_nNext = (slot + 1) % kCaptureSlots;
    }
    LeaveCriticalSection(&m_lock);
    return slot;
}

BOOL DebugCaptureRing::Get(int nSlot, LogRecord* pRecord)
{
    if (nSlot < 0 || nSlot >= kCaptureSlots || !pRecord)
        return FALSE;
    EnterCriticalSection(&m_lock);
    *pRecord = m_slots[nSlot];
    LeaveCriticalSection(&m_lock);
    return TRUE;
}

void DebugCaptureRing::TakeNew(std::vector<LogRecord>* pRecords)
{
    pRecords->clear();
    EnterCriticalSection(&m_lock);
    // The two vectors trade their storage, so neither side allocates once
    // both have grown to the usual batch.
    m_waiting.swap(*pRecords);
    m_bWakePosted = false;
    LeaveCriticalSection(&m_lock);
}

void DebugCaptureRing::SetKeep(int nRecords)
{
    EnterCriticalSection(&m_lock);
    m_nKeep = nRecords < 1 ? 1 : (size_t)nRecords;
    LeaveCriticalSection(&m_lock);
}

void DebugCaptureRing::Restart()
{
    EnterCriticalSection(&m_lock);
    m_nNext = 0;
    m_waiting.clear();
    m_bWakePosted = false;
    LeaveCriticalSection(&m_lock);
}

int DebugCaptureRing::NextSlot()
{
    EnterCriticalSection(&m_lock);
    int next = m_nNext;
    LeaveCriticalSection(&m_lock);
    return next;
}

void DebugCaptureRing::SetWindow(CDlgDebugTool*& rpDlg, CDlgDebugTool* pDlg)
{
    EnterCriticalSection(&m_lock);
    // A window that was away may have lost its wake-up with its messages.
    if (pDlg != rpDlg)
        m_bWakePosted = false;
    rpDlg = pDlg;
    LeaveCriticalSection(&m_lock);
}

int PostDebugCapture(const LogRecord* pRecord)
{
    return pRecord ? DebugCaptureRing::Instance().Post(*pRecord) : -1;
}

int PostDebugNotification(const void* pNotice)
{
    LogRecord record;
    memset(&record, 0, sizeof record);
    if (!CUtility::CopyLogRecord(pNotice, &record))
        return -1;
    return PostDebugCapture(&record);
}

BOOL GetDebugCapture(int nSlot, LogRecord* pRecord)
{
    return DebugCaptureRing::Instance().Get(nSlot, pRecord);
}
