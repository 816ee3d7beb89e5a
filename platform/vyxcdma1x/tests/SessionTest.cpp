// The session as the program sees it: open, callback, notifications on the
// library's own thread, close; no callback after close, even when one was
// under way and waiting for the closing thread; and a modem that comes and
// goes as a device does.
#include "ModemTestSupport.h"

#include <atomic>

namespace {

// Shorthand for the one recorder that the tests share. A hook set through it and the records
// counted through it belong to that single object.
CNotificationRecorder& Recorder()
{
    return CNotificationRecorder::Instance();
}

}  // namespace

// A plain TEST, without the fixture that the other tests use for their modem, so it covers the
// library before any session exists.
TEST(VyxCdma1xNoModem, OpenFailsAsWithNoModemAttachedAndCallsNeedASession)
{
    // Port 1: nothing listens there.
    VYX_OPEN_BLOCK block{};
    block.dwSize = sizeof block;
    block.dwRemotePort = 1;
    EXPECT_EQ(VYX_RC_FAILED, VyxApiOpenEx(VYX_OPEN_KIND, &block));

    // The odd starting value shows that a refused call leaves the caller's variable alone.
    WORD state = 7;
    EXPECT_EQ(VYX_RC_NO_SESSION, VyxGetHeadsetState(&state, 1000));
    EXPECT_EQ(7, state);
    EXPECT_EQ(VYX_RC_NO_SESSION, VyxRegisterCallback(CNotificationRecorder::Callback));
    // Closing without a session succeeds, and does so repeatedly, so a program may close without
    // tracking whether its open worked.
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
    // A null block is reported as a bad argument, distinct from the plain failure that a missing
    // modem gives.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxApiOpenEx(VYX_OPEN_KIND, nullptr));
}

TEST_F(ModemTest, OpenRegisterNotifyClose)
{
    OpenSession({VYX_NOTIFY_Rssi});
    ASSERT_TRUE(Control().Event({"rssi", "88"}));
    Received got;
    ASSERT_TRUE(Recorder().WaitFor(VYX_NOTIFY_Rssi, 5000, &got));
    EXPECT_EQ(88u, got.words[2]);
    EXPECT_NE(GetCurrentThreadId(), got.thread) << "delivered on the library's own thread";

    // The control connection is separate from the library's session, so it can still ask the modem
    // afterwards and confirm that the modem's own count fell to 0.
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
    std::string sessions;
    ASSERT_TRUE(Control().Command({"sessions"}, &sessions));
    EXPECT_EQ("0", sessions);
    WORD state;
    EXPECT_EQ(VYX_RC_NO_SESSION, VyxGetHeadsetState(&state, 1000));
}

// Starts from a valid block and spoils one thing at a time: first the version with a good size,
// then the size with a good version. Each refusal therefore has a single cause.
TEST_F(ModemTest, OpenBlockOfTheWrongVersionOrSizeIsRefused)
{
    VYX_OPEN_BLOCK block = Block();
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxApiOpenEx(10, &block));
    block.dwSize = 44;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxApiOpenEx(VYX_OPEN_KIND, &block));
    WORD state;
    EXPECT_EQ(VYX_RC_NO_SESSION, VyxGetHeadsetState(&state, 1000)) << "no session was left open";
}

TEST_F(ModemTest, NoCallbackRunsAfterClose)
{
    // A data call counts its bytes every 10 ms: a steady stream of callbacks.
    ASSERT_TRUE(Control().Command({"set", "timing.connectMs", "0", "timing.byteCounterMs", "10"}));
    OpenSession({VYX_NOTIFY_CallByteCounter});
    ASSERT_TRUE(Control().Event({"dialup", "1x"}));
    ASSERT_TRUE(Recorder().WaitFor(VYX_NOTIFY_CallByteCounter, 5000));
    ASSERT_EQ(VYX_RC_OK, VyxApiClose());
    // Counted after the close returns, so callbacks that ran during the close are allowed. In the
    // 300 ms that follow, a stream still running at 10 ms would add about 30 more.
    size_t atClose = Recorder().Count();
    Sleep(300);
    EXPECT_EQ(atClose, Recorder().Count());
}

// The hook reports that it has been entered, then lingers for 300 ms before setting the flag. The
// close starts inside that span, so the flag can be set on return only if the close waited.
TEST_F(ModemTest, CloseWaitsForACallbackUnderWay)
{
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> finished(false);
    // The hook holds references to this test's local variables, so it must not run once the test
    // has returned.
    Recorder().SetHook([&](const DWORD* record) {
        if (record[0] != VYX_NOTIFY_Rssi)
            return;
        SetEvent(entered);
        Sleep(300);
        finished = true;
    });
    OpenSession({VYX_NOTIFY_Rssi});
    ASSERT_TRUE(Control().Event({"rssi", "80"}));
    // Without this wait the close could come before the callback had begun, and the test would
    // prove nothing.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered, 5000));
    ASSERT_EQ(VYX_RC_OK, VyxApiClose());
    EXPECT_TRUE(finished) << "close returned while the callback still ran";
    CloseHandle(entered);
}

