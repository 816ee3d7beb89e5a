// The notification pump against a simulated modem: what each kind carries
// reaches its handler on the user-interface thread (or is served on the
// library's thread), the orders in which kinds are switched on and off and
// what each failure logs, and what is left once shut-down has begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ModemTestSupport.h"
#include "PumpRecorders.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/CallNotifPoster.h"
#include "session/ModemCallbackGate.h"
#include "session/ObjConnMgr.h"
#include "session/NotifMessages.h"
#include "session/ProcNotif.h"
#include "ProgramParts.h"

namespace {

// Keeps the trailing backslash, so callers append a file name directly: "C:\t\a.exe" gives
// "C:\t\". Without a backslash rfind returns npos, npos + 1 wraps to 0, and the result is empty.
std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

// Splits at each single space, so two spaces in a row give an empty word and no field value can
// hold a space. "2 w8=60" becomes "2" and "w8=60".
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        // After the last word this steps past the end of the text, which ends the loop; a trailing
        // space therefore adds no empty word.
        start = end + 1;
    }
    return words;
}

// "w4=1 w8=2 ..." for n words of payload starting at base.
std::string PayloadWords(size_t n, DWORD base)
{
    // Offset 0 of a record holds its kind, so payload word i sits at byte 4 + 4 * i. Three words
    // from 100 give " w4=100 w8=101 w12=102"; the leading space lets the text follow a kind number
    // directly.
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += " w" + std::to_string(4 + 4 * i) + "=" + std::to_string(base + i);
    return text;
}

// The same payload as PayloadWords writes it, but in the journal's form: Sequence(3, 100) is
// "100,101,102". The two must count alike, or the payload test compares different words.
std::string Sequence(size_t n, DWORD base)
{
    std::vector<DWORD> words;
    for (size_t i = 0; i < n; ++i)
        words.push_back(base + static_cast<DWORD>(i));
    return JoinWords(words.data(), n);
}

// Filled by RecordSound and emptied in SetUp. Tests read it after Settle or an awaited journal
// line, when the handlers that might play a sound have run.
std::vector<std::string> s_sounds;

// Takes the place of the system's sound call through CUtility::s_pfnPlaySound. A null name, which
// for PlaySound means stopping a sound, is not counted as one played.
BOOL WINAPI RecordSound(LPCSTR lpszSound, HMODULE, DWORD)
{
    if (lpszSound)
        s_sounds.push_back(lpszSound);
    return TRUE;
}

// Joins a real pump and the simulated modem to recorders that share one journal. The pump's window
// belongs to the test's thread, so what the pump posts is handled when the test dispatches
// messages, in WaitFor or Settle; what is served on the library's thread reaches the journal
// without that.
class PumpTest : public ModemTest {
protected:
    PumpTest() : mgr(journal), main(journal), messaging(journal), views(journal), smsWindow(journal, "smswnd") {}

