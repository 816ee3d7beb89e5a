// The device test windows against the simulated modem: the Device Debug
// console, the continuous loopback, the call test and the byte counter.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DlgByteCounter.h"
#include "DlgDevDebug.h"
#include "DlgDialTest.h"
#include "DlgLoopback.h"
#include "MessageSequence.h"
#include "ServiceTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"

using namespace servicetest;

namespace {

// Column 0 is the time, 1 the direction or sender, 2 the text. The buffer starts zeroed, so a row
// for which the list fills in nothing reads as an empty string; a text over 4095 bytes comes back
// cut.
std::string Cell(HWND list, int row, int column)
{
    char text[4096] = {0};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return text;
}

int Rows(HWND list)
{
    return (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
}

std::string LastRow(HWND list)
{
    int n = Rows(list);
    return n ? Cell(list, n - 1, 1) + "|" + Cell(list, n - 1, 2) : "";
}

}  // namespace

// The console is created modeless on the test's own thread, after the base class has set up, and
// is destroyed before the base tears down. What the library posts is therefore shown only while a
// test pumps messages.
class DevDebugTest : public ServiceModemTest {
protected:
    void SetUp() override
    {
        ServiceModemTest::SetUp();
        ASSERT_TRUE(dlg.Create(CDlgDevDebug::IDD, NULL));
        dlg.ShowWindow(SW_SHOW);
        window = dlg.GetSafeHwnd();
        list = GetDlgItem(window, IDC_DD_LIST);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        ServiceModemTest::TearDown();
    }

    // The console is this thread's window: its buttons are pressed by
    // sending, and what the library posts is taken in by pumping.
    void Press(int id)
    {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(window, id));
    }
    void Send(const std::string& command)
    {
        SetDlgItemTextA(window, IDC_DD_COMMAND, command.c_str());
        Press(IDC_DD_SEND);
    }
    // Presses the button, whose box a second thread answers.
    std::string PressAndAnswer(int id, const char* picture, const std::string& words)
    {
        std::string problems;
        // Press does not come back until its box is closed, so the answering thread has to be
        // started first. It writes problems, which is read after the join.
        std::thread user([&] { problems = AnswerBox(window, picture, words, IDOK); });
        Press(id);
        user.join();
        return problems;
    }
    bool WaitForRows(int n) { return uitest::WaitUntil([&] { return Rows(list) >= n; }, 5000); }

    CDlgDevDebug dlg;
    HWND window = NULL;
    HWND list = NULL;
};

// Three rows come of one command: the text as sent, its echo and the reply. The tab in the reply
// turns into three blanks, and so does the CR LF pair.
TEST_F(DevDebugTest, ACommandGoesTrimmedAndUpperCasedAndItsAnswersFollow)
{
    Set({"debug.reply", "VERSION\t2.1\r\nOK"});
    Send("  ver x  ");
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(">>|VER X", Cell(list, 0, 1) + "|" + Cell(list, 0, 2));
    EXPECT_EQ("<<|VER X", Cell(list, 1, 1) + "|" + Cell(list, 1, 2));
    EXPECT_EQ("<<|VERSION   2.1   OK", Cell(list, 2, 1) + "|" + Cell(list, 2, 2));
    EXPECT_EQ(9u, Cell(list, 0, 0).size()) << "\"HH:MM:SS \": " << Cell(list, 0, 0);
    EXPECT_EQ(2, g_devDebugMessageCount.load());
    bool sent = false;
    for (const std::string& line : Control().Log())
        sent = sent || line.find("VyxAsyncDebugCommand(\"VER X\", 0") != std::string::npos;
    EXPECT_TRUE(sent);
    Press(IDC_DD_VIEW_LOG);
    EXPECT_EQ("ZJ|Number of debug messages received: 2", LastRow(list));
    EXPECT_TRUE(uitest::Photograph("device-debug", window));
}

