// The script's lines against a host that records what the run does: the
// script files are real files on disk, the modem's replies are given.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Runs whole scripts through CScriptRunner with a host that answers from a queue and writes down
// what it is asked to do. RunScript puts the script into a real file, so CScriptLines takes part
// too. The log text and the events are kept in two strings, which shows the order within each but
// not between them. A host serves one run, because both strings only grow.
class RecordingHost : public IScriptHost {
public:
    std::string strLog;             // the log view
    std::string strEvents;          // sends, boxes, sleeps, retries
    // Once the queue is empty the modem answers "OK", so a test lists only the replies it cares
    // about.
    std::deque<std::string> replies; // in order; "\r\nOK\r\n" once used up
    // FALSE stands for a lost connection, and BeforeRetry does not bring it back.
    BOOL bCanSend = TRUE;

    void AppendLog(LPCSTR lpszText) override { strLog += lpszText; }
    void ShowBox(LPCSTR lpszText) override { strEvents += std::string("box:") + lpszText + ";"; }
    void PumpMessages() override {}
    BOOL CanSend() override { return bCanSend; }
    BOOL SendAtCommand(char* pszBuffer, DWORD dwLibraryMs, int nPortSeconds) override
    {
        // The command must be recorded first, because the reply overwrites it in the same buffer.
        // The two numbers are the library's milliseconds and the port's seconds.
        strEvents += "send:" + std::string(pszBuffer) + "@" + std::to_string(dwLibraryMs) + "/" +
                     std::to_string(nPortSeconds) + ";";
        std::string strReply = "\r\nOK\r\n";
        if (!replies.empty()) {
            strReply = replies.front();
            replies.pop_front();
        }
        // Keeps to the host's contract: the reply and its terminator stay within kAtBufferSize.
        lstrcpynA(pszBuffer, strReply.c_str(), kAtBufferSize);
        return strReply.find("OK") != std::string::npos;
    }
    void BeforeRetry() override { strEvents += "reopen;"; }
    void Sleep(DWORD dwMs) override { strEvents += "sleep:" + std::to_string(dwMs) + ";"; }
};

// Writes the script beside the test program and runs it.
BOOL RunScript(RecordingHost& host, BOOL bAutoRun, const std::string& strScript)
{
    // Binary mode keeps the carriage returns and the 0xFF byte as the test gave them.
    FILE* pFile = fopen("runner-script.txt", "wb");
    if (!pFile)
        return -1;
    fwrite(strScript.data(), 1, strScript.size(), pFile);
    fclose(pFile);
    // Read in binary as well, so that carriage returns reach CScriptLines and its own removal of
    // them is tested.
    pFile = fopen("runner-script.txt", "rb");
    CScriptRunner runner(host, bAutoRun);
    BOOL bDone = runner.Run(pFile);
    fclose(pFile);
    return bDone;
}

// One script with its expected result, log and events. A null log means the log is not compared.
struct Row {
    LPCSTR lpszName;
    std::string strScript;
    BOOL bAutoRun;
    BOOL bDone;
    LPCSTR lpszLog;
    LPCSTR lpszEvents;
};

const Row kRows[] = {
    {"comment and a lower-case command with leading spaces",
     "# set up\n   at+foo=1\n", FALSE, TRUE,
     "TX:    at+foo=1\r\nRX: \r\nOK\r\n\r\n",
     "send:   at+foo=1@9000/15;"},
    {"WAIT with a number waits five seconds through the seam",
     "WAIT 10\n", FALSE, TRUE,
     "Waiting 5 seconds...\r\n",
     "sleep:5000;"},
    {"an unknown word on line 3, interactive",
     "AT\n\nhello there\nAT\n", FALSE, FALSE,
     "TX: AT\r\nRX: \r\nOK\r\n\r\nUnrecognized command on line 3\r\nhello there\r\n",
     "send:AT@9000/15;box:Unrecognized command on line 3\r\nhello there\r\n;"},
    {"an unknown word on line 3, unattended: no box",
     "#\n\nhello\n", TRUE, FALSE,
     "Unrecognized command on line 3\r\nhello\r\n",
     ""},
    {"a line of tabs stops the script",
     "\t\t\nAT\n", TRUE, FALSE,
     "Unrecognized command on line 1\r\n\t\t\r\n",
     ""},
    {"empty lines and lines of spaces are skipped",
     "\n   \n\r\nAT\r\n", FALSE, TRUE,
     "TX: AT\r\nRX: \r\nOK\r\n\r\n",
     "send:AT@9000/15;"},
    {"a byte 0xFF ends the script",
     "AT\nATZ\xFFhello\nAT\n", FALSE, TRUE,
     "TX: AT\r\nRX: \r\nOK\r\n\r\nTX: ATZ\r\nRX: \r\nOK\r\n\r\n",
     "send:AT@9000/15;send:ATZ@9000/15;"},
    {"a last line without a line feed is run",
     "AT&F", FALSE, TRUE,
     "TX: AT&F\r\nRX: \r\nOK\r\n\r\n",
     "send:AT&F@9000/15;"},
    {"a command that does not fit the library's buffer is not sent",
     "AT" + std::string(2046, 'Z') + "\n", TRUE, FALSE,
     nullptr,
     ""},
};

TEST(ScriptRunnerTest, Lines)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.lpszName);
        RecordingHost host;
        EXPECT_EQ(row.bDone, RunScript(host, row.bAutoRun, row.strScript));
        // The command that is too long would make an unwieldy expected log;
        // LongestCommandThatFitsIsSent checks the start of such a log instead.
        if (row.lpszLog) {
            EXPECT_EQ(row.lpszLog, host.strLog);
        }
        // Compared for each row, so an empty text proves that nothing was sent, shown or waited
        // for.
        EXPECT_EQ(row.lpszEvents, host.strEvents);
    }
}