    void SetUp() override
    {
        ModemTest::SetUp();
        // The gate is reached through static calls, so its state outlasts one fixture. Opening it
        // here makes a test independent of how the one before left it.
        CModemCallbackGate::Open();
        // Logged searches the whole file, so a log left by an earlier test could satisfy it. A
        // failure because there is no such file doesn't matter.
        DeleteFileA(LogPath().c_str());
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        g_pAppData->m_strAppDir = ProgramFolder().c_str();
        g_pAppData->CreateProductInfo();
        g_pUtility = new CUtility;
        // Nothing is logged before the main window object exists.
        m_pMainDlg.reset(new CDlgKetrel);
        ASSERT_TRUE(parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL));
        ASSERT_TRUE(pump.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), &parent, 642));
        // The neighbours are set before the callback is registered and the kinds are switched on,
        // so the first record already finds them.
        pump.SetConnMgr(&mgr);
        pump.SetDataCalls(&mgr);
        pump.SetMainWindow(&main);
        pump.SetMessaging(&messaging);
        pump.SetViews(&views);
        // smsCwnd wraps a window that smsWindow owns. It is entered under 640 so that the send
        // status, kind 18, can be seen arriving there as "smswnd 1134 ...".
        ASSERT_TRUE(smsCwnd.Attach(smsWindow.Handle()));
        g_pAppData->m_windows.Add(&smsCwnd, 640);
        // ModemApiCallback takes nothing but a record, so the pump has to be known globally before
        // the callback is registered below.
        g_pProcNotif = &pump;
        s_sounds.clear();
        CUtility::s_pfnPlaySound = RecordSound;

        // No heartbeat or byte count comes unasked.
        ASSERT_TRUE(Control().Set("timing.heartbeatMs", "3600000"));
        ASSERT_TRUE(Control().Set("timing.byteCounterMs", "3600000"));
        VYX_OPEN_BLOCK block = Block();
        ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
        ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(ModemApiCallback));
        // Each test starts with the kinds switched on and an empty journal; whatever the switching
        // itself left there is dropped.
        pump.EnableNotifications(TRUE);
        journal.Clear();
    }

    // The session is closed first, so that the modem sends nothing more while the pump, the
    // windows and the global objects are taken apart. The main window object goes before the
    // application data that was created ahead of it.
    void TearDown() override
    {
        VyxApiClose();
        g_pProcNotif = NULL;
        pump.SetConnMgr(NULL);
        pump.SetViews(NULL);
        pump.DestroyWindow();
        parent.DestroyWindow();
        // Without this the CWnd's destructor would destroy the window, which CRecordingWindow
        // destroys itself.
        smsCwnd.Detach();
        m_pMainDlg.reset();
        // The exchange empties the global before the object is deleted, so the pointer is never
        // seen pointing at a deleted object.
        delete g_pUtility.exchange(NULL);
        delete g_pAppData;
        g_pAppData = NULL;
        ModemTest::TearDown();
    }

    static std::string LogPath() { return ProgramFolder() + "ketrellog.txt"; }

    // Opens the log with read and write sharing, since the program may still hold it open for
    // writing. A file that can't be opened reads as an empty log, so Logged then answers false.
    static std::string ReadLog()
    {
        std::string log;
        HANDLE hFile = CreateFileA(LogPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                   OPEN_EXISTING, 0, NULL);
        if (hFile == INVALID_HANDLE_VALUE)
            return log;
        char buffer[4096];
        DWORD got;
        // At the end of the file ReadFile succeeds with zero bytes, so the count has to be tested
        // as well as the result.
        while (ReadFile(hFile, buffer, sizeof buffer, &got, NULL) && got)
            log.append(buffer, got);
        CloseHandle(hFile);
        return log;
    }

    // A log record of the pump: "LEVEL\ttext" as the line ends.
    static bool Logged(const std::string& levelAndText)
    {
        // The tab in front and the line end behind make this a match of the whole level and text:
        // "HIGH\tPowerSave: 1" is not found in a line ending "PowerSave: 12". A line logged
        // earlier in the same test does count.
        return ReadLog().find("\t" + levelAndText + "\r\n") != std::string::npos;
    }

    // Answers this thread's messages until the journal has the line.
    bool WaitFor(const std::string& line, DWORD timeoutMs = 5000)
    {
        // The line must match whole, and one already in the journal satisfies the wait at once, so
        // clear the journal first when an old line could match. The tick difference is unsigned
        // and stays right when the counter wraps.
        DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (journal.Has(line))
                return true;
            if (GetTickCount() - start > timeoutMs)
                return false;
            // A line added on the library's thread brings no message to wake this one, so the wait
            // also ends every 50 ms to look at the journal again.
            MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        }
    }

    // Sends a marker through the whole road and waits for it, so that
    // everything the modem sent before has been handled.
    void Settle()
    {
        // The count runs on across calls and tests, so the marker of an earlier Settle can't be
        // taken for this one. Kind 51 must be switched on and the views set, or the wait fails.
        static int n = 0;
        std::string text = "settle" + std::to_string(++n);
        ASSERT_TRUE(Control().Event({"notify", "51", "t8=" + text}));
        ASSERT_TRUE(WaitFor("views.OnDebugText '" + text + "' " + std::to_string(text.size()) + " on lib"));
        // The marker is journalled on the library's thread and may overtake messages posted for
        // earlier records. Those are in this thread's queue by now and are handled here. The
        // marker's own line stays in the journal, so tests that compare whole journals clear it
        // afterwards.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // A field is a width letter, a byte offset and a value: w for a 32-bit word, h for a 16-bit
    // one, t for text. "2 w8=60" is a kind 2 record with 60 at byte 8. Returning means that the
    // modem took the event, not that the pump has handled it.
    void Notify(const std::string& words)
    {
        std::vector<std::string> event = Words(words);
        event.insert(event.begin(), "notify");
        ASSERT_TRUE(Control().Event(event)) << words;
    }

    // Declared ahead of the recorders because they are built with a reference to it; members are
    // destroyed in reverse order, so it also outlives them.
    CJournal journal;
    CFakeConnMgr mgr;
    CFakeMainWindow main;
    CFakeMessaging messaging;
    CFakeViews views;
    CRecordingWindow smsWindow;
    CWnd smsCwnd;
    CWnd parent;
    ProcNotif pump;
    std::unique_ptr<CDlgKetrel> m_pMainDlg;
};

// One record and its expected traces. The calls are awaited one by one and their order isn't
// checked; a null log skips the log check and doesn't claim that nothing was logged.
struct KindRow {
    const char* notify;               // id and fields of the record
    std::vector<std::string> calls;   // what the neighbours saw
    const char* log;                  // "LEVEL\ttext", or null
};

}  // namespace

class PumpKindsTest : public PumpTest {
public:
    // The journal is cleared for each row, so a call seen for one row can't pass for the next.
    // Settle comes before the log is read, because a handler may log after the call that was
    // waited for. A failed expectation doesn't stop the rows that follow.
    void Run(const std::vector<KindRow>& rows)
    {
        for (const KindRow& row : rows) {
            SCOPED_TRACE(row.notify);
            journal.Clear();
            Notify(row.notify);
            for (const std::string& call : row.calls)
                EXPECT_TRUE(WaitFor(call)) << call;
            Settle();
            if (row.log) {
                EXPECT_TRUE(Logged(row.log)) << row.log;
            }
        }
    }
};