TEST_F(DevDebugTest, LoopbackAnswersShowWhoAnsweredAndACommandIsCutTo1996Bytes)
{
    // With this box ticked Send adds two rows before it returns, L for what went out and then the
    // answer, so no wait is needed. The answer is marked B for flag 0, A for flag 1, and ZJ when
    // the command goes to ZJ.
    CheckDlgButton(window, IDC_DD_LOOPBACK, BST_CHECKED);
    const struct {
        const char* flag;
        bool toZj;
        const char* type;
    } cases[] = {{"0", false, "B"}, {"1", false, "A"}, {"0", true, "ZJ"}};
    for (const auto& c : cases) {
        Set({"loopback.flag", c.flag});
        CheckDlgButton(window, IDC_DD_SEND_TO_ZJ, c.toZj ? BST_CHECKED : BST_UNCHECKED);
        Send("ping");
        EXPECT_EQ("L |PING", Cell(list, Rows(list) - 2, 1) + "|" + Cell(list, Rows(list) - 2, 2));
        EXPECT_EQ(std::string(c.type) + "|PING", LastRow(list));
    }
    CheckDlgButton(window, IDC_DD_SEND_TO_ZJ, BST_UNCHECKED);
    Send(std::string(3000, 'a'));
    EXPECT_EQ("B|" + std::string(1995, 'A'), LastRow(list)) << "1996 bytes went; the echo and its end fit";
    ASSERT_TRUE(Control().Fail("VyxLoopBack2", 1, 1));
    int before = Rows(list);
    Send("lost");
    EXPECT_EQ(before + 1, Rows(list)) << "a failed loopback adds no answer";
}

TEST_F(DevDebugTest, TheListKeeps500RowsAndIncomingTabsAndLineEndsBecomeBlanks)
{
    std::thread library([&] {
        for (int i = 0; i < 501; i++)
            dlg.OnDebugText(("line " + std::to_string(i)).c_str(), 12);
        dlg.OnDebugText("a\tb\r\nc", 6);
    });
    // Joining before pumping shows that handing over a text does not wait for the window: this
    // thread takes no messages here, and a sender that waited for it would never end.
    library.join();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Cell(list, Rows(list) - 1, 2) == "a   b   c"; }, 5000));
    EXPECT_EQ(500, Rows(list));
    EXPECT_EQ("line 2", Cell(list, 0, 2));
    Press(IDC_DD_CLEAR_SCREEN);
    EXPECT_EQ(0, Rows(list));
}

TEST_F(DevDebugTest, TheLogNeedsAFileAndGetsEachRowWithItsSize)
{
    std::string path = uitest::ProgramFolder() + "devdebug.log";
    DeleteFileA(path.c_str());
    EXPECT_EQ("", PressAndAnswer(IDC_DD_ADD_TO_LOG, "device-debug-no-log-file", "Please specify a log file"));
    Send("one");
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_FALSE(uitest::FileExists(path));

    // The earlier rows are not written afterwards, so the file holds the View Log row alone: 8
    // characters of time, a blank, then the text and its CR LF. The count of 2 is the echo and the
    // reply to the one command.
    dlg.m_strLogFile = path.c_str();
    Press(IDC_DD_VIEW_LOG);
    std::string log;
    ASSERT_TRUE(uitest::ReadWholeFile(path, log));
    EXPECT_EQ(9 + std::string("ZJ Number of debug messages received: 2\r\n").size(), log.size()) << log;
    EXPECT_EQ(" ZJ Number of debug messages received: 2\r\n", log.substr(8));
    EXPECT_EQ(std::to_string(log.size()), Text(window, IDC_DD_LOG_SIZE));
    Press(IDC_DD_CLEAR_LOG);
    EXPECT_FALSE(uitest::FileExists(path));
    EXPECT_EQ("0", Text(window, IDC_DD_LOG_SIZE));
}

// The library's thread hands texts over while the user sends; neither
// waits for the other, so both end.
TEST_F(DevDebugTest, TextsArrivingWhileTheUserSendsStopNeitherThread)
{
    std::atomic<bool> done{false};
    // 400 texts and 20 commands make at least 420 rows. The echoes and replies come on top, at
    // three rows a command 460 in all, which stays below the 500 the list keeps.
    std::thread library([&] {
        for (int i = 0; i < 400; i++)
            dlg.OnDebugText("noise", 5);
        done = true;
    });
    for (int i = 0; i < 20; i++)
        Send("cmd");
    library.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(WaitForRows(420));
}

