// Running a script's lines against the modem: what goes to the log view,
// when a command is retried, and when the script stops. The dialog is the
// host; tests pass their own, so nothing here waits or shows a window.
#pragma once

#include <afx.h>
#include <stdio.h>

// The size of the buffer handed to the modem library, which is given no
// size and writes its reply into it.
const int kAtBufferSize = 2048;

class IScriptHost {
public:
    virtual void AppendLog(LPCSTR lpszText) = 0;
    virtual void ShowBox(LPCSTR lpszText) = 0;
    virtual void PumpMessages() = 0;
    // FALSE when no channel to the modem is left.
    virtual BOOL CanSend() = 0;
    // Sends the zero-terminated command in the buffer and leaves the reply
    // there, within kAtBufferSize bytes.
    virtual BOOL SendAtCommand(char* pszBuffer, DWORD dwLibraryMs, int nPortSeconds) = 0;
    // Before the retry: the library's session is closed and opened again.
    virtual void BeforeRetry() = 0;
    virtual void Sleep(DWORD dwMs) = 0;

protected:
    ~IScriptHost() = default;
};

class CScriptRunner {
public:
    // Unattended runs show no box for a failed command or a lost
    // connection: nobody is there to close it, and the text goes to the log.
    CScriptRunner(IScriptHost& host, BOOL bAutoRun) : m_host(host), m_bAutoRun(bAutoRun) {}
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    // TRUE when every line ran; FALSE when a line stopped the script.
    BOOL Run(FILE* pFile);

    // The model names the tool accepts in the reply to "AT+GMM".
    static BOOL IsAcceptedModel(LPCSTR lpszReply);

private:
    BOOL RunAt(const CString& strLine);
    // The first send tells of a lost connection; the retry's failure says
    // it for itself.
    void Send(const CString& strLine, DWORD dwLibraryMs, BOOL bFirst, CString& strReply);
    void Tell(LPCSTR lpszText);

    IScriptHost& m_host;
    BOOL m_bAutoRun;
};
