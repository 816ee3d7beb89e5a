// What the Modem Debug window costs the threads that log: several threads
// log through the log writer into the log file with the window open (every
// record also copied into the capture ring, which wakes the window), against
// the same logging with no window. Prints both times, their ratio (goal: at
// most 1.5), how many records reached the window's list and how many rows
// stood out of their thread's order. Run by tools/bench/debugcapture.sh.
#include <afxwin.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "DebugCapture.h"
#include "DlgDebugTool.h"
#include "ProgramParts.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

static CWinApp theApp("DebugCaptureBench");

namespace {

const int kThreads = 4;
// Records per thread and rounds (the best counts): the arguments, or these.
int kRecords = 1000;
int kRounds = 3;

// The window's wake-ups in the last run.
int g_nWakeUps = 0;
// A window that only takes the records, to tell their rows' cost apart.
bool g_bTakeOnly = false;
std::vector<LogRecord> g_taken;

// The writers' time, while this thread answers the window.
double LogFromThreads()
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    g_nWakeUps = 0;
    std::vector<std::thread> writers;
    HANDLE done[kThreads];
    for (int t = 0; t < kThreads; t++) {
        done[t] = CreateEventA(NULL, TRUE, FALSE, NULL);
        HANDLE event = done[t];
        writers.emplace_back([t, event] {
            for (int i = 0; i < kRecords; i++)
                CUtility::LogMessage("Wsh(%u,%u) bench", "Bench.cpp", 1, 10, t, i);
            SetEvent(event);
        });
    }
    // Waiting for all of them with messages would also wait for a message.
    while (WaitForMultipleObjects(kThreads, done, TRUE, 0) == WAIT_TIMEOUT) {
        MsgWaitForMultipleObjects(kThreads, done, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == UM_DEBUG_CAPTURE) {
                g_nWakeUps++;
                if (g_bTakeOnly) {
                    DebugCaptureRing::Instance().TakeNew(&g_taken);
                    continue;
                }
            }
            DispatchMessageA(&msg);
        }
    }
    QueryPerformanceCounter(&end);
    for (std::thread& writer : writers)
        writer.join();
    for (HANDLE event : done)
        CloseHandle(event);
    return (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        kRecords = std::max(1, atoi(argv[1]));
    if (argc > 2)
        kRounds = std::max(1, atoi(argv[2]));
    UseProgramParts();
    g_pAppData = new CAppData;
    // Logging on, as a user who opens the window has it: the log file beside
    // this program takes every line in both runs.
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    g_pAppData->m_prefs.m_global.m_nBufferMax = 999999;
    g_pUtility = new CUtility;
    g_pUtility.load()->OpenLogFile();
    CDlgKetrel main;  // the object is what the log writer looks at

    double without = 1e9, with = 1e9;
    for (int round = 0; round < kRounds; round++)
        without = std::min(without, LogFromThreads());

    // The records taken, no rows made.
    double taking = 1e9;
    {
        HWND hQuiet = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        CDlgDebugTool quiet;
        quiet.Attach(hQuiet);
        DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, &quiet);
        g_bTakeOnly = true;
        for (int round = 0; round < kRounds; round++)
            taking = std::min(taking, LogFromThreads());
        g_bTakeOnly = false;
        DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, NULL);
        quiet.Detach();
        DestroyWindow(hQuiet);
        Drain();
    }

    CDlgDebugTool* pDlg = new CDlgDebugTool;
    if (!pDlg->Create(CDlgDebugTool::IDD, NULL)) {
        fprintf(stderr, "no Modem Debug window\n");
        return 1;
    }
    DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, pDlg);
    int rows = 0, misplaced = 0, wakeUps = 0;
    for (int round = 0; round < kRounds; round++) {
        pDlg->m_list.DeleteAllItems();
        double seconds = LogFromThreads();
        if (seconds < with) {
            with = seconds;
            wakeUps = g_nWakeUps;
        }
        Drain();
        rows = std::max(rows, pDlg->m_list.GetItemCount());
        // Each thread's rows in the order it logged them.
        std::vector<int> next(kThreads, 0);
        for (int row = 0; row < pDlg->m_list.GetItemCount(); row++) {
            int t = -1, i = -1;
            CString text = pDlg->m_list.GetItemText(row, 4);
            if (sscanf(text, "Wsh(%d,%d)", &t, &i) != 2 || t < 0 || t >= kThreads || next[t]++ != i)
                misplaced++;
        }
    }
    // The rows' own cost on the window's thread, nobody else running.
    double making = 1e9;
    {
        std::vector<LogRecord> records(kThreads * kRecords);
        for (size_t i = 0; i < records.size(); i++) {
            memset(&records[i], 0, sizeof records[i]);
            records[i].nValue1 = (LONG)(i % kThreads);
            records[i].nValue2 = (LONG)i;
            strcpy(records[i].szText, "Wsh(%u,%u) bench");
            strcpy(records[i].szFile, "Bench.cpp");
        }
        for (int round = 0; round < kRounds; round++) {
            pDlg->m_list.DeleteAllItems();
            LARGE_INTEGER frequency, start, end;
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            pDlg->AddCaptureRows(records);
            QueryPerformanceCounter(&end);
            making = std::min(making, (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart);
        }
    }
    DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, NULL);
    pDlg->DestroyWindow();
    delete pDlg;

    printf("%d threads x %d records\n", kThreads, kRecords);
    printf("no window:   %.4f s\n", without);
    printf("taken only:  %.4f s (a window that takes the records, no rows)\n", taking);
    printf("window open: %.4f s\n", with);
    printf("ratio:       %.2f (goal: at most 1.5)\n", with / without);
    printf("wake-ups of the window while they logged: %d\n", wakeUps);
    printf("the %d rows made in one batch, alone: %.4f s\n", kThreads * kRecords, making);
    printf("records in the list: %d of %d, %d out of order in %d rounds\n", rows, kThreads * kRecords, misplaced,
           kRounds);
    delete g_pUtility;
    g_pUtility = NULL;
    delete g_pAppData;
    g_pAppData = NULL;
    return 0;
}
