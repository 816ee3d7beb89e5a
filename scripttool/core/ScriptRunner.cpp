// The script's lines, one by one.
#include "ScriptRunner.h"

#include "ScriptLines.h"

#include <string.h>

// Runs a script until its end or the first line that fails. Run classifies each line and hands AT
// commands to RunAt, which makes up to two attempts through Send and looks for "OK" in the reply.
// Tell takes the failure texts to a box or, unattended, to the log.
BOOL CScriptRunner::Run(FILE* pFile)
{
    CScriptLines lines(pFile);
    CString strLine;
    while (lines.Next(strLine)) {
        CScriptLines::Kind kind = CScriptLines::Classify(strLine);
        // A command the library's buffer cannot hold is not sent cut short.
        if (kind == CScriptLines::KindAt && strLine.GetLength() >= kAtBufferSize)
            kind = CScriptLines::KindUnknown;
        switch (kind) {
        case CScriptLines::KindEmpty:
        case CScriptLines::KindComment:
            break;
        case CScriptLines::KindAt:
            if (!RunAt(strLine))
                return FALSE;
            break;
        case CScriptLines::KindWait:
            m_host.AppendLog("Waiting 5 seconds...\r\n");
            m_host.Sleep(5000);
            break;
        // This text is logged in both modes, and the box is extra for interactive runs, whereas
        // Tell picks one or the other.
        case CScriptLines::KindUnknown: {
            CString strText;
            strText.Format("Unrecognized command on line %d\r\n", lines.LineNumber());
            strText += strLine;
            strText += "\r\n";
            if (!m_bAutoRun)
                m_host.ShowBox(strText);
            m_host.AppendLog(strText);
            return FALSE;
        }
        }
    }
    return TRUE;
}

BOOL CScriptRunner::RunAt(const CString& strLine)
{
    m_host.AppendLog("TX: " + strLine + "\r\n");
    m_host.PumpMessages();
    CString strReply;
    Send(strLine, 9000, TRUE, strReply);
    m_host.AppendLog("RX: " + strReply + "\r\n");
    // The reply text decides, not the result of SendAtCommand; "OK" may stand anywhere in it.
    if (strReply.Find("OK") >= 0)
        return TRUE;

    m_host.AppendLog("Retrying...\r\n");
    m_host.AppendLog("TX: " + strLine + "\r\n");
    // The reopening comes before Send asks CanSend again, so a session regained here can carry the
    // second attempt.
    m_host.BeforeRetry();
    Send(strLine, 30000, FALSE, strReply);
    m_host.AppendLog("RX: " + strReply + "\r\n");
    if (strReply.Find("OK") >= 0)
        return TRUE;
    Tell("AT Command Failed\r\n" + strReply);
    return FALSE;
}

void CScriptRunner::Send(const CString& strLine, DWORD dwLibraryMs, BOOL bFirst, CString& strReply)
{
    // Without this, a retry that finds no connection would leave the first attempt's reply to be
    // logged again.
    strReply.Empty();
    if (!m_host.CanSend()) {
        if (bFirst)
            Tell("Lost connection to device!");
        return;
    }
    // Command and reply share this buffer. Run has already turned away lines of 2048 characters or
    // more, so the copy cuts nothing.
    char szBuffer[kAtBufferSize];
    lstrcpynA(szBuffer, strLine, sizeof szBuffer);
    m_host.SendAtCommand(szBuffer, dwLibraryMs, 15);
    szBuffer[sizeof szBuffer - 1] = '\0';
    strReply = szBuffer;
    // Only carriage returns at the very end go: "OK\r" becomes "OK", while "\r\nOK\r\n" stays
    // whole because it ends in a line feed.
    strReply.TrimRight('\r');
}

void CScriptRunner::Tell(LPCSTR lpszText)
{
    if (m_bAutoRun) {
        CString strText(lpszText);
        strText += "\r\n";
        m_host.AppendLog(strText);
    } else {
        m_host.ShowBox(lpszText);
    }
}

BOOL CScriptRunner::IsAcceptedModel(LPCSTR lpszReply)
{
    static const LPCSTR kModels[] = {"ZJTarn", "ZJVesta", "ZJSola", "ZJBrisa", "ZJKeld"};
    for (LPCSTR lpszModel : kModels) {
        // A case-sensitive search anywhere in the reply, so an echo before the name does no harm
        // and "ZJSola-B" passes through "ZJSola".
        if (strstr(lpszReply, lpszModel))
            return TRUE;
    }
    return FALSE;
}
