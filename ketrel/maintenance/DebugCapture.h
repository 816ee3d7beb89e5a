// The Modem Debug window's capture ring: 100 slots of log records and modem
// notices, filled on any thread under one program-wide lock and announced
// to the window by a posted slot index.
#pragma once

#include "app/LogRecord.h"

class CDlgDebugTool;

const int kCaptureSlots = 100;

class DebugCaptureRing {
public:
    // Made on first use, at start-up before any other thread logs, and
    // kept to the end: a thread still logging at exit finds its lock.
    static DebugCaptureRing& Instance();

    // Copies the record into the next slot and posts UM_DEBUG_CAPTURE with
    // its index to the Modem Debug window; the index, or -1 without that
    // window.
    int Post(const LogRecord& record);
    // The record of a slot, for the window that was told its index.
    BOOL Get(int nSlot, LogRecord* pRecord);
    // A new window starts reading from slot 0.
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
};

int PostDebugCapture(const LogRecord* pRecord);
// A modem debug notice (notification 49), on the modem library's thread.
int PostDebugNotification(const void* pNotice);
BOOL GetDebugCapture(int nSlot, LogRecord* pRecord);
