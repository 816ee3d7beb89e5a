// vyxpsa.dll, our stand-in for the maker's provisioning client. It talks to
// no server: the session is a script kept in the simulated modem's state
// ("psa.script"), read through the modem's test-control port, and what a
// successful session provisions is written back there, so that the program
// finds it when it reads the modem again.
//
// Script steps, separated by commas:
//   read, readfail        the read finished (lParam 1) or failed (0)
//   more, post, postfail  the post finished with more to come (1), finished
//                         (2) or failed (0)
//   display:TEXT          a text for the status display
//   confirm:TEXT          a text to be confirmed with Yes or No
//   reset                 the modem is to be reset after the session
//   fail, unknown         the state machine answers failure (1) or a result
//                         nobody knows (7) instead of going on
// After the last step the state machine answers that the session ended
// normally, and the server's values are stored.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ModemControl.h"
#include "VyxPsa.h"

namespace {

const int kResultFailure = 1;
const int kResultUnknown = 7;

enum class StepKind { Read, ReadFail, More, Post, PostFail, Display, Confirm, Reset, Fail, Unknown };

struct Step {
    StepKind kind;
    std::string text;
};

bool IsMessageStep(const Step& step)
{
    return step.kind == StepKind::Read || step.kind == StepKind::ReadFail || step.kind == StepKind::More ||
           step.kind == StepKind::Post || step.kind == StepKind::PostFail;
}

bool IsAnswerStep(const Step& step)
{
    return step.kind == StepKind::Fail || step.kind == StepKind::Unknown;
}

std::vector<Step> ParseScript(const std::string& script)
{
    const struct {
        const char* word;
        StepKind kind;
    } words[] = {{"read", StepKind::Read},         {"readfail", StepKind::ReadFail}, {"more", StepKind::More},
                 {"post", StepKind::Post},         {"postfail", StepKind::PostFail}, {"reset", StepKind::Reset},
                 {"fail", StepKind::Fail},         {"unknown", StepKind::Unknown}};
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find(',', start);
        if (end == std::string::npos)
            end = script.size();
        std::string word = script.substr(start, end - start);
        start = end + 1;
        if (word.compare(0, 8, "display:") == 0) {
            steps.push_back({StepKind::Display, word.substr(8)});
            continue;
        }
        if (word.compare(0, 8, "confirm:") == 0) {
            steps.push_back({StepKind::Confirm, word.substr(8)});
            continue;
        }
        for (const auto& w : words) {
            if (word == w.word)
                steps.push_back({w.kind, std::string()});
        }
    }
    return steps;
}

WORD ModemPort()
{
    char text[16];
    DWORD n = GetEnvironmentVariableA("ZJ_MODEM_PORT", text, sizeof text);
    int port = n > 0 && n < sizeof text ? atoi(text) : 0;
    return port > 0 && port < 65536 ? static_cast<WORD>(port) : 2103;
}

// One session at a time, as the program runs one.
struct Session {
    CRITICAL_SECTION lock;
    HWND hWnd = NULL;
    std::vector<Step> steps;
    size_t next = 0;
    HANDLE hThread = NULL;
    HANDLE hWake = NULL;
    volatile LONG stop = 0;
    // The text the window is given lives here until the next one.
    std::string shown;
};
Session s_session;

bool Modem(CModemControl& control)
{
    return control.Connect(ModemPort());
}

// A text or reset step, from whichever thread runs the steps. The text is
// sent, so that it is still there while the window reads it.
void RunSideStep(const Step& step)
{
    if (step.kind == StepKind::Reset) {
        SendMessageA(s_session.hWnd, UM_PSA_RESET, 0, 0);
        return;
    }
    s_session.shown = step.text;
    UINT message = step.kind == StepKind::Display ? UM_PSA_DISPLAY : UM_PSA_DISPLAY_CONFIRM;
    SendMessageA(s_session.hWnd, message, reinterpret_cast<WPARAM>(s_session.shown.c_str()),
                 (LPARAM)s_session.shown.size());
}

void PostMessageStep(const Step& step)
{
    UINT message = UM_PSA_POSTFILE_COMPLETED;
    LPARAM lParam = 0;
    switch (step.kind) {
    case StepKind::Read:
        message = UM_PSA_READFILE_COMPLETED;
        lParam = 1;
        break;
    case StepKind::ReadFail:
        message = UM_PSA_READFILE_COMPLETED;
        break;
    case StepKind::More:
        lParam = 1;
        break;
    case StepKind::Post:
        lParam = 2;
        break;
    default:
        break;
    }
    PostMessageA(s_session.hWnd, message, 0, lParam);
}

