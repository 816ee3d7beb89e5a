// The Modem Debug window under Wine with the simulated modem behind it: the
// modes, the local capture with the modem's own notices, the buffer sizes,
// closing while a session runs, an external session to a COM port that a
// Linux reader serves, the offered debug file name and saving the list.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <commctrl.h>

#include <regex>
#include <thread>
#include <vector>

#include "BoxWatcher.h"
#include "DebugCapture.h"
#include "DlgDebugTool.h"
#include "ModemTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

namespace {

// The message boxes carry this title, and it is how the tests find them among the windows.
std::string AppTitle()
{
    return std::string((LPCSTR)CUtility::GetAppTitle());
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Gives each test an open session with the simulated modem, known preferences and a fresh window
// registered with the ring. The window lives on the test's own thread, so it takes wake-ups only
// while that thread handles messages.
class DebugToolTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        OpenSession();
        // The program's notification pump hands every 49 to the ring.
        CNotificationRecorder::Instance().SetHook([](const DWORD* record) {
            // The first word is the notification's number. Passing record + 1 leaves it out, so
            // the offsets in the payload are 4 lower than in the whole notification.
            if (record[0] == 49)
                PostDebugNotification(record + 1);
        });
        // The preferences outlive the single test, and a started capture writes its buffer size
        // there. Setting them before the window is made keeps one test from depending on another.
        GlobalPrefs& global = g_pAppData->m_prefs.m_global;
        global.m_nCapture = 1;
        global.m_nScroll = 1;
        global.m_nBufferMax = 5000;
        ASSERT_TRUE(Open());
    }

    void TearDown() override
    {
        // The hook goes first, so a late notice from the modem is no longer handed to the ring
        // while the window closes.
        CNotificationRecorder::Instance().SetHook(nullptr);
        Close();
        // A test that stops halfway may leave this set, and the flag is shared by the tests that
        // follow.
        g_pAppData->m_bShuttingDown = false;
        ModemTest::TearDown();
    }

    // As the main window makes it: a modeless window, registered under the
    // ring's lock.
    bool Open()
    {
        m_pDlg = new CDlgDebugTool;
        if (!m_pDlg->Create(CDlgDebugTool::IDD, NULL))
            return false;
        // Registered only after Create has succeeded, so the ring gets a window that has a handle
        // to post to.
        DebugCaptureRing::Instance().SetWindow(m_main.m_pDebugToolDlg, m_pDlg);
        m_pDlg->ShowWindow(SW_SHOW);
        m_hDlg = m_pDlg->GetSafeHwnd();
        return true;
    }

    void Close()
    {
        // A test may close the window itself and TearDown closes again, so a second call finds
        // NULL and does nothing.
        if (!m_pDlg)
            return;
        m_main.CloseDebugToolDlg();
        m_pDlg = NULL;
    }

    // Clicks on this thread; the watcher answers the box that comes.
    uitest::SeenBox ClickAnswering(int id, int button = IDOK)
    {
        // The watcher has to exist before the click, or the box could come up with nobody to
        // answer it.
        uitest::BoxWatcher watcher(AppTitle().c_str(), button);
        uitest::ClickButton(m_hDlg, id);  // posted: the watcher's wait answers it
        EXPECT_TRUE(watcher.Wait()) << "no box after " << id;
        return watcher.Box();
    }

    // A click handled before this returns, as a user's would be.
    void Click(int id) { SendMessageA(GetDlgItem(m_hDlg, id), BM_CLICK, 0, 0); }

    void SetBuffer(const char* text) { SetDlgItemTextA(m_hDlg, IDC_DBG_BUFFER, text); }
    int Rows() { return m_pDlg->m_list.GetItemCount(); }
    std::string Cell(int row, int column) { return (LPCSTR)m_pDlg->m_list.GetItemText(row, column); }