TEST_F(ServiceModemTest, LoopbackRunsThePatternCountsDropsAndFailures)
{
    Set({"loopback.drop", "1"});
    CDlgLoopback dlg;
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "Continuous Loopback", [&](HWND dialog, std::string& p) {
        SetDlgItemTextA(dialog, IDC_LB_DELAY, "20");
        Click(dialog, IDC_LB_START);
        if (!uitest::WaitUntil([&] { return atoi(Text(dialog, IDC_LB_MESSAGES_SENT).c_str()) >= 3; }, 10000))
            p += "no messages\n";
        if (Text(dialog, IDC_LB_DATA) != "" || Enabled(dialog, IDOK) || Text(dialog, IDC_LB_START) != "Stop")
            p += "running: fields not locked\n";
        uitest::Photograph("loopback-running", dialog);
        // The same button stops the run. OK stays locked until the run has ended, so its return is
        // what to wait for before reading the totals.
        Click(dialog, IDC_LB_START);
        uitest::WaitUntil([&] { return Enabled(dialog, IDOK); }, 5000);
        std::string pattern;
        // The pattern is the digits 0 to 9 over and over, 1991 of them, so it ends with a 0. The
        // box was empty during the run and has to show it again.
        for (int i = 0; i < 1991; i++)
            pattern += (char)('0' + i % 10);
        if (Text(dialog, IDC_LB_DATA) != pattern)
            p += "the pattern did not come back\n";
        if (Text(dialog, IDC_LB_DROPPED) != "1" || Text(dialog, IDC_LB_RESPONSE) != "Packet dropped!\r\n")
            p += "drop: " + Text(dialog, IDC_LB_DROPPED) + " " + Text(dialog, IDC_LB_RESPONSE) + "\n";
        // A message counts 1991 bytes. Received is one message less for the drop, and one byte
        // less again: 3 messages give 5973 bytes sent and 1991 * 2 - 1 = 3981 received.
        int sent = atoi(Text(dialog, IDC_LB_MESSAGES_SENT).c_str());
        double received = atof(Text(dialog, IDC_LB_BYTES_RECEIVED).c_str());
        if (atof(Text(dialog, IDC_LB_BYTES_SENT).c_str()) != 1991.0 * sent || received != 1991.0 * (sent - 1) - 1)
            p += "bytes: " + Text(dialog, IDC_LB_BYTES_SENT) + " " + Text(dialog, IDC_LB_BYTES_RECEIVED) + "\n";
        int seconds = atoi(Text(dialog, IDC_LB_TOTAL_TIME).c_str());
        // Bits per second over the whole seconds shown: 3981 bytes in 1 second give 31848. The
        // test for less than 1 comes first, so the division never sees a zero.
        if (seconds < 1 || atof(Text(dialog, IDC_LB_THROUGHPUT).c_str()) != received * 8 / seconds)
            p += "throughput: " + Text(dialog, IDC_LB_THROUGHPUT) + " over " + Text(dialog, IDC_LB_TOTAL_TIME) + "\n";
        uitest::Photograph("loopback-stopped", dialog);

        // Two calls fail before one gets through, and the failures do not count as sent messages.
        // The second Start clears the totals of the first run, so the drop count is 0 again.
        Control().Fail("VyxLoopBack", 1, 2);
        SetDlgItemTextA(dialog, IDC_LB_DATA, "hello");
        Click(dialog, IDC_LB_START);
        if (!uitest::WaitUntil([&] { return Text(dialog, IDC_LB_MESSAGES_SENT) == "1"; }, 10000))
            p += "never sent after the failures\n";
        Click(dialog, IDC_LB_START);
        uitest::WaitUntil([&] { return Enabled(dialog, IDOK); }, 5000);
        if (Text(dialog, IDC_LB_RESPONSE) != "Failed to send Loopback request 2 time(s)." ||
            Text(dialog, IDC_LB_DATA) != "hello" || Text(dialog, IDC_LB_DROPPED) != "0")
            p += "failures: " + Text(dialog, IDC_LB_RESPONSE) + "\n";
        Click(dialog, IDOK);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDOK, result);
}

TEST(LoopbackTiming, TheFirstSecondCountsAsOne)
{
    // The difference is in milliseconds, cut to whole seconds, with 1 as the least: 0 and 999 give
    // 1, 2000 gives 2. The throughput can then divide by it.
    EXPECT_EQ(1u, LoopbackSeconds(1000, 1000));
    EXPECT_EQ(1u, LoopbackSeconds(1000, 1999));
    EXPECT_EQ(2u, LoopbackSeconds(1000, 3000));
    EXPECT_EQ(1u, LoopbackSeconds(0xFFFFFF00u, 0x100u)) << "across the tick counter's wrap";
    EXPECT_EQ(1990, LoopbackPacket(CString(std::string(3000, 'x').c_str())).GetLength());
}