// Runs the steps up to and including the next message, then sleeps until
// the state machine is run again.
DWORD WINAPI Worker(LPVOID)
{
    for (;;) {
        WaitForSingleObject(s_session.hWake, INFINITE);
        for (;;) {
            if (s_session.stop)
                return 0;
            EnterCriticalSection(&s_session.lock);
            if (s_session.next >= s_session.steps.size() || IsAnswerStep(s_session.steps[s_session.next])) {
                LeaveCriticalSection(&s_session.lock);
                break;
            }
            Step step = s_session.steps[s_session.next++];
            LeaveCriticalSection(&s_session.lock);
            if (IsMessageStep(step)) {
                PostMessageStep(step);
                break;
            }
            RunSideStep(step);
        }
    }
}

// The server's values reach the modem: the NAI of Mobile IP profile 1 and
// the Simple IP user name of the current NAM.
void StoreProvisionedValues()
{
    CModemControl control;
    if (!Modem(control))
        return;
    std::string nai = control.Get("psa.nai");
    std::string user = control.Get("psa.sipUser");
    if (!nai.empty())
        control.Set("mip1.nai", nai);
    if (!user.empty())
        control.Set("nam" + control.Get("pst.currentNam") + ".sipUserId", user);
}

void StopWorker()
{
    if (!s_session.hThread)
        return;
    InterlockedExchange(&s_session.stop, 1);
    SetEvent(s_session.hWake);
    // The worker may be sending a text to the window of this very thread:
    // serve such sends while waiting, or neither would return.
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(1, &s_session.hThread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (wait != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(s_session.hThread);
    CloseHandle(s_session.hWake);
    s_session.hThread = NULL;
    s_session.hWake = NULL;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&s_session.lock);
    else if (dwReason == DLL_PROCESS_DETACH)
        DeleteCriticalSection(&s_session.lock);
    return TRUE;
}

extern "C" int WINAPI VYXPSA_Init(HWND hNotify, char* pszServerUrl, char*, char* pszUser, char*, int)
{
    StopWorker();
    CModemControl control;
    if (!Modem(control))
        return VYXPSA_INIT_FAILED;
    control.Set("psa.lastServer", pszServerUrl ? pszServerUrl : "");
    control.Set("psa.lastUser", pszUser ? pszUser : "");
    int result = atoi(control.Get("psa.initResult").c_str());
    if (result != VYXPSA_INIT_OK || !pszServerUrl || !*pszServerUrl || !hNotify)
        return result != VYXPSA_INIT_OK ? result : VYXPSA_INIT_FAILED;

    s_session.hWnd = hNotify;
    s_session.steps = ParseScript(control.Get("psa.script"));
    s_session.next = 0;
    s_session.stop = 0;
    s_session.hWake = CreateEventA(NULL, FALSE, TRUE, NULL);
    s_session.hThread = CreateThread(NULL, 0, Worker, NULL, 0, NULL);
    if (!s_session.hWake || !s_session.hThread) {
        StopWorker();
        return VYXPSA_INIT_FAILED;
    }
    return VYXPSA_INIT_OK;
}

extern "C" int WINAPI VYXPSA_RunFSM(int)
{
    if (!s_session.hThread)
        return kResultFailure;
    EnterCriticalSection(&s_session.lock);
    size_t at = s_session.next;
    while (at < s_session.steps.size() && !IsMessageStep(s_session.steps[at]) && !IsAnswerStep(s_session.steps[at]))
        ++at;
    int result = VYXPSA_RCODE_CONTINUE;
    std::vector<Step> rest;
    if (at == s_session.steps.size()) {
        rest.assign(s_session.steps.begin() + s_session.next, s_session.steps.end());
        s_session.next = s_session.steps.size();
        result = VYXPSA_RCODE_SESSION_TERMINATED;
    } else if (IsAnswerStep(s_session.steps[at])) {
        result = s_session.steps[at].kind == StepKind::Fail ? kResultFailure : kResultUnknown;
        s_session.next = s_session.steps.size();
    }
    LeaveCriticalSection(&s_session.lock);

    if (result == VYXPSA_RCODE_CONTINUE) {
        SetEvent(s_session.hWake);
        return result;
    }
    // The session's last texts and reset come before its end.
    for (const Step& step : rest)
        RunSideStep(step);
    if (result == VYXPSA_RCODE_SESSION_TERMINATED)
        StoreProvisionedValues();
    return result;
}

extern "C" int WINAPI VYXPSA_Close(void)
{
    StopWorker();
    return 0;
}

extern "C" int WINAPI VYXPSA_RestoreFactoryDefaults(int)
{
    CModemControl control;
    if (!Modem(control))
        return 1;
    control.Set("mip1.nai", control.Get("mipbak1.nai"));
    return 0;
}