    // Leaves level and line at 0, so these rows read LOW and 000000. It touches only the ring and
    // not the window, which lets the tests call it from other threads.
    void Post(const char* text, int value = 0, int value2 = 0)
    {
        LogRecord record;
        memset(&record, 0, sizeof record);
        strcpy(record.szText, text);
        strcpy(record.szFile, "Test.cpp");
        record.nValue1 = value;
        record.nValue2 = value2;
        PostDebugCapture(&record);
    }

    void ChoosePort(int index)
    {
        SendDlgItemMessageA(m_hDlg, IDC_DBG_PORT, CB_SETCURSEL, index, 0);
        // CB_SETCURSEL does not tell the parent about the new choice, so the notice a user's
        // choice would send is sent by hand.
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_DBG_PORT, CBN_SELCHANGE),
                     (LPARAM)GetDlgItem(m_hDlg, IDC_DBG_PORT));
    }

    // Answers the save dialog that clicking the button opens, with this
    // path; what it offered as the file name.
    std::string ClickSaving(int id, const std::string& path, const char* picture)
    {
        std::string offered;
        // The click does not return while the save dialog is up, so a second thread has to answer
        // it.
        std::thread chooser([&] {
            HWND save = uitest::WaitForOwnWindow("Save As", "#32770", m_hDlg);
            if (!save)
                return;
            // The file name box: an extended combo box with its edit, or
            // an edit in the older form of the dialog.
            HWND name = (HWND)SendMessageA(GetDlgItem(save, 1148), CBEM_GETEDITCONTROL, 0, 0);
            if (!name)
                name = GetDlgItem(save, 1152);
            // The offered name has to be read before the path is written over it.
            offered = uitest::GetText(name);
            uitest::Photograph(picture, save);
            SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
            // Posted, so this thread does not wait inside the dialog while it closes.
            PostMessageA(save, WM_COMMAND, IDOK, 0);
        });
        Click(id);
        // The other thread writes the offered name, so it may be read only after the join. If no
        // dialog came, it is empty.
        chooser.join();
        return offered;
    }

    // The calls the modem saw of these functions, in order.
    std::vector<std::string> Calls(const char* a, const char* b)
    {
        std::vector<std::string> calls;
        // Keeps the lines that name either function and cuts off the first two words of each, up
        // to the second space, so that only the call and its result are compared. A test that
        // wants one function passes its name twice.
        for (const std::string& line : Control().Log())
            if (line.find(a) != std::string::npos || line.find(b) != std::string::npos)
                calls.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        return calls;
    }

    CDlgKetrel m_main;  // the object is what the ring looks at
    CDlgDebugTool* m_pDlg = NULL;
    HWND m_hDlg = NULL;
};

TEST_F(DebugToolTest, EachModeEnablesItsControls)
{
    // The baud rate is open only for a port, not for a file. While a session runs its start button
    // stays enabled, since it is then the way to stop, but the settings the session was started
    // with are locked.
    struct Row {
        int mode;
        bool fileChosen;
        int radio;
        bool start, port, baud, local, levelBuffer;
        const char* picture;
    } rows[] = {
        {CDlgDebugTool::ModeExternal, false, IDC_DBG_EXTERNAL, true, true, true, false, false, "debug-mode0"},
        {CDlgDebugTool::ModeExternal, true, IDC_DBG_EXTERNAL, true, true, false, false, false, "debug-mode0-file"},
        {CDlgDebugTool::ModeExternalRunning, false, IDC_DBG_EXTERNAL, true, false, false, false, false,
         "debug-mode1"},
        {CDlgDebugTool::ModeLocal, false, IDC_DBG_LOCAL, false, false, false, true, true, "debug-mode2"},
        {CDlgDebugTool::ModeLocalRunning, false, IDC_DBG_LOCAL, false, false, false, true, false, "debug-mode3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        // Entry 0 of the port list is the file; -1 clears the choice. Setting the choice sends no
        // notice, so the controls are updated by a direct call below.
        SendDlgItemMessageA(m_hDlg, IDC_DBG_PORT, CB_SETCURSEL, row.fileChosen ? 0 : (WPARAM)-1, 0);
        m_pDlg->m_nMode = row.mode;
        m_pDlg->UpdateControls();
        EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(m_hDlg, row.radio));
        EXPECT_EQ(row.start, Enabled(m_hDlg, IDC_DBG_EXT_START));
        EXPECT_EQ(row.port, Enabled(m_hDlg, IDC_DBG_PORT));
        EXPECT_EQ(row.baud, Enabled(m_hDlg, IDC_DBG_BAUD));
        for (int id : {IDC_DBG_LOCAL_START, IDC_DBG_CLEAR, IDC_DBG_SAVE, IDC_DBG_AUTOSCROLL, IDC_DBG_LIST})
            EXPECT_EQ(row.local, Enabled(m_hDlg, id)) << id;
        EXPECT_EQ(row.levelBuffer, Enabled(m_hDlg, IDC_DBG_LEVEL));
        EXPECT_EQ(row.levelBuffer, Enabled(m_hDlg, IDC_DBG_BUFFER));
        EXPECT_TRUE(uitest::Photograph(row.picture, m_hDlg));
    }
    // No session was started behind these modes, so the window goes back to the idle one before
    // TearDown closes it.
    m_pDlg->m_nMode = CDlgDebugTool::ModeLocal;
}