// Lines ending in "on lib" were served directly on the library's thread; the recorders for the
// other calls note no thread. Row 47 expects no call, just its log line.
TEST_F(PumpKindsTest, StatusKindsReachTheirHandlersWithTheirValues)
{
    // Several values change on the way. The signal strength arrives as a magnitude, so 60 becomes
    // -60. Service 2 becomes 1 and service 0 stays 0. The send status packs its half-words into
    // one parameter: 2 << 16 | 1 is 131073. Kind 17 logs the half-word at 12 before the one at 8,
    // giving 4/3/5.
    Run({
        {"2 w8=60", {"mgr.SetRssi -60", "main.UpdateRssi"}, "LOW\tCNS_RSSI (-60 dbm)"},
        {"5 w8=2", {"mgr.SetInService 1", "main.RepaintStatus", "main.SetTimeFromNetwork"}, "MEDIUM\tIn Service (2)"},
        {"5 w8=0", {"mgr.SetInService 0", "mgrwnd 1145 0 1"}, "MEDIUM\tIn Service (0)"},
        {"6 w8=1", {"mgr.SetRoaming 1", "main.UpdateRoaming"}, "MEDIUM\tRoaming (1)"},
        {"17 h8=3 h12=4 w16=5", {"sms.GetNewSMS"}, "MEDIUM\tCNS_SMS_RECEIVED_MSG_STATUS (4/3/5)"},
        {"18 w8=7 h12=1 h16=2", {"smswnd 1134 7 131073"}, "MEDIUM\tCNS_SMS_SEND_STATUS (7/1/2)"},
        {"19 w8=6", {"mgr.SetPrev 6", "main.Update1xIndicator"}, "MEDIUM\tCNS_PREV (6)"},
        {"20 w8=1", {"main.SetIndicator 16 1"}, "LOW\tHEADSET DETECTION (1)"},
        {"27 w8=9", {"mgr.SetPacketZone 9", "main.Update1xIndicator"}, "MEDIUM\tCNS_TECH_PACKET_ZONE (9)"},
        {"32 w8=1", {"mgr.SetV42bis 1", "main.UpdateCompression"}, "MEDIUM\tCNS_V42BIS_ENABLED (1)"},
        {"35 w8=2", {"main.SetIndicator 64 0"}, "MEDIUM\tCNS_CALL_PRIVACY (2)"},
        {"36 w8=1", {"mgr.SetE911Mode 1", "main.RepaintStatus"}, "HIGH\tE911 Mode (1)"},
        {"39", {"mgr.SetPowerSave 1"}, "HIGH\tPowerSave: 1"},
        {"40", {"mgr.SetPowerSave 0"}, "HIGH\tPowerSave: 0"},
        {"45", {"main.ReadModemState 0"}, "HIGH\tVYX_NOTIFY_Reset"},
        {"46", {"main.CloseModemSession"}, "HIGH\tUM_NDIS_IND_SHUTDOWN"},
        {"47 w8=3", {}, "HIGH\tUM_NDIS_IND_DHCP (3) discarded"},
        {"50 w8=1 w12=2", {"mgrwnd 1177 1 2"}, nullptr},
        {"51 t8=AT+GMM", {"views.OnDebugText 'AT+GMM' 6 on lib"}, nullptr},
        {"52 w4=1 w8=7", {"views.OnFwUpdateInfo 1 7 on lib"}, nullptr},
        {"66 w8=3 w12=0", {"mgr.SetZjRadioDisconnected 1"}, "HIGH\tZJRadioDisc rc=0 ver=3"},
        {"1", {"main.ResetHeartbeat"}, nullptr},
    });
}

// The recorder prints the words at offsets 8 and 12 as numbers, even where a record holds text:
// "up" at offset 12 is the bytes 75 70 in hex, read as 0x7075, which is 28789. For kind 16 the
// word at 16 is therefore not visible here.
TEST_F(PumpKindsTest, CallKindsGoToTheManagerOnTheLibraryThread)
{
    Run({
        {"9 w8=1200 w12=9600", {"mgr.Call 9 1200 9600 on lib"}, nullptr},
        {"16 h8=1 h12=21 w16=5", {"mgr.Call 16 1 21 on lib"}, nullptr},
        {"34 w8=16388 w12=0", {"mgr.Call 34 16388 0 on lib"}, nullptr},
        {"38 w8=3 w12=1", {"mgr.Call 38 3 1 on lib"}, nullptr},
        {"48 w8=8 t12=up", {"mgr.Call 48 8 28789 on lib"}, nullptr},
        // The vehicle modem's disconnection reads as a call disconnection.
        {"65 w8=0 w12=2", {"mgr.Call 15 0 2 on lib", "mgr.SetZjConnected 0"}, "HIGH\tZJDisonnect"},
    });
}

// Here the modem makes the records itself in answer to calls and events, where the tables above
// dictate each field. The waits look for single lines and don't check the order between them.
TEST_F(PumpTest, ModemCallSequencesReachTheManager)
{
    ASSERT_EQ(VYX_RC_OK, VyxSetCallOriginateCmd(0, "5551234", 1000));
    EXPECT_TRUE(WaitFor("mgr.Call 10 0 1 on lib"));
    EXPECT_TRUE(WaitFor("mgr.Call 11 2 0 on lib"));
    EXPECT_EQ(VYX_RC_OK, VyxSetDTMFBurst("123", 1000));
    EXPECT_EQ(VYX_RC_OK, VyxSetCallFlashCmd(0, "", 1000));
    ASSERT_EQ(VYX_RC_OK, VyxSetCallDisconnectCmd());
    EXPECT_TRUE(WaitFor("mgr.Call 15 0 0 on lib"));

    // Two callers in quick succession: each text is its own.
    ASSERT_TRUE(Control().Event({"incoming", "5550001", "First"}));
    ASSERT_TRUE(Control().Event({"end", "voice"}));
    ASSERT_TRUE(Control().Event({"incoming", "5550002", "Second"}));
    for (const char* line : {"mgr.Call 12 0 0 on lib", "mgr.Call 13 '5550001' on lib", "mgr.Call 14 'First' on lib",
                             "mgr.Call 13 '5550002' on lib", "mgr.Call 14 'Second' on lib"})
        EXPECT_TRUE(WaitFor(line)) << line;

    // The second caller is ended before the failing call is placed. That call then gives two
    // records: kind 16 with the code 21 set here at offset 12, and kind 15 with 13 in the same
    // place.
    ASSERT_TRUE(Control().Set("call.failCode", "21"));
    journal.Clear();
    ASSERT_TRUE(Control().Event({"end", "voice"}));
    ASSERT_EQ(VYX_RC_OK, VyxSetCallOriginateCmd(0, "5551234", 1000));
    EXPECT_TRUE(WaitFor("mgr.Call 16 0 21 on lib"));
    EXPECT_TRUE(WaitFor("mgr.Call 15 0 13 on lib"));
}

