// Process handling for CModemDevice. Under Wine a Linux program started with
// CreateProcess runs detached, with no handle to wait on, so readiness and
// the end are both seen through the port file the modem writes and removes.
#include "ModemDevice.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef ZJ_MODEM_DEVICE_DEFAULT
#define ZJ_MODEM_DEVICE_DEFAULT ""
#endif

namespace {

const uint32_t kStartTimeoutMs = 10000;
const uint32_t kStopTimeoutMs = 10000;

// Files are named by their Linux paths; Windows reaches them through Z:.
std::string Local(const std::string& path)
{
#ifdef _WIN32
    // For example, "/tmp/a.state" becomes "Z:\tmp\a.state". The path has to be absolute.
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
#else
    return path;
#endif
}

bool ReadPort(const std::string& portFile, uint16_t* port)
{
    FILE* f = fopen(Local(portFile).c_str(), "r");
    if (!f)
        return false;
    unsigned value = 0;
    // A file that exists but holds no number yet fails here too, and Start simply tries again. The
    // range check keeps the cast to 16 bits from changing the value.
    bool ok = fscanf(f, "%u", &value) == 1 && value > 0 && value < 65536;
    fclose(f);
    if (ok)
        *port = (uint16_t)value;
    return ok;
}

bool Exists(const std::string& path)
{
    FILE* f = fopen(Local(path).c_str(), "r");
    if (f)
        fclose(f);
    return f != nullptr;
}

void Sleep_(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t ProcessNumber()
{
#ifdef _WIN32
    return (uint32_t)GetCurrentProcessId();
#else
    return (uint32_t)getpid();
#endif
}

}  // namespace

CModemDevice::~CModemDevice()
{
    if (IsRunning())
        Stop();
}

std::string CModemDevice::ProgramPath()
{
    const char* path = getenv("ZJ_MODEM_DEVICE");
    // The environment variable goes before the built-in path; set but empty, it counts as not set.
    return path && *path ? path : ZJ_MODEM_DEVICE_DEFAULT;
}

std::string CModemDevice::NewStatePath(const std::string& tag)
{
    // The process number keeps test programs running side by side apart, and the counter keeps
    // apart the modems of one program, as in "/tmp/zjmodem-lyra-1234-1.state".
    static uint32_t counter = 0;
    return "/tmp/zjmodem-" + tag + "-" + std::to_string(ProcessNumber()) + "-" +
           std::to_string(++counter) + ".state";
}

void CModemDevice::RemoveFiles(const std::string& statePath)
{
    // The empty suffix stands for the state file itself. Files that don't exist are no error, as
    // the result of remove is ignored.
    for (const char* suffix : {"", ".tmp", ".port", ".serial", ".serial.flash"})
        remove(Local(statePath + suffix).c_str());
}

bool CModemDevice::Start(const std::string& statePath, std::string* error)
{
    std::string reason;
    std::string program = ProgramPath();
    std::string portFile = statePath + ".port";
    // A port file left by an earlier run would be read as the new modem's port before that modem
    // is up.
    remove(Local(portFile).c_str());
    m_statePath = statePath;

    std::vector<std::string> args{program, "--port",  "0",       "--state", statePath,
                                  "--port-file", portFile, "--owned", "--quiet"};
#ifdef _WIN32
    std::string line;
    // Only the program's path is turned into a Windows one, for CreateProcess. The other paths
    // stay as they are, because the Linux program opens them itself.
    for (const std::string& a : args)
        line += (line.empty() ? "\"" + Local(a) + "\"" : " \"" + a + "\"");
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (program.empty() || !CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                           nullptr, &startup, &info)) {
        reason = "cannot start " + program;
    }
    // The handles Wine hands back for a Linux program are no handles of
    // ours: their numbers may already name another object of this process
    // (a file, the modem link's socket), which closing them would close.
#else
    pid_t pid = program.empty() ? -1 : fork();
    if (pid == 0) {
        // Not the test's output pipe: a runner waits for every writer to end.
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            // Descriptor 2 is left alone, so the modem's error output still shows.
            dup2(null, 0);
            dup2(null, 1);
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and the buffered output
        // copied from the parent, which notices the failure only when no port file appears.
        _exit(127);
    }
    if (pid < 0)
        reason = "cannot start " + program;
    m_pid = pid;
#endif

    uint16_t port = 0;
    // Each step from here on runs only while reason is empty, so the first failure is the one
    // reported.
    for (uint32_t waited = 0; reason.empty() && !ReadPort(portFile, &port); waited += 20) {
        if (waited >= kStartTimeoutMs)
            reason = "the modem did not come up";
        Sleep_(20);
    }
    if (reason.empty() && !m_control.Connect(port))
        reason = "the modem does not take connections";
    if (reason.empty() && !m_control.Command({"own"}))
        reason = "the modem did not take its owner: " + m_control.LastReply();
    if (!reason.empty()) {
        if (error)
            *error = reason;
        // The modem may be running already, so a failed start also waits for it to end.
        Drop();
        return false;
    }
    m_port = port;
    return true;
}

bool CModemDevice::WaitGone(uint32_t timeoutMs)
{
    std::string portFile = m_statePath + ".port";
    uint32_t waited = 0;
    // waited runs on into the child's wait below, so both share one time limit.
    while (Exists(portFile) && waited < timeoutMs) {
        Sleep_(20);
        waited += 20;
    }
#ifndef _WIN32
    // The port file can vanish before the process has ended, and a child that is never waited for
    // stays behind as a zombie.
    if (m_pid > 0) {
        int status;
        while (waitpid(m_pid, &status, WNOHANG) == 0 && waited < timeoutMs) {
            Sleep_(20);
            waited += 20;
        }
        if (waited >= timeoutMs) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
#endif
    return waited < timeoutMs;
}

bool CModemDevice::Stop()
{
    // The command needs the control connection, so it goes out before the close.
    bool ok = m_control.Shutdown();
    m_control.Close();
    // WaitGone stands left of the && so that it runs even when the shutdown command failed.
    ok = WaitGone(kStopTimeoutMs) && ok;
    m_port = 0;
    return ok;
}

void CModemDevice::Drop()
{
    // No shutdown command is sent, since a failed start may never have connected. On Linux,
    // WaitGone kills a child that outlasts the time limit.
    m_control.Close();
    WaitGone(kStopTimeoutMs);
    m_port = 0;
}