TEST_F(DebugToolTest, TheRadiosSwitchModesAndRefuseWhileASessionRuns)
{
    EXPECT_EQ(CDlgDebugTool::ModeLocal, m_pDlg->m_nMode);
    Click(IDC_DBG_EXTERNAL);
    EXPECT_EQ(CDlgDebugTool::ModeExternal, m_pDlg->m_nMode);
    Click(IDC_DBG_LOCAL);
    EXPECT_EQ(CDlgDebugTool::ModeLocal, m_pDlg->m_nMode);

    // The running mode is only set, not started: the refusal depends on the mode alone, and no
    // call to the modem is needed for it.
    m_pDlg->m_nMode = CDlgDebugTool::ModeLocalRunning;
    m_pDlg->UpdateControls();
    uitest::SeenBox box = ClickAnswering(IDC_DBG_EXTERNAL);
    EXPECT_EQ("Local debug session currently active", box.text);
    EXPECT_EQ(CDlgDebugTool::ModeLocalRunning, m_pDlg->m_nMode);
    // After a refusal the radios must again show the mode still in force, not the one that was
    // clicked.
    EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(m_hDlg, IDC_DBG_LOCAL));
    EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(m_hDlg, IDC_DBG_EXTERNAL));
    m_pDlg->m_nMode = CDlgDebugTool::ModeLocal;
}