// Uses the real poster behind the recording manager: the record is turned into a window message on
// the library's thread, and the manager's window journals it once this thread dispatches it. The
// call values are atomic because one thread stores them and the other reads them.
TEST_F(PumpTest, CallNotificationsCrossInsideTheirOwnMessages)
{
    std::atomic<DWORD> dwState(0), nType(0xFFFF), nReason(0), nError(0);
    CCallNotifPoster::Values values = {&dwState, &nType, &nReason, &nError};
    mgr.onCall = [&](const DWORD* pRecord) { CCallNotifPoster::Post(mgr.GetWindow(), pRecord, values); };

    // Two callers before the manager's window handles either: each text is
    // its own and stays as it came.
    ASSERT_TRUE(Control().Event({"incoming", "5550001", "First"}));
    ASSERT_TRUE(Control().Event({"end", "voice", "4"}));
    ASSERT_TRUE(Control().Event({"incoming", "5550002", "Second"}));
    // Waits without answering messages, so both callers are posted first.
    for (DWORD start = GetTickCount(); !journal.Has("mgr.Call 14 'Second' on lib"); Sleep(10))
        ASSERT_LT(GetTickCount() - start, 5000u) << "the second caller's name never came";
    // Had both callers shared one buffer, the first messages would now show the second caller's
    // texts, since nothing was taken out until this point. The 4 given to the "end" event comes
    // back as the last value of message 1159.
    for (const char* line : {"mgrwnd 1152 0 0", "mgrwnd 1153 '5550001' 0", "mgrwnd 1156 'First' 0",
                             "mgrwnd 1159 0 4", "mgrwnd 1153 '5550002' 0", "mgrwnd 1156 'Second' 0"})
        EXPECT_TRUE(WaitFor(line)) << line;

    // Kind 9 swaps its words, so 1200 and 9600 arrive as 9600 and 1200. Kind 16 packs its
    // half-words, 21 << 16 | 1 = 1376257, and passes the word at 16 second. Kind 65 gives the same
    // message as kind 15. The "%d" in the text of kind 48 must come through unformatted.
    struct Row {
        const char* notify;
        const char* posted;
        std::atomic<DWORD>* pValue;  // the call value the record sets, or null
        DWORD dwValue;
    } rows[] = {
        {"9 w8=1200 w12=9600", "mgrwnd 1150 9600 1200", nullptr, 0},
        {"10 w8=1 w12=7", "mgrwnd 1164 1 7", &nType, 1},
        {"11 w8=64 w12=0", "mgrwnd 1157 64 0", &dwState, 64},
        {"16 h8=1 h12=21 w16=5", "mgrwnd 1161 1376257 5", &nError, 21},
        {"34 w8=16448 w12=3", "mgrwnd 1171 16448 3", &dwState, 16448},
        {"38 w8=8 w12=1", "mgrwnd 1175 8 1", nullptr, 0},
        {"48 w8=9 t12=Link%dclosed", "mgrwnd 1174 9 'Link%dclosed'", nullptr, 0},
        {"15 w8=0 w12=3", "mgrwnd 1159 0 3", &nReason, 3},
        {"65 w8=0 w12=7", "mgrwnd 1159 0 7", &nReason, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notify);
        Notify(row.notify);
        EXPECT_TRUE(WaitFor(row.posted));
        if (row.pValue) {
            // Read once the message has been handled, so this also requires the value to be stored
            // by the time the window learns of the change.
            EXPECT_EQ(row.dwValue, row.pValue->load());
        }
    }
    // A kind that is no call notification is refused with FALSE, so a caller can tell that nothing
    // was posted.
    DWORD sms[40] = {VYX_NOTIFY_SmsStatus, 0, 1};
    EXPECT_FALSE(CCallNotifPoster::Post(mgr.GetWindow(), sms, values)) << "not a call notification";
}

TEST_F(PumpTest, WithoutAManagerOfItsOwnThePumpKeepsTheProgramsCurrent)
{
    // With no manager set, the pump has to find the CObjConnMgr that exists at the time. The
    // values are read from that object's own fields, since no recorder stands in between.
    pump.SetConnMgr(NULL);
    {
        CObjConnMgr manager;
        ASSERT_TRUE(manager.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), &parent, 641));
        for (const char* words : {"2 w8=60", "6 w8=1", "27 w8=9", "35 w8=1", "11 w8=2 w12=0", "66 w8=1 w12=0"})
            Notify(words);
        Settle();
        EXPECT_EQ(-60, manager.m_nRssi);
        EXPECT_EQ(1, manager.m_nRoaming);
        EXPECT_EQ(9, manager.m_nPacketZone);
        EXPECT_EQ(2u, manager.m_dwCallState.load());
        EXPECT_EQ(1, manager.m_bZjRadioDisconnected);
        manager.DestroyWindow();
    }
    // Gone: nothing reaches it, and the rest goes on.
    journal.Clear();
    // The main window was also told of the first signal strength, so the journal had to be cleared
    // for this wait to mean anything. It shows that the handler carries on when there is no
    // manager to update.
    Notify("2 w8=61");
    EXPECT_TRUE(WaitFor("main.UpdateRssi"));
}

