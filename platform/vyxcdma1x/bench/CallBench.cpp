// What one modem library call costs: a session on the modem at the given
// port, then the same small call from 1, 4 and 16 threads at once. Prints
// the latency of a call (median, p99), the calls per second and the CPU per
// call of this process and, given their Linux process numbers, of Wine's
// server and of the modem (read from /proc, which Wine shows as Z:\proc).
// callbench.sh runs it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VyxCdma1x.h"

namespace {

const int kThreadCounts[] = {1, 4, 16};
const int kWarmUpCalls = 500;
const DWORD kCallTimeoutMs = 5000;

// CPU of a Linux process in clock ticks, with the read calls it has made:
// Wine's server reads each request it serves (a large one in more than one
// read), so these follow the requests; false when /proc is not there.
struct LinuxUsage {
    unsigned long long ticks = 0;
    unsigned long long reads = 0;
};

bool ReadLinuxUsage(DWORD pid, LinuxUsage* usage)
{
    char path[64];
    snprintf(path, sizeof path, "Z:\\proc\\%lu\\stat", (unsigned long)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return false;
    char text[1024] = "";
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = '\0';
    // Fields after the name, which is in parentheses and may hold spaces:
    // state is field 3, utime 14 and stime 15.
    const char* p = strrchr(text, ')');
    if (!p)
        return false;
    unsigned long long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return false;
    usage->ticks = utime + stime;
    snprintf(path, sizeof path, "Z:\\proc\\%lu\\io", (unsigned long)pid);
    f = fopen(path, "r");
    if (f) {
        char line[128];
        while (fgets(line, sizeof line, f))
            sscanf(line, "syscr: %llu", &usage->reads);
        fclose(f);
    }
    return true;
}

double ProcessCpuMicroseconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10.0;
}

double Seconds(LONGLONG ticks)
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    return (double)ticks / (double)frequency.QuadPart;
}

struct Caller {
    HANDLE start = nullptr;
    int calls = 0;
    std::vector<double> micros;
    int failures = 0;
};

DWORD WINAPI CallerMain(void* param)
{
    Caller* caller = static_cast<Caller*>(param);
    WaitForSingleObject(caller->start, INFINITE);
    for (int i = 0; i < caller->calls; ++i) {
        WORD state;
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        VYX_RCODE rc = VyxGetHeadsetState(&state, kCallTimeoutMs);
        QueryPerformanceCounter(&after);
        if (rc != VYX_RC_OK)
            ++caller->failures;
        caller->micros.push_back(Seconds(after.QuadPart - before.QuadPart) * 1e6);
    }
    return 0;
}

// One round: `threads` callers, `total` calls between them; false on a failure.
bool Round(int threads, int total, DWORD serverPid, DWORD modemPid)
{
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<Caller> callers(threads);
    std::vector<HANDLE> handles;
    for (Caller& c : callers) {
        c.start = start;
        c.calls = total / threads;
        c.micros.reserve(c.calls);
        HANDLE h = CreateThread(nullptr, 0, CallerMain, &c, 0, nullptr);
        if (!h)
            return false;
        handles.push_back(h);
    }
    Sleep(50);  // every caller waits on the start before the clock runs

    LinuxUsage serverBefore, serverAfter, modemBefore, modemAfter;
    bool server = serverPid && ReadLinuxUsage(serverPid, &serverBefore);
    bool modem = modemPid && ReadLinuxUsage(modemPid, &modemBefore);
    double cpuBefore = ProcessCpuMicroseconds();
    LARGE_INTEGER began, ended;
    QueryPerformanceCounter(&began);
    SetEvent(start);
    WaitForMultipleObjects((DWORD)handles.size(), handles.data(), TRUE, INFINITE);
    QueryPerformanceCounter(&ended);
    double cpu = ProcessCpuMicroseconds() - cpuBefore;
    server = server && ReadLinuxUsage(serverPid, &serverAfter);
    modem = modem && ReadLinuxUsage(modemPid, &modemAfter);
    for (HANDLE h : handles)
        CloseHandle(h);
    CloseHandle(start);

    std::vector<double> all;
    int failures = 0;
    for (const Caller& c : callers) {
        all.insert(all.end(), c.micros.begin(), c.micros.end());
        failures += c.failures;
    }
    std::sort(all.begin(), all.end());
    double n = (double)all.size();
    double wall = Seconds(ended.QuadPart - began.QuadPart);
    printf("%7d %7d %10.0f %8.0f %9.0f %11.0f", threads, (int)all.size(), all[all.size() / 2],
           all[(size_t)(n * 0.99)], n / wall, cpu / n);
    const double tickMicros = 1e6 / 100.0;  // Linux reports CPU in 1/100 s
    if (server)
        printf(" %14.0f %17.1f", (double)(serverAfter.ticks - serverBefore.ticks) * tickMicros / n,
               (double)(serverAfter.reads - serverBefore.reads) / n);
    if (modem)
        printf(" %13.0f", (double)(modemAfter.ticks - modemBefore.ticks) * tickMicros / n);
    printf("\n");
    fflush(stdout);
    if (failures)
        fprintf(stderr, "callbench: %d calls failed\n", failures);
    return failures == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: VyxCallBench <modem port> [calls per round] [wineserver pid] [modem pid]\n");
        return 2;
    }
    int total = argc > 2 ? atoi(argv[2]) : 20000;
    DWORD serverPid = argc > 3 ? (DWORD)strtoul(argv[3], nullptr, 10) : 0;
    DWORD modemPid = argc > 4 ? (DWORD)strtoul(argv[4], nullptr, 10) : 0;
    if (total < 16)
        total = 16;

    VYX_OPEN_BLOCK block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwRemotePort = (DWORD)atoi(argv[1]);
    if (VyxApiOpenEx(VYX_OPEN_KIND, &block) != VYX_RC_OK) {
        fprintf(stderr, "callbench: no modem answers on port %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < kWarmUpCalls; ++i) {
        WORD state;
        VyxGetHeadsetState(&state, kCallTimeoutMs);
    }

    printf("threads   calls  median_us   p99_us   calls/s  cpu_us/call");
    if (serverPid)
        printf(" server_us/call server_reads/call");
    if (modemPid)
        printf(" modem_us/call");
    printf("\n");
    bool ok = true;
    for (int threads : kThreadCounts)
        ok = Round(threads, total, serverPid, modemPid) && ok;
    // Closing ends the library's reader, which may be in a receive.
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    VyxApiClose();
    QueryPerformanceCounter(&after);
    printf("closing the session: %.1f ms\n", Seconds(after.QuadPart - before.QuadPart) * 1e3);
    return ok ? 0 : 1;
}