TEST_F(DebugToolTest, LocalCaptureShowsTheLogAndTheModemsNotices)
{
    SendDlgItemMessageA(m_hDlg, IDC_DBG_LEVEL, CB_SETCURSEL, 2, 0);
    // Emptied before the start, so that the calls compared at the end are those of this capture
    // alone.
    ASSERT_TRUE(Control().ClearLog());
    Click(IDC_DBG_LOCAL_START);
    EXPECT_EQ(CDlgDebugTool::ModeLocalRunning, m_pDlg->m_nMode);
    EXPECT_EQ("Stop", uitest::GetText(GetDlgItem(m_hDlg, IDC_DBG_LOCAL_START)));

    // This record has level 0 and the chosen level is 2, yet its row is expected: the level is
    // sent to the modem and does not hold back the program's own records.
    Post("program line %i", 5);
    // The numbers behind w and t are byte offsets that count the notification's number too. Less 4
    // they are the payload's: 24 is the level at 20, 28 the file at 24, 44 the line at 40, 48 the
    // text at 44 and 92 the first value at 88.
    ASSERT_TRUE(Control().Event({"notify", "49", "w24=3", "t28=rlp.c", "w44=77", "t48=NAK, count %d", "w92=12",
                                 "w104=0"}));
    ASSERT_TRUE(Control().Event({"notify", "49", "w24=1", "t48=below the level", "w104=0"}));
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            for (int i = 0; i < Rows(); i++)
                if (Cell(i, 1) == "rlp.c")
                    return true;
            return false;
        },
        10000));
    bool sawProgram = false, sawBelow = false;
    // The whole list is searched, since program and modem records come in on different ways and no
    // order between them is promised.
    for (int i = 0; i < Rows(); i++) {
        sawProgram = sawProgram || Cell(i, 4) == "program line 5";
        sawBelow = sawBelow || Cell(i, 4) == "below the level";
        if (Cell(i, 1) == "rlp.c") {
            EXPECT_EQ("000077", Cell(i, 2));
            EXPECT_EQ("ERROR", Cell(i, 3));
            EXPECT_EQ("NAK, count 12", Cell(i, 4));
        }
    }
    EXPECT_TRUE(sawProgram);
    EXPECT_FALSE(sawBelow) << "the modem sends nothing under the level";
    EXPECT_TRUE(uitest::Photograph("debug-capture", m_hDlg));

    Click(IDC_DBG_LOCAL_START);
    EXPECT_EQ(CDlgDebugTool::ModeLocal, m_pDlg->m_nMode);
    EXPECT_EQ("Start", uitest::GetText(GetDlgItem(m_hDlg, IDC_DBG_LOCAL_START)));
    std::vector<std::string> calls = Calls("VyxSetDebugMsgLevel", "VyxSetDebugStatus");
    // The level has to reach the modem before the messages are turned on; stopping only turns them
    // off.
    std::vector<std::string> expected = {"VyxSetDebugMsgLevel(2; t=1000) -> 0", "VyxSetDebugStatus(1; t=1000) -> 0",
                                         "VyxSetDebugStatus(0; t=1000) -> 0"};
    EXPECT_EQ(expected, calls);
}

TEST_F(DebugToolTest, BufferSizesOutsideTheRangeAreRefused)
{
    // The accepted size comes last because it starts a capture, which would change the mode the
    // refused rows expect.
    struct Row {
        const char* text;
        bool starts;
    } rows[] = {{"0", false}, {"1000000", false}, {"999999", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        SetBuffer(row.text);
        if (row.starts) {
            Click(IDC_DBG_LOCAL_START);
        } else {
            uitest::SeenBox box = ClickAnswering(IDC_DBG_LOCAL_START);
            EXPECT_EQ("Value must be between 1 and 999999", box.text);
            // After a refusal the focus is in the buffer box, ready for another number.
            EXPECT_EQ(GetDlgItem(m_hDlg, IDC_DBG_BUFFER), GetFocus());
        }
        EXPECT_EQ(row.starts ? CDlgDebugTool::ModeLocalRunning : CDlgDebugTool::ModeLocal, m_pDlg->m_nMode);
    }
    // An accepted size is stored in the preferences when the capture starts.
    EXPECT_EQ(999999, g_pAppData->m_prefs.m_global.m_nBufferMax);
    Click(IDC_DBG_LOCAL_START);
}

TEST_F(DebugToolTest, TheListKeepsBufferMaxRows)
{
    SetBuffer("3");
    Click(IDC_DBG_LOCAL_START);
    for (int i = 1; i <= 4; i++)
        Post("row %i", i);
    // The last row's text is part of the condition because three rows are there already before the
    // fourth record arrives. With room for 3, row 1 is the one that goes.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() == 3 && Cell(2, 4) == "row 4"; }));
    EXPECT_EQ("row 2", Cell(0, 4));
    Click(IDC_DBG_LOCAL_START);

    // Five rows shown, then a capture of two: the newest stays beside the next.
    SetBuffer("10");
    // Stopping and starting again does not clear the list: rows 2 to 4 stay, and 5 and 6 make it
    // five.
    Click(IDC_DBG_LOCAL_START);
    for (int i = 5; i <= 6; i++)
        Post("row %i", i);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() == 5; }));
    Click(IDC_DBG_LOCAL_START);
    SetBuffer("2");
    Click(IDC_DBG_LOCAL_START);
    // With the limit now 2, one new record removes rows 2 to 5 together, not just a single old
    // row.
    Post("row %i", 7);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() == 2 && Cell(1, 4) == "row 7"; }));
    EXPECT_EQ("row 6", Cell(0, 4));
    Click(IDC_DBG_LOCAL_START);
}