// Each count is the payload length of its kind in 32-bit words; kind 54 with base 100 must end as
// "100,101,102". A copy that is too short or shifted by a word changes the sequence.
TEST_F(PumpTest, PayloadCopiesCarryTheirWordsAndEachMessageItsOwn)
{
    struct Row {
        int id;
        size_t words;
        std::vector<std::string> calls;
    } rows[] = {
        {53, 35, {"views.UpdatePosition ", "main.UpdateGps "}},
        {54, 3, {"views.OnDigitalStatus "}},
        {55, 11, {"views.OnAnalogStatus "}},
        {56, 34, {"views.UpdateGpsSettings "}},
        {58, 3, {"main.UpdatePowerOffWarning "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Two records before the first is handled: neither copy is shared.
        Notify(std::to_string(row.id) + PayloadWords(row.words, 100));
        Notify(std::to_string(row.id) + PayloadWords(row.words, 200));
        // Either line may be found first, as WaitFor leaves the journal as it is. A buffer shared
        // by both records would show the 200 sequence twice and the 100 sequence not at all.
        for (const std::string& call : row.calls) {
            EXPECT_TRUE(WaitFor(call + Sequence(row.words, 100)));
            EXPECT_TRUE(WaitFor(call + Sequence(row.words, 200)));
        }
    }
}

// While the application's mode flag is set the GPS and I/O views get no
// status; the other copies go on, and clearing the flag lets them through.
TEST_F(PumpTest, TheModeFlagHoldsBackGpsAndIoStatus)
{
    g_pAppData->m_bModeFlag = 1;
    for (const char* words : {"53 w4=1", "54 w4=1", "55 w4=1", "56 w4=136"})
        Notify(words);
    // Kind 58 isn't held back and is sent last, so it serves as the marker: once it has been
    // handled, the four before it have been too. Settle would add a line of its own and spoil the
    // exact comparison. The word at 12 isn't given and reads as 0.
    Notify("58 w4=7 w8=8");
    ASSERT_TRUE(WaitFor("main.UpdatePowerOffWarning 7,8,0"));
    EXPECT_EQ(std::vector<std::string>{"main.UpdatePowerOffWarning 7,8,0"}, journal.Lines());

    g_pAppData->m_bModeFlag = 0;
    Notify("54 w4=1");
    EXPECT_TRUE(WaitFor("views.OnDigitalStatus 1,0,0"));
}

// The second roaming record repeats the value 1 and must stay silent, which leaves one sound for
// roaming and one for the revision.
TEST_F(PumpTest, RoamingAndRevisionChangesAlertOnceWhenAsked)
{
    g_pAppData->m_prefs.m_user.m_nServiceAlert = 1;
    Notify("6 w8=1");
    Notify("6 w8=1");
    Notify("19 w8=6");
    Settle();
    ASSERT_EQ(2u, std::count(s_sounds.begin(), s_sounds.end(), ProgramFolder() + "ding.wav"))
        << "one for roaming, one for the revision";

    g_pAppData->m_prefs.m_user.m_nServiceAlert = 0;
    s_sounds.clear();
    // From 1 to 0 is a real change, so the silence is due to the preference and not to a repeated
    // value.
    Notify("6 w8=0");
    Settle();
    EXPECT_TRUE(s_sounds.empty());
}

// The counters are an array of six, so sector 5 is the last that may be counted. Sector 6 lies
// just beyond it and is logged but not counted. The final comparison covers the five counters
// before it, which must not have moved.
TEST_F(PumpTest, FlashBurnCountsSectorsZeroToFive)
{
    WORD before[6];
    memcpy(before, g_pAppData->m_prefs.m_flashBurnCount, sizeof before);
    Notify("41 h8=5");
    Notify("41 h8=6");
    Settle();
    EXPECT_EQ(before[5] + 1, g_pAppData->m_prefs.m_flashBurnCount[5]);
    EXPECT_TRUE(Logged("HIGH\tFlashBurn Sector 6"));
    EXPECT_EQ(0, memcmp(before, g_pAppData->m_prefs.m_flashBurnCount, 5 * sizeof(WORD)));
}

// The value picks the log line and the text, while the session is closed in each case. The value 5
// is neither of the known ones: the box still appears, but with no text, and no log line is
// expected.
TEST_F(PumpTest, ExcessCodeFailuresCloseTheSessionAndSayWhatHappened)
{
    struct Row {
        const char* value;
        const char* log;
        const char* text;
    } rows[] = {
        {"0", "HIGH\tUM_CNS_EXCESS_SPC_FAILURES: modem reset",
         "Too many incorrect service programming codes were entered. The modem is being reset."},
        {"1", "HIGH\tUM_CNS_EXCESS_SPC_FAILURES: modem frozen",
         "Too many incorrect service programming codes were entered. The modem is now locked; please "
         "contact your service provider."},
        {"5", nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        journal.Clear();
        Notify(std::string("42 w8=") + row.value);
        EXPECT_TRUE(WaitFor("main.CloseModemSession"));
        EXPECT_TRUE(WaitFor(std::string("main.ShowMessageBox '") + row.text + "' '' 16"));
        if (row.log) {
            EXPECT_TRUE(Logged(row.log));
        }
    }
}

// Each row sets the modem's data state, the switch mode and the cancel flag, then sends one kind
// 63 record. Entries in calls must match a whole line; those in absent are looked for inside
// lines, so "main.ShowTimedMessage" rules out that call with any text.
TEST_F(PumpTest, VehicleConnectStatusesEndAsTheModemSays)
{
    struct Row {
        const char* status;
        const char* setup;  // control words run first, or null
        BYTE bCancel;
        std::vector<std::string> calls;
        std::vector<std::string> absent;
    } rows[] = {
        {"7", nullptr, 0, {"main.UpdateDataPane 0 1 0", "main.ShowTimedMessage 'Invalid service type' 0 2000"}, {}},
        {"12", nullptr, 0, {"main.UpdateDataPane 0 1 0"}, {"main.ShowTimedMessage"}},
        {"0", nullptr, 1, {"main.ShowTimedMessage 'General connection failure' 0 2000"}, {"mgr.SetZjConnected 1"}},
        // No dial-up link in the call state: nothing is connected.
        {"1", nullptr, 0, {}, {"mgr.SetZjConnected 1", "main.UpdateDataPane 0 1 0"}},
        {"1", "dialup", 0, {"mgr.SetZjConnected 1", "mgr.SyncZJNDISDataConnection"}, {}},
        {"0", "lan", 1, {"mgr.SetZjConnected 1"}, {"main.ShowTimedMessage"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.status) + " " + (row.setup ? row.setup : "") + " " +
                     std::to_string(row.bCancel));
        // Ends the data call of the row before, so a row without setup starts with no dial-up
        // link.
        ASSERT_TRUE(Control().Event({"end", "data"}));
        ASSERT_TRUE(Control().Set("zj.switchMode", row.setup && std::string(row.setup) == "lan" ? "3" : "2"));
        if (row.setup) {
            ASSERT_TRUE(Control().Event({"dialup", "1x"}));
            ASSERT_TRUE(WaitFor("mgr.Call 11 64 0 on lib"));
        }
        pump.m_bCancelDuringValidation = row.bCancel;
        // The setup sends call records of its own. They are handled before the journal is cleared,
        // so they can't show up in the row's result.
        Settle();
        journal.Clear();
        Notify(std::string("63 w12=") + row.status);
        // This is the last call the handler makes, so once it appears the journal holds the row's
        // full result and the checks for absent calls can be relied on.
        ASSERT_TRUE(WaitFor("mgr.EnableAutoConnect 0")) << "every status ends auto-connect";
        EXPECT_TRUE(journal.Has("main.EndZjConnecting"));
        for (const std::string& call : row.calls)
            EXPECT_TRUE(journal.Has(call)) << call;
        for (const std::string& call : row.absent)
            for (const std::string& line : journal.Lines())
                EXPECT_EQ(std::string::npos, line.find(call)) << line;
    }
    // Both lines come from rows with the cancel flag set. In the first the user's cancelling ends
    // in "General connection failure"; with the LAN switch mode the flag is overruled and the
    // connection goes through.
    EXPECT_TRUE(Logged("HIGH\tuser cancelled during ValidatingProfile state"));
    EXPECT_TRUE(Logged("HIGH\tNDIS/LAN: do NOT allow the user to cancel the data connection while Validatingrofile"));
}

// A request left pending is started from within the connect handler, with the entry, number and
// user flag stored in the pump.
TEST_F(PumpTest, PendingVehicleRequestStartsAgainOnceConnected)
{
    ASSERT_TRUE(Control().Event({"dialup", "qnc"}));
    ASSERT_TRUE(WaitFor("mgr.Call 11 16 0 on lib"));
    pump.m_strPendingEntry = "FIFOQNC";
    pump.m_strPendingNumber = "#777";
    pump.m_bPendingUser = 1;
    Settle();
    journal.Clear();
    Notify("63 w12=0");
    ASSERT_TRUE(WaitFor("mgr.EnableAutoConnect 0"));
    // Compared as a whole because the order matters: the first-pass flag is 0 while the data call
    // is started and 1 again afterwards. The last two values of DataCall_Start are the pending
    // user flag, 1, and a force flag of 0.
    std::vector<std::string> expected = {"main.EndZjConnecting",           "mgr.SetZjConnected 1",
                                         "main.ClearTimedMessage 1",       "mgr.SetZjFirstPass 0",
                                         "mgr.DataCall_Start FIFOQNC #777 1 0", "mgr.SetZjFirstPass 1",
                                         "mgr.EnableAutoConnect 0"};
    EXPECT_EQ(expected, journal.Lines());

    // A failed state read counts as connected.
    ASSERT_TRUE(Control().Fail("VyxGetCallConnectionState", VYX_RC_TIMEOUT, 1));
    pump.m_strPendingEntry = "";
    journal.Clear();
    Notify("63 w12=1");
    ASSERT_TRUE(WaitFor("mgr.EnableAutoConnect 0"));
    EXPECT_TRUE(journal.Has("mgr.SyncZJNDISDataConnection"));
    EXPECT_TRUE(Logged("ERROR\tVyxGetCallConnectionState() FAILED #3"));
}

// Two stages are tested: records that arrive once shut-down has begun, and messages that were
// posted before and are handled after it. The second is imitated by posting straight to the pump's
// window.
TEST_F(PumpTest, AfterShutDownBeginsOnlyTheKeptMessagesAreHandled)
{
    g_pAppData->m_prefs.m_user.m_nServiceAlert = 1;
    g_pAppData->m_bShuttingDown = TRUE;
    // The library's thread drops everything.
    for (const char* words : {"2 w8=60", "1", "9 w8=1 w12=2", "53 w4=1", "51 t8=late"})
        Notify(words);
    // Messages already on their way: only four kinds are still served.
    HWND hPump = pump.GetSafeHwnd();
    for (UINT message : {UM_CNS_RSSI, UM_CNS_HEART_BEAT, UM_CNS_ROAMING, UM_CNS_EXCESS_SPC_FAILURES,
                         UM_CNS_ZJ_DISCONNECT})
        PostMessageA(hPump, message, 1, 0);
    // The payload travels as a pointer to a heap array, and the test keeps no hold on it:
    // ownership goes with the message even when its content is ignored.
    PostMessageA(hPump, UM_CNS_POSITION, reinterpret_cast<WPARAM>(new DWORD[35]()), 0);
    WORD before = g_pAppData->m_prefs.m_flashBurnCount[1];
    PostMessageA(hPump, UM_CNS_FLASH_BURN, 1, 0);
    DWORD* pWarning = new DWORD[3]{4, 5, 0};
    PostMessageA(hPump, UM_CNS_58, reinterpret_cast<WPARAM>(pWarning), 0);
    PostMessageA(hPump, UM_CNS_ZJ_RADIO_DISCONNECT, 0, 1);
    // Both parameters are packed. 0x00020001 holds type 1 in the low half and mode 2 in the high
    // half, and 0x10000 has 1 in its high half, which gives "type=1,mode=2,on=1". Posted last, it
    // also shows that the messages before it have been through.
    PostMessageA(hPump, UM_COMPRESSION_STATUS, 0x00020001, 0x10000);

    ASSERT_TRUE(WaitFor("main.UpdatePowerOffWarning 4,5,0"));
    EXPECT_TRUE(WaitFor("mgr.SetZjRadioDisconnected 1"));
    EXPECT_TRUE(WaitFor("main.UpdateCompression"));
    // Counting a burnt sector leaves no line in the journal, so the counter itself has to show
    // that this message was served.
    EXPECT_EQ(before + 1, g_pAppData->m_prefs.m_flashBurnCount[1]);
    EXPECT_TRUE(Logged("HIGH\tMacara type=1,mode=2,on=1"));
    std::vector<std::string> expected = {"main.UpdatePowerOffWarning 4,5,0", "mgr.SetZjRadioDisconnected 1",
                                         "mgr.SetCompressionOn 1", "main.UpdateCompression"};
    // Equality, not mere presence: a trace of the ignored messages or of the dropped records would
    // make the journal longer. The roaming message could have sounded an alert, as the preference
    // is on, so the sounds are checked too.
    EXPECT_EQ(expected, journal.Lines());
    EXPECT_TRUE(s_sounds.empty());
}

TEST_F(PumpTest, EnablingAsksForEveryKindInOrderAndLogsEachFailure)
{
    const DWORD kOrder[] = {1, 2, 5, 6, 32, 20, 17, 33, 13, 9, 18, 19, 35, 36, 27, 41, 42, 39, 40};
    // Picks the first argument out of the modem's log of calls. The bracket in the prefix keeps a
    // longer function name that starts the same way from matching.
    auto calls = [&](const char* name) {
        std::vector<DWORD> ids;
        std::string prefix = std::string(name) + "(";
        for (const std::string& line : Control().Log()) {
            size_t at = line.find(prefix);
            if (at != std::string::npos)
                ids.push_back(strtoul(line.c_str() + at + prefix.size(), NULL, 10));
        }
        return ids;
    };
    // Drops the calls made in SetUp, so that the first entry left is the first call of this
    // switching-on. The fault on VyxNotify has no count and lasts through the 19 requests, while
    // the one on the group applies once.
    ASSERT_TRUE(Control().ClearLog());
    ASSERT_TRUE(Control().Fail("VyxNotify", VYX_RC_TIMEOUT));
    ASSERT_TRUE(Control().Fail("VyxEnableZjNotif", VYX_RC_FAILED, 1));
    // The result is TRUE although each request fails: a failure is logged and the next kind is
    // still asked for.
    EXPECT_TRUE(pump.EnableNotifications(TRUE));
    std::vector<std::string> log = Control().Log();
    ASSERT_FALSE(log.empty());
    // The dump is in memory order, low byte first: f0010000 is 0x1f0, or 496, then 0e000000 is 14,
    // and the ids begin with 53 and 54.
    EXPECT_NE(std::string::npos, log[0].find("VyxEnableZjNotif(f00100000e0000003500000036000000"))
        << "the group first: 496 bytes, 14 ids from 53; " << log[0];
    EXPECT_EQ(std::vector<DWORD>(std::begin(kOrder), std::end(kOrder)), calls("VyxNotify"));

    std::string text = ReadLog();
    size_t at = text.find("VyxEnableZjNotif Failed (1)");
    EXPECT_NE(std::string::npos, at);
    for (const char* failure : {"VyxNotify(VYX_NOTIFY_HeartBeat) Failed", "VyxNotify(VYX_NOTIFY_Rssi) Failed",
                                "VyxNotify(VYX_NOTIFY_ServiceIndication) Failed",
                                "VyxNotify(VYX_NOTIFY_RoamingStatus) Failed",
                                "VyxNotify(VYX_NOTIFY_V42BisEnabled) Failed",
                                "VyxNotify(VYX_NOTIFY_HeadsetState) Failed", "VyxNotify(VYX_NOTIFY_SmsStatus) Failed",
                                "VyxNotify(VYX_NOTIFY_CallNotificationStatus) Failed",
                                "VyxNotify(VYX_NOTIFY_CallCallerID) Failed",
                                "VyxNotify(VYX_NOTIFY_CallByteCounter) Failed",
                                "VyxNotify(VYX_NOTIFY_SmsSendStatus) Failed", "VyxNotify(VYX_NOTIFY_Prev) Failed",
                                "VyxNotify(VYX_NOTIFY_CallPrivacy) Failed", "VyxNotify(VYX_NOTIFY_E911Mode) Failed",
                                "VyxNotify(VYX_NOTIFY_TechPacketZone) Failed", "NOTIFY_FlashBurn ena Failed(3)",
                                "NOTIFY_ExcSPCFail ena Failed(3)", "NOTIFY_PowerSaveEnter ena Failed(3)",
                                "NOTIFY_PowerSaveExit ena Failed(3)"}) {
        // Each search starts where the one before succeeded, so the lines must stand in the order
        // of the requests. When one isn't found the old place is kept, and the remaining lines are
        // still judged on their own.
        size_t next = text.find(std::string("\tERROR\t") + failure + "\r\n", at);
        EXPECT_NE(std::string::npos, next) << failure << " in its place";
        at = next == std::string::npos ? at : next;
    }
}

// The order is that of switching on, except that kind 1 moves from first to last. As there, each
// failure is logged and the next stop is still tried.
TEST_F(PumpTest, DisablingStopsTheHeartbeatLastAndLogsEachFailure)
{
    const DWORD kOrder[] = {2, 5, 6, 32, 20, 17, 33, 13, 9, 18, 19, 35, 36, 27, 41, 42, 39, 40, 1};
    ASSERT_TRUE(Control().ClearLog());
    ASSERT_TRUE(Control().Fail("VyxStopNotify", VYX_RC_NO_SESSION));
    ASSERT_TRUE(Control().Fail("VyxStopAllZjNotif", VYX_RC_TIMEOUT, 1));
    LARGE_INTEGER start = Now();
    EXPECT_TRUE(pump.EnableNotifications(FALSE));
    // Less one tick of the system clock that Sleep counts in.
    EXPECT_GE(Milliseconds(start, Now()), 484.0) << "it waits after the last stop";

    std::vector<std::string> log = Control().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::string::npos, log[0].find("VyxStopAllZjNotif(; t=5000)")) << log[0];
    std::vector<DWORD> ids;
    for (const std::string& line : log) {
        size_t at = line.find("VyxStopNotify(");
        // 14 is the length of "VyxStopNotify(", so the number is read from just behind the
        // bracket.
        if (at != std::string::npos)
            ids.push_back(strtoul(line.c_str() + at + 14, NULL, 10));
    }
    EXPECT_EQ(std::vector<DWORD>(std::begin(kOrder), std::end(kOrder)), ids);

    std::string text = ReadLog();
    size_t at = text.find("\tERROR\tVyxStopAllZjNotif Failed (3)\r\n");
    EXPECT_NE(std::string::npos, at);
    // These nine share one pattern, so the short name is enough. The list after this loop holds
    // full texts, since its first line has no name at all. The position runs on through both
    // loops, so the order is checked across them.
    for (const char* failure : {"Rssi", "Serv", "Roam", "V42", "Headset", "SMS", "CallNotif", "CallID", "bytecnt"}) {
        size_t next = text.find(std::string("\tERROR\tVyxStopNotify(") + failure + ") Failed (2)\r\n", at);
        EXPECT_NE(std::string::npos, next) << failure;
        at = next == std::string::npos ? at : next;
    }
    for (const char* failure : {"VyxStopNotify Failed (2)", "VyxStopNotify(Prev) Failed (2)",
                                "VyxStopNotify(Priv) Failed (2)", "VyxStopNotify(911) Failed (2)",
                                "VyxStopNotify(Tech) Failed (2)", "VyxStopNotify(Flash) Failed (2)",
                                "VyxStopNotify(SPC) Failed (2)", "VyxStopNotify(PwrSve) Failed (2)",
                                "VyxStopNotify(PwrSve2) Failed (2)", "VyxStopNotify(HeartBeat) Failed (2)"}) {
        size_t next = text.find(std::string("\tERROR\t") + failure + "\r\n", at);
        EXPECT_NE(std::string::npos, next) << failure;
        at = next == std::string::npos ? at : next;
    }

    // Switched off, a kind no longer arrives; a restart brings it back.
    ASSERT_TRUE(Control().ClearFaults());
    // The stops above were made to fail, so the kinds are stopped again with the faults removed
    // before their silence is tested.
    pump.EnableNotifications(FALSE);
    journal.Clear();
    Notify("2 w8=70");
    EXPECT_TRUE(pump.RestartNotifications());
    Notify("2 w8=71");
    EXPECT_TRUE(WaitFor("mgr.SetRssi -71"));
    // Records are handled in the order sent. With -71 already here, -70 would have been seen by
    // now if it had been let through.
    EXPECT_FALSE(journal.Has("mgr.SetRssi -70"));
}

// A neighbour may be destroyed once it has been taken back, so SetViews must not return while the
// library's thread is still inside a call to it. The test holds such a call open and looks at
// whether it had finished when SetViews returned.
TEST_F(PumpTest, TakingANeighbourBackWaitsForTheCallbackUnderWay)
{
    HANDLE hEntered = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE hRelease = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::atomic<bool> finished(false);
    // Runs on the library's thread, inside the callback. The wait has a limit of ten seconds, so a
    // test that goes wrong doesn't hang for good.
    views.onDebugText = [&] {
        SetEvent(hEntered);
        WaitForSingleObject(hRelease, 10000);
        finished = true;
    };
    Notify("51 t8=slow");
    // Without this, SetViews could run before the callback had begun, and there would be nothing
    // to wait for.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hEntered, 5000));
    // Released a little later, so that taking the views back that did not
    // wait would be caught.
    std::thread releaser([&] {
        Sleep(100);
        SetEvent(hRelease);
    });
    // This thread is blocked here until the callback ends, which is why a second thread has to
    // release it.
    pump.SetViews(NULL);
    EXPECT_TRUE(finished) << "the views were taken back while the callback still used them";
    releaser.join();
    views.onDebugText = nullptr;

    // A shut gate lets no callback in.
    VyxApiClose();
    // With the session closed, the test plays the library and calls the callback itself. The
    // record has its kind at word 0 and the signal strength at word 2, which is byte 8.
    DWORD record[40] = {VYX_NOTIFY_Rssi, 0, 50};
    CModemCallbackGate::Shut();
    ModemApiCallback(record);
    CModemCallbackGate::Open();
    // The same call with the gate open and another value. Since -51 arrives, the absence of -50 is
    // down to the gate and not to the record or the closed session.
    record[2] = 51;
    ModemApiCallback(record);
    EXPECT_TRUE(WaitFor("mgr.SetRssi -51"));
    EXPECT_FALSE(journal.Has("mgr.SetRssi -50"));
    CloseHandle(hEntered);
    CloseHandle(hRelease);
}