// The keys reach the pane in order: Send and End whole, digits down and up.
TEST(DialTest, KeysGoInOrderAndTheWindowStaysUntilStopped)
{
    // A comma and an unknown character such as x press nothing. Zero iterations or an empty string
    // give no keys and a blank progress. The \x1b literals are split because the 0 after them
    // would otherwise be read as part of the hex escape.
    const struct {
        const char* dial;
        const char* iterations;
        std::string keys;
        std::string progress;
    } cases[] = {
        {"s,,e", "2", "\r0|\x1b" "0|\r0|\x1b" "0|", "2/2"},
        {"12#*x", "1", "1d|1u|2d|2u|#d|#u|*d|*u|", "1/1"},
        {"S", "0", "", ""},
        {"", "3", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dial);
        std::string keys;
        CDlgDialTest dlg;
        dlg.m_pressKey = [&](char ch, UINT message) {
            keys += ch;
            keys += message == WM_KEYDOWN ? "d|" : message == WM_KEYUP ? "u|" : "0|";
        };
        INT_PTR result = 0;
        std::string problems = RunDialog(dlg, "Call Test", [&](HWND dialog, std::string& p) {
            uitest::MessageSequence seen({CDlgDialTest::UM_DIAL_ITERATION, CDlgDialTest::UM_DIAL_KEY});
            seen.Watch(dialog);
            SetDlgItemTextA(dialog, IDC_DT_DIAL_STRING, c.dial);
            SetDlgItemTextA(dialog, IDC_DT_ITERATIONS, c.iterations);
            Click(dialog, IDC_DT_START);
            if (!c.keys.empty() && !seen.WaitFor(CDlgDialTest::UM_DIAL_KEY, 5000))
                p += "no key\n";
            uitest::WaitUntil([&] { return keys.size() >= c.keys.size(); }, 10000);
            if (c.progress == "2/2")
                uitest::Photograph("call-test-running", dialog);
            // Closing while it runs is refused.
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            // The box comes up even after the last key or with nothing to press: a run ends with
            // Stop, not with its keys.
            p += AnswerBox(dialog, "call-test-stop-first", "Please stop the test run first!", IDOK);
            if (Text(dialog, IDC_DT_PROGRESS) != c.progress)
                p += "progress: " + Text(dialog, IDC_DT_PROGRESS) + "\n";
            if (Enabled(dialog, IDC_DT_DIAL_STRING))
                p += "dial string editable while running\n";
            // A sent message overtakes the posted click, so idle is no proof.
            Click(dialog, IDC_DT_STOP);
            if (!uitest::WaitUntil([&] { return Enabled(dialog, IDC_DT_DIAL_STRING); }, 5000))
                p += "fields locked after Stop\n";
            Click(dialog, IDCANCEL);
        }, &result);
        EXPECT_EQ("", problems);
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(c.keys, keys);
    }
}

TEST_F(ServiceModemTest, TheByteCounterShowsLifetimeCountsAndResetsAfterAsking)
{
    // The counts are in KB, with 1000 to the step: 4294968 KB is 4294.968 MB, shown as 4294.97.
    // That is 4294968000 bytes, just over the 4294967296 that 32 bits can count.
    Set({"counter.lifeTx", "4294968", "counter.lifeRx", "1"});
    CDlgByteCounter dlg;
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "Data Byte Counter", [&](HWND dialog, std::string& p) {
        if (Text(dialog, IDC_BC_TX) != "4294.97 MB" || Text(dialog, IDC_BC_RX) != "1.00 KB")
            p += "counts: " + Text(dialog, IDC_BC_TX) + " " + Text(dialog, IDC_BC_RX) + "\n";
        uitest::Photograph("byte-counter", dialog);
        Click(dialog, IDC_BC_RESET);
        p += AnswerBox(dialog, "byte-counter-reset", "You are about to reset the total data byte counter", IDCANCEL);
        uitest::WaitForIdle(dialog);
        if (Text(dialog, IDC_BC_RX) != "1.00 KB")
            p += "Cancel reset the counter\n";
        // The program ends while the question is up, and the user says OK.
        Click(dialog, IDC_BC_RESET);
        if (HWND question = uitest::WaitForOwnWindow("Data Byte Counter", "#32770", dialog)) {
            // The flag is set while the question is already up, so a check made before asking
            // would miss it; the handler has to look after the OK.
            g_pAppData->m_bShuttingDown = true;
            PostMessageA(question, WM_COMMAND, IDOK, 0);
            uitest::WaitUntil([&] { return !IsWindow(question); });
        }
        // The flag must stay set until the handler has dealt with the OK. Cleared too early, the
        // reset would go through.
        uitest::WaitForIdle(dialog);
        g_pAppData->m_bShuttingDown = false;
        if (Get("counter.lifeRx") != "1")
            p += "reset during the exit\n";
        Click(dialog, IDC_BC_RESET);
        p += AnswerBox(dialog, "byte-counter-reset-ok", "Would you like to continue?", IDOK);
        uitest::WaitForIdle(dialog);
        if (Text(dialog, IDC_BC_TX) != "0 B" || Text(dialog, IDC_BC_RX) != "0 B")
            p += "after reset: " + Text(dialog, IDC_BC_TX) + "\n";
        Click(dialog, IDOK);
    }, &result);
    EXPECT_EQ("", problems);
    // Asks the modem itself, since the dialog could show 0 without having reset it.
    EXPECT_EQ("0", Get("counter.lifeTx"));
}