// Threads log faster than the window makes rows: each wake-up brings a batch,
// and the list ends with every record once, each thread's in order.
TEST_F(DebugToolTest, RecordsFromSeveralThreadsAllReachTheListInOrder)
{
    const int kThreads = 4, kRecords = 500;
    // The largest size, so that none of the 2000 records is dropped for want of room.
    SetBuffer("999999");
    Click(IDC_DBG_LOCAL_START);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; t++)
        writers.emplace_back([this, t] {
            for (int i = 0; i < kRecords; i++)
                Post("thread %i record %i", t, i);
        });
    // While this thread joins, the window handles no messages and the records pile up in the ring.
    // A writer that waited for the window would never finish here.
    for (std::thread& writer : writers)
        writer.join();
    // At least, not exactly: a record shown twice would then also end the wait, and the exact
    // comparison below reports it.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() >= kThreads * kRecords; }, 30000)) << Rows();
    EXPECT_EQ(kThreads * kRecords, Rows());
    std::vector<int> next(kThreads, 0);
    static const std::regex text("thread (\\d) record (\\d+)");
    for (int row = 0; row < Rows(); row++) {
        std::smatch match;
        std::string cell = Cell(row, 4);
        ASSERT_TRUE(std::regex_match(cell, match, text)) << cell;
        int t = std::stoi(match[1]);
        // Each thread's numbers must run 0, 1, 2 and so on down the list, whatever rows of other
        // threads lie between.
        ASSERT_EQ(next[t]++, std::stoi(match[2])) << "row " << row;
    }
    EXPECT_TRUE(uitest::Photograph("debug-capture-batches", m_hDlg));
    Click(IDC_DBG_LOCAL_START);
}

// A column's sort moves whole rows: each text keeps its own line number.
TEST_F(DebugToolTest, SortingByAColumnKeepsEachRowWhole)
{
    Click(IDC_DBG_LOCAL_START);
    const char* texts[] = {"beta", "alpha", "gamma"};
    for (int i = 0; i < 3; i++) {
        LogRecord record;
        memset(&record, 0, sizeof record);
        strcpy(record.szText, texts[i]);
        strcpy(record.szFile, "Test.cpp");
        // The line number marks the row a text came with: beta has 10, alpha 11 and gamma 12.
        // After sorting, alpha must still stand beside 000011.
        record.nLine = 10 + i;
        PostDebugCapture(&record);
    }
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() == 3; }));
    struct Row {
        int order;
        const char* text[3];
        const char* line[3];
    } rows[] = {
        {-1, {"alpha", "beta", "gamma"}, {"000011", "000010", "000012"}},
        {-1, {"gamma", "beta", "alpha"}, {"000012", "000010", "000011"}},  // the same column again
    };
    // The order of the rows matters: both pass the same arguments, and it is the second call for
    // the same column that turns the direction round.
    for (const Row& row : rows) {
        m_pDlg->m_list.SortByColumn(4, row.order);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(row.text[i], Cell(i, 4)) << i;
            EXPECT_EQ(row.line[i], Cell(i, 2)) << i;
        }
    }
    Click(IDC_DBG_LOCAL_START);
}

