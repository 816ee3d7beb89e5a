// What the Modem Debug window costs the threads that log: several threads
// log through the log writer into the log file with the window open
// (every record also copied into the capture ring and posted to it),
// against the same logging with no window. Prints both times, their ratio (goal: at most 1.5) and how
// many records reached the window's list. Run by tools/bench/debugcapture.sh.
#include <afxwin.h>

#include <stdio.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "DebugCapture.h"
#include "DlgDebugTool.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

static CWinApp theApp("DebugCaptureBench");

namespace {

const int kThreads = 4;
const int kRecords = 1000;
const int kRounds = 3;

// The writers' time, while this thread answers the window.
double LogFromThreads()
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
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
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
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

int main()
{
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

    // The posts alone: a window that takes the messages but adds no row.
    double posting = 1e9;
    {
        HWND hQuiet = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        CDlgDebugTool quiet;
        quiet.Attach(hQuiet);
        DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, &quiet);
        for (int round = 0; round < kRounds; round++)
            posting = std::min(posting, LogFromThreads());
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
    int rows = 0;
    for (int round = 0; round < kRounds; round++) {
        pDlg->m_list.DeleteAllItems();
        with = std::min(with, LogFromThreads());
        Drain();
        rows = std::max(rows, pDlg->m_list.GetItemCount());
    }
    DebugCaptureRing::Instance().SetWindow(main.m_pDebugToolDlg, NULL);
    pDlg->DestroyWindow();
    delete pDlg;

    printf("%d threads x %d records\n", kThreads, kRecords);
    printf("no window:   %.4f s\n", without);
    printf("posts only:  %.4f s (a window that adds no rows)\n", posting);
    printf("window open: %.4f s\n", with);
    printf("ratio:       %.2f (goal: at most 1.5)\n", with / without);
    printf("records in the list: %d of %d\n", rows, kThreads * kRecords);
    delete g_pUtility;
    g_pUtility = NULL;
    delete g_pAppData;
    g_pAppData = NULL;
    return 0;
}