// The program's callback for device debug text updates its windows directly,
// which sends a message to the window thread and waits. Closing from that
// thread must let the message through, or both wait for ever.
TEST_F(ModemTest, CloseDispatchesMessagesSentByTheCallback)
{
    // A message-only window, never shown. It belongs to this thread, so a message sent from the
    // callback's thread is handled only when this thread lets sent messages in.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> delivered(false);
    Recorder().SetHook([&](const DWORD* record) {
        if (record[0] != VYX_NOTIFY_DeviceDebugText)
            return;
        SetEvent(entered);
        Sleep(100);  // the window thread is in VyxApiClose by now
        DWORD_PTR result = 0;
        // The time-out turns a deadlock into a failed check: after 5000 ms the call gives up and
        // returns 0, leaving the flag false.
        delivered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
    });
    OpenSession();
    ASSERT_TRUE(Control().Event({"notify", "51", "t8=AT+GMM"}));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered, 5000));
    DWORD start = GetTickCount();
    ASSERT_EQ(VYX_RC_OK, VyxApiClose());
    EXPECT_TRUE(delivered);
    // The bound lies below the send's 5000 ms, so a close that merely sat out that time-out fails
    // here too.
    EXPECT_LT(GetTickCount() - start, 3000u);
    DestroyWindow(window);
    CloseHandle(entered);
}

TEST_F(ModemTest, ACallbackRegisteredAgainReplacesTheFirst)
{
    // Static because the callback is a plain function pointer that can't capture, and a local
    // class can't use the automatic variables around it.
    static std::atomic<int> firstCalls(0);
    struct First {
        static void WINAPI Callback(const DWORD*) { ++firstCalls; }
    };
    OpenSession({VYX_NOTIFY_Rssi});
    ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(First::Callback));
    ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(CNotificationRecorder::Callback));
    ASSERT_TRUE(Control().Event({"rssi", "70"}));
    ASSERT_TRUE(Recorder().WaitFor(VYX_NOTIFY_Rssi, 5000));
    EXPECT_EQ(0, firstCalls);
}

// A close that the modem refuses returns the modem's code, here 1, and must not drop the session
// on the library's side. The call after it proves the session still works, and the second close
// succeeds.
TEST_F(ModemTest, ARefusedCloseKeepsTheSession)
{
    OpenSession();
    ASSERT_TRUE(Control().Fail("VyxApiClose", 1, 1));
    EXPECT_EQ(1u, VyxApiClose());
    WORD state = 0;
    EXPECT_EQ(VYX_RC_OK, VyxGetHeadsetState(&state, 1000));
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
}

TEST_F(ModemTest, StatePersistsAcrossAModemRestart)
{
    OpenSession();
    ASSERT_EQ(VYX_RC_OK, VyxPstSetPapUserId("kept-user", 2000));
    ASSERT_EQ(VYX_RC_OK, VyxSetSpeakerVolume(5, 3000));
    ASSERT_TRUE(modem.Stop());

    // Unplugged: the open session's calls find no modem.
    WORD volume = 0;
    // The result is a time-out and not VYX_RC_NO_SESSION: losing the modem doesn't end the session
    // in the library.
    EXPECT_EQ(VYX_RC_TIMEOUT, VyxGetSpeakerVolume(&volume, 1000));

    std::string error;
    ASSERT_TRUE(modem.Start(statePath, &error)) << error;
    VYX_OPEN_BLOCK block = Block();
    // Opens again without closing the old session first, which must work after the modem has gone
    // and come back.
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
    char user[32] = {};
    ASSERT_EQ(VYX_RC_OK, VyxPstGetPapUserId(user, sizeof user, 2000));
    EXPECT_STREQ("kept-user", user);
    ASSERT_EQ(VYX_RC_OK, VyxGetSpeakerVolume(&volume, 1000));
    EXPECT_EQ(5, volume);
}