TEST(ScriptRunnerTest, LongestCommandThatFitsIsSent)
{
    RecordingHost host;
    // 2 + 2045 = 2047 characters, which with the terminator fill the 2048 bytes exactly.
    std::string strCommand = "AT" + std::string(2045, 'Z');
    EXPECT_TRUE(RunScript(host, TRUE, strCommand + "\n"));
    EXPECT_EQ("send:" + strCommand + "@9000/15;", host.strEvents);

    RecordingHost tooLong;
    // One more character reaches 2048, and the line is treated as an unknown command.
    EXPECT_FALSE(RunScript(tooLong, TRUE, strCommand + "Z\n"));
    // Position 0 means the log opens with this message, so no "TX:" line came before it.
    EXPECT_EQ(0u, tooLong.strLog.find("Unrecognized command on line 1\r\n"));
}

TEST(ScriptRunnerTest, ErrorIsRetriedOnceThenFails)
{
    // The two runs differ only in where the failure text goes: into a box with the modem's last
    // reply, or to the end of the log with one more line end added by Tell.
    const struct {
        BOOL bAutoRun;
        LPCSTR lpszEvents;
        LPCSTR lpszLogEnd;
    } kRuns[] = {
        {FALSE,
         "send:AT+BAD@9000/15;reopen;send:AT+BAD@30000/15;box:AT Command Failed\r\n\r\nERROR\r\n;",
         "RX: \r\nERROR\r\n\r\n"},
        {TRUE,
         "send:AT+BAD@9000/15;reopen;send:AT+BAD@30000/15;",
         "RX: \r\nERROR\r\n\r\nAT Command Failed\r\n\r\nERROR\r\n\r\n"},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.bAutoRun);
        RecordingHost host;
        // One error for the first attempt and one for the retry. A third send would get "OK", but
        // the events show that neither it nor the "AT" on the next line takes place.
        host.replies = {"\r\nERROR\r\n", "\r\nERROR\r\n"};
        EXPECT_FALSE(RunScript(host, run.bAutoRun, "AT+BAD\nAT\n"));
        EXPECT_EQ(run.lpszEvents, host.strEvents);
        EXPECT_EQ(0u, host.strLog.find("TX: AT+BAD\r\nRX: \r\nERROR\r\n\r\nRetrying...\r\nTX: AT+BAD\r\n"));
        std::string strEnd = run.lpszLogEnd;
        // Stops here if the log is too short; otherwise the subtraction below would wrap and
        // substr would throw.
        ASSERT_GE(host.strLog.size(), strEnd.size());
        EXPECT_EQ(strEnd, host.strLog.substr(host.strLog.size() - strEnd.size()));
    }
}

TEST(ScriptRunnerTest, RetryThatSucceedsGoesOn)
{
    RecordingHost host;
    // An empty reply, as from a modem that did not answer in time, is retried like an error. The
    // retry uses up the second reply, and the next line gets the default "OK".
    host.replies = {"", "\r\nOK\r\n"};
    EXPECT_TRUE(RunScript(host, FALSE, "AT+SLOW\nAT\n"));
    // The longer limit of 30000 belongs to the retry alone; the following command starts again at
    // 9000.
    EXPECT_EQ("send:AT+SLOW@9000/15;reopen;send:AT+SLOW@30000/15;send:AT@9000/15;", host.strEvents);
}

TEST(ScriptRunnerTest, LostConnection)
{
    // No "send:" appears in either run, since Send asks CanSend before it touches the buffer,
    // while the reopening still happens between the attempts. Unattended, the lost connection is
    // logged between "TX:" and "RX:" because Send reports it before RunAt writes the empty reply.
    const struct {
        BOOL bAutoRun;
        LPCSTR lpszEvents;
        LPCSTR lpszLog;
    } kRuns[] = {
        // Told once, by the first send; the retry that finds no connection
        // either ends in the failed command.
        {FALSE, "box:Lost connection to device!;reopen;box:AT Command Failed\r\n;",
         "TX: AT\r\nRX: \r\nRetrying...\r\nTX: AT\r\nRX: \r\n"},
        {TRUE, "reopen;",
         "TX: AT\r\nLost connection to device!\r\nRX: \r\nRetrying...\r\nTX: AT\r\n"
         "RX: \r\nAT Command Failed\r\n\r\n"},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.bAutoRun);
        RecordingHost host;
        host.bCanSend = FALSE;
        EXPECT_FALSE(RunScript(host, run.bAutoRun, "AT\n"));
        EXPECT_EQ(run.lpszEvents, host.strEvents);
        EXPECT_EQ(run.lpszLog, host.strLog);
    }
}

TEST(ScriptRunnerTest, AcceptedModels)
{
    // The name may stand anywhere in the reply, after an echo or before a suffix as in "ZJSola-B",
    // but its case and spelling must match: "zjtarn" and "ZJ Tarn" are refused.
    const struct {
        LPCSTR lpszReply;
        BOOL bAccepted;
    } kReplies[] = {
        {"\r\nZJTarn\r\nOK\r\n", TRUE}, {"ZJVesta", TRUE}, {"ZJSola-B", TRUE},
        {"AT+GMM\r\nZJBrisa\r\nOK", TRUE}, {"ZJKeld", TRUE}, {"zjtarn", FALSE},
        {"ZJ Tarn", FALSE}, {"LKSola", FALSE}, {"\r\nERROR\r\n", FALSE}, {"", FALSE},
    };
    for (const auto& reply : kReplies) {
        SCOPED_TRACE(reply.lpszReply);
        EXPECT_EQ(reply.bAccepted, CScriptRunner::IsAcceptedModel(reply.lpszReply));
    }
}

}  // namespace