TEST_F(DebugToolTest, ClosingWhileACaptureRunsAsksFirst)
{
    Click(IDC_DBG_LOCAL_START);
    ASSERT_EQ(CDlgDebugTool::ModeLocalRunning, m_pDlg->m_nMode);
    // Cleared after the start, so that the call which turned the messages on is not counted below.
    ASSERT_TRUE(Control().ClearLog());

    uitest::SeenBox box = ClickAnswering(IDOK, IDNO);
    EXPECT_EQ("Closing this window will terminate the currently active debug session.  Are you sure?", box.text);
    EXPECT_EQ(CDlgDebugTool::ModeLocalRunning, m_pDlg->m_nMode);
    EXPECT_TRUE(IsWindowVisible(m_hDlg));

    // The program ends while the question is up: nothing more is done.
    std::thread ender([&] {
        HWND question = uitest::WaitForOwnWindow(AppTitle().c_str(), "#32770", m_hDlg);
        if (!question)
            return;
        // Set before the answer is posted, so the window already finds the program ending when its
        // question returns Yes.
        g_pAppData->m_bShuttingDown = true;
        PostMessageA(question, WM_COMMAND, IDYES, 0);
    });
    // Sent, not posted: it returns only once the question has been answered, which is why another
    // thread does that.
    SendMessageA(m_hDlg, WM_COMMAND, IDCANCEL, 0);  // Escape
    ender.join();
    EXPECT_EQ(CDlgDebugTool::ModeLocalRunning, m_pDlg->m_nMode);
    EXPECT_TRUE(Calls("VyxSetDebugStatus", "VyxSetDebugStatus").empty());
    // Back to normal, or the next Yes would leave the capture running as well.
    g_pAppData->m_bShuttingDown = false;

    // Yes ends the capture before the window goes.
    ClickAnswering(IDOK, IDYES);
    // The window object must still be there after this click, as its mode is read here; TearDown
    // closes it for good.
    EXPECT_EQ(CDlgDebugTool::ModeLocal, m_pDlg->m_nMode);
    EXPECT_EQ(std::vector<std::string>{"VyxSetDebugStatus(0; t=1000) -> 0"},
              Calls("VyxSetDebugStatus", "VyxSetDebugStatus"));
}

TEST_F(DebugToolTest, AnExternalSessionSendsTheStreamToALinuxReader)
{
    const char* prefix = getenv("WINEPREFIX");
    ASSERT_NE(nullptr, prefix);
    // The link and the output file are Linux paths, as the reader works outside Wine. The test
    // reaches the same files through drive Z:, which stands for the Linux root.
    const std::string link = std::string(prefix) + "/debugport90", out = statePath + ".dbgout";
    ASSERT_TRUE(uitest::StartPtyReader(link, out));
    ASSERT_TRUE(uitest::LinkComPort(90, link));
    // The ports are looked for when the window is made.
    Close();
    ASSERT_TRUE(Open());
    // Starting at -1 searches the whole list. The comparison ignores case, so the spelling of the
    // port's name does not matter.
    int index = (int)SendDlgItemMessageA(m_hDlg, IDC_DBG_PORT, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"Com90");
    ASSERT_NE(CB_ERR, index) << "the prefix lists COM90";

    Click(IDC_DBG_EXTERNAL);
    // The port is asked for before the baud rate, and a start that lacks either leaves no session
    // running, so the same button can be tried again.
    EXPECT_EQ("Please choose a COM port first", ClickAnswering(IDC_DBG_EXT_START).text);
    ChoosePort(index);
    EXPECT_EQ("Please choose a Baud Rate first", ClickAnswering(IDC_DBG_EXT_START).text);
    SendDlgItemMessageA(m_hDlg, IDC_DBG_BAUD, CB_SETCURSEL, 1, 0);
    Click(IDC_DBG_EXT_START);
    ASSERT_EQ(CDlgDebugTool::ModeExternalRunning, m_pDlg->m_nMode);
    EXPECT_EQ("Stop", uitest::GetText(GetDlgItem(m_hDlg, IDC_DBG_EXT_START)));
    EXPECT_TRUE(uitest::Photograph("debug-external", m_hDlg));

    DWORD esn = 0;
    // Any call would do: it gives the running session something to write. The reader works on its
    // own, so the text is waited for and not expected at once.
    ASSERT_EQ(VYX_RC_OK, VyxGetESN(&esn, 1000));
    std::string stream;
    EXPECT_TRUE(uitest::WaitUntil(
        [&] { return uitest::ReadWholeFile("Z:" + out, stream) && stream.find("call VyxGetESN -> 0") != std::string::npos; },
        10000))
        << stream;
    EXPECT_NE(std::string::npos, stream.find("VyxCdma1x debug port"));

    Click(IDC_DBG_EXT_START);
    EXPECT_EQ(CDlgDebugTool::ModeExternal, m_pDlg->m_nMode);
    EXPECT_EQ("Start", uitest::GetText(GetDlgItem(m_hDlg, IDC_DBG_EXT_START)));
    // The link goes only after the session has stopped and given up the port.
    uitest::UnlinkComPort(90);
    DeleteFileA(("Z:" + link).c_str());
}

