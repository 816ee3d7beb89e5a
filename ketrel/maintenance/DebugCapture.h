// The Modem Debug window's capture ring: 100 slots of log records and modem
// notices, filled on any thread under one program-wide lock. Every record
// also waits in order for the window, which one posted message wakes to
// take all that arrived: a writer posts only when no wake-up is pending,
// so logging does not pay a round trip to the window's thread per record
// and a window that falls behind loses nothing it would show.
#pragma once

#include <stddef.h>

#include <vector>

#include "app/LogRecord.h"

class CDlgDebugTool;

const int kCaptureSlots = 100;

class DebugCaptureRing {
public:
    // Made on first use, at start-up before any other thread logs, and
    // kept to the end: a thread still logging at exit finds its lock.
    static DebugCaptureRing& Instance();

    // Copies the record into the next slot and among the waiting ones, and
    // posts UM_DEBUG_CAPTURE with its index to the Modem Debug window unless
    // a wake-up is already on its way; the index, or -1 without that window.
    int Post(const LogRecord& record);
    // The record of a slot.
    BOOL Get(int nSlot, LogRecord* pRecord);
    // Every record posted since the last call, oldest first, in place of
    // what *pRecords held; the next post wakes the window again.
    void TakeNew(std::vector<LogRecord>* pRecords);
    // At most this many records wait (the newest): the window shows no
    // more rows than that.
    void SetKeep(int nRecords);
    // A new window starts at slot 0 with nothing waiting.
    void Restart();
    int NextSlot();
    // The main window's pointer to the Modem Debug window changes only
    // here, so no writer posts to a window that is going.
    void SetWindow(CDlgDebugTool*& rpDlg, CDlgDebugTool* pDlg);

private:
    DebugCaptureRing();
    CRITICAL_SECTION m_lock;
    LogRecord m_slots[kCaptureSlots];
    int m_nNext = 0;
    std::vector<LogRecord> m_waiting;
    bool m_bWakePosted = false;
    size_t m_nKeep = 5000;
};

int PostDebugCapture(const LogRecord* pRecord);
// A modem debug notice (notification 49), on the modem library's thread.
int PostDebugNotification(const void* pNotice);
BOOL GetDebugCapture(int nSlot, LogRecord* pRecord);