TEST_F(ModemTest, TheDebugFileGetsALinePerCall)
{
    OpenSession();
    char folder[MAX_PATH], path[MAX_PATH];
    ASSERT_TRUE(GetTempPathA(MAX_PATH, folder));
    // With 0 as the number, Windows picks a unique name and creates the file, so the library is
    // given a file that already exists and is empty.
    ASSERT_TRUE(GetTempFileNameA(folder, "vyx", 0, path));
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenDebugFile(path));
    WORD state;
    VyxGetHeadsetState(&state, 1000);
    ASSERT_EQ(VYX_RC_OK, VyxApiCloseDebugFile());
    // Made after the debug file was closed, so that its absence from the text can be checked
    // below.
    VyxGetLockStatus(&state, 1000);

    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    char text[4096] = {};
    DWORD got = 0;
    ReadFile(file, text, sizeof text - 1, &got, nullptr);
    CloseHandle(file);
    DeleteFileA(path);
    std::string content(text, got);
    EXPECT_NE(std::string::npos, content.find("call VyxGetHeadsetState -> 0")) << content;
    EXPECT_EQ(std::string::npos, content.find("VyxGetLockStatus")) << "written after the close";
    EXPECT_EQ(VYX_RC_OK, VyxApiCloseDebugFile()) << "closing twice is fine";
}

TEST_F(ModemTest, DebugNoticesComeWhileOnFromTheLevelUp)
{
    OpenSession();
    CNotificationRecorder& recorder = CNotificationRecorder::Instance();
    auto notice = [&](int level) {
        return Control().Event({"notify", "49", "w24=" + std::to_string(level), "t48=level " + std::to_string(level),
                                "w104=0"});
    };
    // A notice is expected when notices are on and its level is at least the minimum. With a
    // minimum of 2, level 1 is held back while 2 and 4 pass; when off, even level 4 with a minimum
    // of 0 stays away.
    struct Row {
        bool on;
        WORD minimum;
        int level;
        bool delivered;
    } rows[] = {
        {false, 0, 4, false}, {true, 2, 1, false}, {true, 2, 2, true}, {true, 2, 4, true}, {true, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        ASSERT_EQ(VYX_RC_OK, VyxSetDebugMsgLevel(row.minimum, 1000));
        ASSERT_EQ(VYX_RC_OK, VyxSetDebugStatus(row.on ? 1 : 0, 1000));
        // Drops the previous row's records; an old 49 would count as seen, and an old 51 would end
        // the wait too early.
        recorder.Clear();
        ASSERT_TRUE(notice(row.level));
        // A record delivered after it shows the notice had its chance.
        ASSERT_TRUE(Control().Event({"notify", "51", "t8=marker"}));
        ASSERT_TRUE(recorder.WaitFor(51, 5000));
        bool seen = false;
        for (DWORD id : recorder.Ids())
            seen = seen || id == 49;
        EXPECT_EQ(row.delivered, seen);
    }
    VyxSetDebugStatus(0, 1000);
}

TEST_F(ModemTest, StatisticsArriveAtTheirWidths)
{
    OpenSession();
    ASSERT_TRUE(Control().Set("stat.ppp", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,65535"));
    WORD ppp[19];
    // The block has 18 values, so the 19th element is a guard that must survive the call. The last
    // value, 65535, shows that the full unsigned 16-bit range arrives.
    ppp[18] = 0xBEEF;
    ASSERT_EQ(VYX_RC_OK, VyxGetTechPppStat(ppp, 1000));
    EXPECT_EQ(1, ppp[0]);
    EXPECT_EQ(65535, ppp[17]);
    EXPECT_EQ(0xBEEF, ppp[18]) << "nothing past the block";
    WORD zeros[18] = {};
    ASSERT_EQ(VYX_RC_OK, VyxSetTechPppStat(zeros, 1000));
    EXPECT_EQ("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", Control().Get("stat.ppp"));

    // The negative reading checks that the sign survives, and the second element guards against a
    // write wider than 16 bits.
    SHORT power[2] = {0, 0x5555};
    ASSERT_EQ(VYX_RC_OK, VyxGetTransmitPower(power, 1000));
    EXPECT_EQ(-1234, power[0]);
    EXPECT_EQ(0x5555, power[1]);
    LONG latitude = 0, longitude = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetTechBSInfo(&latitude, &longitude, 1000));
    EXPECT_EQ(-438000, longitude);

    VYX_STRUCT_TechFinger fingers = {};
    // The structure carries its own size, which the caller fills in before the call.
    fingers.size = sizeof fingers;
    ASSERT_EQ(VYX_RC_OK, VyxGetTechFinger(&fingers, 1000));
    EXPECT_EQ(2u, fingers.count);
    EXPECT_EQ(240u, fingers.entries[1].pnOffset);

    ASSERT_TRUE(Control().Set("tech.errorCount", "1"));
    // The text gives mark, count, line and file in that order, while the call returns the file
    // before the line: 1, 3, "rlp.c", 120.
    ASSERT_TRUE(Control().Set("tech.errors", "1,3,120,rlp.c"));
    BYTE mark = 0, count = 0;
    char file[100];
    WORD line = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetTechErrorStat(0, &mark, &count, file, sizeof file, &line, 1000));
    EXPECT_EQ(1, mark);
    EXPECT_EQ(3, count);
    EXPECT_STREQ("rlp.c", file);
    EXPECT_EQ(120, line);
}