TEST_F(DebugToolTest, FileOffersTheEsnAndTimeAsItsName)
{
    Click(IDC_DBG_EXTERNAL);
    ChoosePort(0);
    EXPECT_EQ("File", uitest::GetText(GetDlgItem(m_hDlg, IDC_DBG_PORT)));
    EXPECT_FALSE(Enabled(m_hDlg, IDC_DBG_BAUD));
    std::string path = uitest::ProgramFolder() + "\\session.vyx";
    // Removed so that what is read at the end can only come from this session.
    DeleteFileA(path.c_str());
    std::string offered = ClickSaving(IDC_DBG_EXT_START, path, "debug-file-dialog");
    // The part before the dash is fixed, but the 14 digits follow the clock, so the name is
    // matched by a pattern.
    EXPECT_TRUE(std::regex_match(offered, std::regex("9F0A1B2C-\\d{14}\\.vyx"))) << offered;
    ASSERT_EQ(CDlgDebugTool::ModeExternalRunning, m_pDlg->m_nMode);
    // The session is stopped before the file is read, so that its content is complete.
    Click(IDC_DBG_EXT_START);
    EXPECT_EQ(CDlgDebugTool::ModeExternal, m_pDlg->m_nMode);
    std::string content;
    ASSERT_TRUE(uitest::ReadWholeFile(path, content));
    EXPECT_NE(std::string::npos, content.find("VyxCdma1x debug file"));
}

TEST_F(DebugToolTest, SaveWritesTheTitlesAndEveryRow)
{
    const std::string titles = "Time Stamp,File Name,Line #,Msg Lvl,Message Text\r\n";
    std::string path = uitest::ProgramFolder() + "\\capture.txt", content;
    DeleteFileA(path.c_str());  // no overwrite question
    ClickSaving(IDC_DBG_SAVE, path, "debug-save-dialog");
    ASSERT_TRUE(uitest::ReadWholeFile(path, content));
    // With no rows the file still gets its title line and nothing more.
    EXPECT_EQ(titles, content) << "an empty list";

    // No capture was started, yet the rows are expected: the list takes what the ring brings while
    // the window is registered. The comma here is in the text before the values are filled in, and
    // the saved cell needs its quotes around the finished text.
    Post("Wsh(%u,%u)", 3, 4);
    Post("plain %d", 7);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Rows() == 2; }));
    DeleteFileA(path.c_str());
    ClickSaving(IDC_DBG_SAVE, path, "debug-save-dialog");
    ASSERT_TRUE(uitest::ReadWholeFile(path, content));
    static const std::regex expected(
        "Time Stamp,File Name,Line #,Msg Lvl,Message Text\r\n"
        "\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,Test.cpp,000000,LOW,\"Wsh\\(3,4\\)\"\r\n"
        "\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,Test.cpp,000000,LOW,plain 7\r\n");
    EXPECT_TRUE(std::regex_match(content, expected)) << content;

    Click(IDC_DBG_CLEAR);
    EXPECT_EQ(0, Rows());
}

}  // namespace
