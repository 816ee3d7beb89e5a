// The main window with a simulated modem of each test's own, installed in
// the prefix's registry as its installer leaves it: the open attempts, the
// state read, the timer's watch and the exit, read back from the calls the
// modem answered, the program's log and the main window's flags.
#include "SessionTestEnv.h"
#include "maintenance/DlgBinUpgrade.h"
#include "messaging/DlgCallLog.h"
#include "mainwnd/StatusDisplay.h"
#include "mainwnd/StatusMessageBoard.h"
#include "session/IMipStore.h"
#include "session/ObjConnRasPacket.h"

TEST_F(ModemSession, OpensTheInstalledModemWithTheCallsOfANormalOpen)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    // The state read ends by posting its flags; the timer then keeps the
    // dial-up set-up going.
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bDunInitPending; }));
    std::vector<std::string> names = Calls();
    std::ifstream golden(KETREL_MAINWND_TEST_DIR "/golden/session-open-calls.txt");
    ASSERT_TRUE(golden.good());
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);) {
        if (!line.empty() && line[0] != '#')
            expected.push_back(line);
    }
    // The opening's own calls come first; later ticks add what they need.
    ASSERT_GE(names.size(), expected.size());
    std::vector<std::string> opening(names.begin(), names.begin() + (long)expected.size());
    EXPECT_EQ(expected, opening);
    EXPECT_EQ(0u, Count(names, "VyxApiClose"));
    EXPECT_TRUE(uitest::Photograph("mainwnd-session-open", m_dlg->GetSafeHwnd()));
    std::string log = NewLog();
    EXPECT_NE(std::string::npos, log.find("Api Open Success!"));
    EXPECT_NE(std::string::npos, log.find("Calling GetNewSMS(true)"));
}

TEST_F(ModemSession, WithoutAnInstalledModemCallsNothingAndOpensOnceItIsInstalled)
{
    Start();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bStartupDone; }, kOpenMs));
    // Some attempts go by, the third after three ticks' delay; none
    // reaches the modem.
    ASSERT_TRUE(PumpUntil([&] { return Occurrences(NewLog(), "Api Open failed: 5") >= 3; }, kOpenMs));
    EXPECT_TRUE(Modem().Log().empty());
    // Nothing was opened, so nothing is closed either.
    EXPECT_EQ(0u, Occurrences(NewLog(), "VyxApiClose - success"));
    EXPECT_EQ(CObjConnMgr::StateNoSession, State());
    EXPECT_TRUE(m_dlg->m_bNoModemWarned);
    EXPECT_NE(std::string::npos, NewLog().find("--Delay #3"));
    // The display says why, and keeps saying it while no modem answers.
    const CString strUnavailable = CDlgKetrel::LoadText(IDS_DEVICE_UNAVAILABLE);
    auto unavailableShown = [&] {
        m_dlg->m_pStatusDisplay->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        for (const StatusDrawItem& item : m_dlg->m_pStatusDisplay->LastScreen().items) {
            if (item.text == strUnavailable)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(unavailableShown());

    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(1u, Count(Calls(), "VyxApiOpenEx"));
    // Found later, the modem's state replaces the old news.
    EXPECT_FALSE(unavailableShown());
}

TEST_F(ModemSession, TheMissingModemWarningHasItsOwnDoNotShowAgain)
{
    g_pAppData->m_prefs.m_user.m_nWarnNoModem = 1;
    g_pAppData->m_prefs.m_user.m_nExitWarning = 1;
    bool bPhotographed = false;
    std::thread driver([&] {
        HWND window = uitest::WaitForWindow("Warning", 15000);
        if (!window)
            return;
        SendMessageA(GetDlgItem(window, IDC_WARN_DONT_SHOW), BM_SETCHECK, BST_CHECKED, 0);
        bPhotographed = uitest::Photograph("mainwnd-no-modem-warning", window);
        uitest::ClickButton(window, IDOK);
    });
    Start();
    bool bStarted = PumpUntil([&] { return m_dlg->m_bStartupDone; }, kOpenMs);
    driver.join();
    ASSERT_TRUE(bStarted);
    EXPECT_TRUE(bPhotographed);
    EXPECT_EQ(0, g_pAppData->m_prefs.m_user.m_nWarnNoModem);
    EXPECT_EQ(1, g_pAppData->m_prefs.m_user.m_nExitWarning);
    // The timer runs again after the box.
    ASSERT_TRUE(PumpUntil([&] { return Occurrences(NewLog(), "Api Open failed: 5") >= 2; }, kOpenMs));
}

TEST_F(ModemSession, AFirmwareThatDoesNotSuitEndsTheProgramAfterOneClose)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    std::thread driver([] {
        HWND box = uitest::WaitForWindow("Unable to launch application", 15000);
        if (!box)
            return;
        uitest::Photograph("mainwnd-incorrect-modem", box);
        uitest::ClickButton(box, IDOK);
    });
    Start(new CheckedMainWindow);
    // No network adapter of the modem here: the box, state 4, and the
    // timer's exit command.
    bool bExitAsked = PumpUntil([&] { return NewLog().find("OnTimer: ShutDown Ketrel") != std::string::npos; }, kOpenMs);
    driver.join();
    ASSERT_TRUE(bExitAsked);
    EXPECT_NE(std::string::npos, NewLog().find("SETMODE: MODE_INIT_EXIT_PENDING"));
    std::vector<std::string> names = Calls();
    EXPECT_EQ(1u, Count(names, "VyxApiOpenEx"));
    EXPECT_EQ(1u, Count(names, "VyxApiClose"));
    // The command reaches the application object, which closes the main
    // window (this test program runs no application thread to route it).
    AfxGetApp()->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, NULL, NULL);
    EXPECT_TRUE(g_pAppData->m_bShuttingDown);
    EXPECT_EQ(nullptr, g_pConnMgr.load());
    EXPECT_EQ(nullptr, g_pProcNotif.load());
}

TEST_F(ModemSession, AModemReadyOnlyAtTheThirdAskIsTaken)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Fail("VyxIsModemReady", 5, 2)) << Modem().LastReply();
    Start();
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(2u, Occurrences(NewLog(), "Waiting for modem to be ready ..."));
    EXPECT_EQ(0u, Count(Calls(), "VyxApiClose"));
}

TEST_F(ModemSession, AModemNeverReadyIsClosedOnceAndTriedAgain)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Fail("VyxIsModemReady", 5, 10)) << Modem().LastReply();
    Start();
    // The second attempt finds it ready.
    ASSERT_TRUE(WaitOpen(40000));
    std::vector<std::string> names = Calls();
    EXPECT_EQ(2u, Count(names, "VyxApiOpenEx"));
    EXPECT_EQ(1u, Count(names, "VyxApiClose"));
    EXPECT_EQ(10u, Occurrences(NewLog(), "Waiting for modem to be ready ..."));
}

TEST_F(ModemSession, TheStateReadTakesTheLockAndTheCarrierTwoNamCheck)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("lock.status", "1"));
    ASSERT_TRUE(Modem().Set("carrier.id", "2"));
    ASSERT_TRUE(Modem().Set("nam.validStatus", "0"));
    Start();
    ASSERT_TRUE(WaitOpen());
    CObjConnMgr* pMgr = g_pConnMgr;
    ASSERT_NE(nullptr, pMgr);
    EXPECT_TRUE(pMgr->m_bModemLocked);
    EXPECT_FALSE(pMgr->m_bNamValid);
    EXPECT_EQ(1u, Count(Calls(), "VyxGetNamValidStatus"));
    std::string log = NewLog();
    EXPECT_NE(std::string::npos, log.find("VyxGetLockStatus(): 1"));
    EXPECT_NE(std::string::npos, log.find("VyxGetNamValidStatus(): 0"));
}

// With Mobile IP in use the opening reads the modem's profiles, repaired,
// into the program's one cache, with the carrier's time-out, and the
// connection manager reads them from there.
TEST_F(ModemSession, WithMobileIpTheOpeningLoadsTheProfilesTheManagerReads)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("pst.dsQcMip", "1"));
    ASSERT_TRUE(Modem().Set("mip1.nai", "ann@corp.example"));
    Start();
    ASSERT_TRUE(WaitOpen());
    CObjConnMgr* pMgr = g_pConnMgr;
    ASSERT_NE(nullptr, pMgr);
    IMipStore* pMip = pMgr->GetMipStore();
    ASSERT_NE(nullptr, pMip);
    MipAccount active;
    ASSERT_TRUE(pMip->GetActiveProfile(active));
    EXPECT_EQ(1, active.nProfile) << "the modem's active 0 was made 1";
    EXPECT_STREQ("ann@corp.example", active.strNai);
    EXPECT_EQ(1, active.wEnabled) << "a named profile 1 is enabled";
    EXPECT_EQ("1", Modem().Get("mip.activeProfile"));
    EXPECT_EQ("1", Modem().Get("mip1.enabled"));
    EXPECT_EQ(7u, Count(Calls(), "VyxPstGetDsMipGenUser")) << "six read, profile 1 read back after its save";
    EXPECT_NE(std::string::npos, NewLog().find("Updating MIP list..."));
}

TEST_F(ModemSession, ARemoteAccessModemAlwaysOnIsSwitchedToOnDemandAndReadAgain)
{
    YmrSettings settings;
    settings.mode = 2;
    settings.realm = "corp.example";
    ASSERT_TRUE(WriteYmrFile(settings));
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("carrier.id", "2"));
    ASSERT_TRUE(Modem().Set("zj.net.operatingMode", "0"));
    // The account is asked for once the read has gone through: the card has
    // no user name yet, so the one to associate with it.
    bool bAsked = false;
    std::thread user = Answer("corp.example", IDCANCEL, "mainwnd-remote-access-on-demand-account", &bAsked);
    Start();
    bool bOpen = WaitOpen(40000) && PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs);
    user.join();
    ASSERT_TRUE(bOpen);
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(g_pAppData->m_bYmrReady);
    std::vector<std::string> names = Calls();
    // The first read switches the modem and resets it; the session closes
    // and the next attempt reads it again.
    EXPECT_EQ(2u, Count(names, "VyxApiOpenEx"));
    EXPECT_EQ(1u, Count(names, "VyxSetZjNetworkConf"));
    EXPECT_EQ(1u, Count(names, "VyxResetModem"));
    EXPECT_EQ(1u, Count(names, "VyxApiClose"));
    EXPECT_EQ("1", Modem().Get("zj.net.operatingMode"));
    std::string log = NewLog();
    EXPECT_NE(std::string::npos, log.find("Switch ZjNetCfg to On-Demand (drop call)"));
    EXPECT_NE(std::string::npos, log.find("Current ZJ OpMode: 1"));
}

TEST_F(ModemSession, AHeartbeatLostClosesTheSessionAndItOpensAgain)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(Modem().Command({"event", "heartbeat", "off"})) << Modem().LastReply();
    ASSERT_TRUE(Modem().ClearLog());
    // More than twenty ticks without a heartbeat.
    m_dlg->m_nHeartbeatTicks = 21;
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->m_bApiOpen; }, kOpenMs));
    EXPECT_EQ(CObjConnMgr::StateNoSession, State());
    EXPECT_NE(std::string::npos, NewLog().find("CNS_HEART_BEAT has NOT been received for 10000 ms"));
    std::vector<std::string> names = Calls();
    EXPECT_EQ(2u, Count(names, "VyxGetChannelNumber"));
    EXPECT_EQ(1u, Count(names, "VyxApiClose"));

    ASSERT_TRUE(Modem().Command({"event", "heartbeat", "on"})) << Modem().LastReply();
    ASSERT_TRUE(WaitOpen());
}

// In its boot loader the card sends no heartbeat: the flash must not lose
// its session, nor get the waits of a closing and a new session.
TEST_F(ModemSession, ACardTakingFirmwareIsNotTakenForLost)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(Modem().Command({"event", "heartbeat", "off"})) << Modem().LastReply();
    ASSERT_TRUE(Modem().ClearLog());
    CDlgBinUpgrade::CRunningMark upgrading;
    m_dlg->m_nHeartbeatTicks = 21;
    // The tick that would have probed the modem starts the count again.
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nHeartbeatTicks < 21; }, kOpenMs));
    EXPECT_TRUE(m_dlg->m_bApiOpen);
    EXPECT_EQ(0u, Count(Calls(), "VyxGetChannelNumber"));
    EXPECT_EQ(0u, Count(Calls(), "VyxApiClose"));
}

TEST_F(ModemSession, AChannelReadOnTheSecondTryKeepsTheSession)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(Modem().ClearLog());
    ASSERT_TRUE(Modem().Fail("VyxGetChannelNumber", 3, 1)) << Modem().LastReply();
    // More than twenty ticks without a heartbeat, until the watch has
    // probed (a heartbeat arriving meanwhile would start the count again).
    ASSERT_TRUE(PumpUntil(
        [&] {
            size_t nProbes = Count(Calls(), "VyxGetChannelNumber");
            if (nProbes == 0 && m_dlg->m_nHeartbeatTicks <= 20)
                m_dlg->m_nHeartbeatTicks = 21;
            return nProbes >= 2;
        },
        kOpenMs));
    EXPECT_TRUE(m_dlg->m_bApiOpen);
    std::vector<std::string> names = Calls();
    EXPECT_EQ(2u, Count(names, "VyxGetChannelNumber"));
    EXPECT_EQ(0u, Count(names, "VyxApiClose"));
    // The notifications were asked for again.
    EXPECT_LE(1u, Count(names, "VyxNotify"));
}

TEST_F(ModemSession, ARefusedCloseIsTriedAgainBeforeTheNextOpen)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(Modem().Fail("VyxApiClose", 1, 1)) << Modem().LastReply();
    EXPECT_FALSE(m_dlg->CloseModemSession());
    EXPECT_TRUE(m_dlg->m_bApiOpen);
    EXPECT_EQ(CObjConnMgr::StateNoSession, State());
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(2u, Count(Calls(), "VyxApiClose"));
}

TEST_F(ModemSession, ExitClosesTheSessionAndTheSessionObjectsInOrder)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(Modem().ClearLog());
    ASSERT_TRUE(m_dlg->DoExit(FALSE));
    std::vector<std::string> names = Calls();
    std::vector<std::string> expected = {"VyxSetNdisPowerCtrlStatus", "VyxApiClose"};
    EXPECT_EQ(expected, names);
    EXPECT_FALSE(m_dlg->m_bApiOpen);
    EXPECT_TRUE(g_pAppData->m_bShuttingDown);
    EXPECT_EQ(nullptr, g_pProcNotif.load());
    EXPECT_EQ(nullptr, g_pConnMgr.load());
    EXPECT_EQ(nullptr, m_dlg->m_pConnMgr);
    std::string log = NewLog();
    EXPECT_LT(log.find("--ApiClose closing"), log.find("--ApiClose closed"));
    // Nothing runs from the timer or an open request after it.
    m_dlg->SendMessage(UM_OPENMODEM, 0, 0);
    EXPECT_TRUE(Modem().Log().size() == 2);
}

// The exit arrives while the Call Log's byte counter asks whether to reset
// the counts, and the user then says OK: the program ends, and nothing is
// reset in the modem whose session the exit closed.
namespace {
CDlgKetrel* s_pExiting = nullptr;
bool s_bExitRun = false;

void CALLBACK ExitUnderResetQuestion(HWND, UINT, UINT_PTR id, DWORD)
{
    // The question bears the counter's caption and belongs to it.
    const char caption[] = "Data Byte Counter";
    HWND box = nullptr;
    for (HWND w = FindWindowExA(NULL, NULL, "#32770", caption); w && !box; w = FindWindowExA(NULL, w, "#32770", caption)) {
        HWND owner = GetWindow(w, GW_OWNER);
        if (owner && IsWindowVisible(w) && uitest::GetText(owner) == caption)
            box = w;
    }
    if (!box)
        return;
    KillTimer(NULL, id);
    uitest::Photograph("mainwnd-exit-under-byte-counter-reset", box);
    s_bExitRun = s_pExiting->DoExit(FALSE) != FALSE;
    if (IsWindow(box))
        uitest::ClickButton(box, IDOK);
}
}  // namespace

TEST_F(ModemSession, TheExitUnderTheByteCounterResetQuestionResetsNothing)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("counter.lifeTx", "7"));
    ASSERT_TRUE(Modem().Set("counter.lifeRx", "9"));
    Start();
    ASSERT_TRUE(WaitOpen());
    g_pAppData->m_prefs.m_pri.m_bCallLog = 1;
    m_dlg->SendMessage(WM_COMMAND, ID_TOOLS_CALL_LOG);
    ASSERT_NE(nullptr, m_dlg->m_pCallLogDlg);
    ASSERT_TRUE(Modem().ClearLog());
    s_pExiting = m_dlg.get();
    s_bExitRun = false;
    SetTimer(NULL, 0, 50, &ExitUnderResetQuestion);
    CDlgCallLog* pLog = m_dlg->m_pCallLogDlg;
    HWND hLog = pLog->GetSafeHwnd();
    // The counter opens, the user asks for the reset.
    std::thread user([] {
        HWND counter = uitest::WaitForOwnWindow("Data Byte Counter", "#32770", NULL, kOpenMs);
        if (counter)
            PostMessageA(counter, WM_COMMAND, MAKEWPARAM(IDC_BC_RESET, BN_CLICKED), 0);
    });
    ::SendMessageA(hLog, WM_COMMAND, ID_CALLLOG_BYTE_COUNTER, 0);
    user.join();
    EXPECT_TRUE(s_bExitRun);
    EXPECT_EQ(nullptr, m_dlg->m_pCallLogDlg);
    std::vector<std::string> names = Calls();
    EXPECT_EQ(0u, Count(names, "VyxResetCumulativeByteCounter"));
    EXPECT_EQ(1u, Count(names, "VyxApiClose"));
    EXPECT_EQ("7", Modem().Get("counter.lifeTx"));
}

TEST_F(ModemSession, TheExitWarningDeclinedKeepsTheProgramAndItsSession)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    g_pAppData->m_prefs.m_user.m_nExitWarning = 1;
    const BYTE savedVoice = g_pAppData->m_prefs.m_pri.m_bVoice;
    // The warning says what the exit ends: calls with voice, nothing of
    // a data connection without.
    const struct {
        BYTE voice;
        const char* said;
        const char* photo;
    } rows[] = {
        {1, "Proceeding shall terminate any calls currently in place", "mainwnd-exit-warning"},
        {0, "Proceeding shall NOT terminate any data connections currently in place", "mainwnd-exit-warning-data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.photo);
        g_pAppData->m_prefs.m_pri.m_bVoice = row.voice;
        std::string text;
        StatusMessage shown = {};
        std::thread driver([&] {
            HWND window = uitest::WaitForWindow("Warning", 10000);
            if (!window)
                return;
            text = uitest::StaticTexts(window);
            shown = m_dlg->m_pStatusDisplay->Board().Message();
            uitest::Photograph(row.photo, window);
            uitest::ClickButton(window, IDCANCEL);
        });
        BOOL bExit = m_dlg->DoExit(TRUE);
        driver.join();
        EXPECT_FALSE(bExit);
        EXPECT_NE(std::string::npos, text.find(row.said)) << text;
        // "Goodbye!" stands in the large layout while the user decides.
        EXPECT_STREQ("Goodbye!", shown.text);
        EXPECT_EQ(CStatusMessageBoard::KindLarge, shown.kind);
        EXPECT_FALSE(m_dlg->m_pStatusDisplay->Board().Message().active);
    }
    g_pAppData->m_prefs.m_pri.m_bVoice = savedVoice;
    EXPECT_TRUE(m_dlg->m_bApiOpen);
    EXPECT_FALSE(g_pAppData->m_bShuttingDown);
    EXPECT_NE(nullptr, g_pConnMgr.load());
    EXPECT_EQ(0u, Count(Calls(), "VyxApiClose"));
    // With the warning off nothing is asked.
    g_pAppData->m_prefs.m_user.m_nExitWarning = 0;
    EXPECT_TRUE(m_dlg->DoExit(TRUE));
}

TEST_F(ModemSession, TheEndOfTheWindowsSessionRunsTheExitAndTheCleanUpOnce)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    m_dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(g_pAppData->m_bShuttingDown);
    EXPECT_TRUE(g_pAppData->m_bCleanedUp);
    EXPECT_EQ(1u, Count(Calls(), "VyxApiClose"));
    // Start-up's teardown runs it again: nothing more happens.
    EXPECT_EQ(0, g_pAppData->Cleanup());
}

// The close of a session with a dial-up call up waits for the call to
// settle, answering the window: the end of the Windows session handled in
// that wait ends the program, and the close touches nothing it freed.
TEST_F(ModemSession, TheEndOfTheWindowsSessionDuringTheSessionsCloseEndsTheProgram)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    CObjConnMgr* pMgr = m_dlg->m_pConnMgr;
    pMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, pMgr->GetRasPacketObj());
    ASSERT_TRUE(Modem().ClearLog());
    m_dlg->PostMessage(WM_QUERYENDSESSION, 0, 0);
    m_dlg->CloseModemSession();
    EXPECT_TRUE(g_pAppData->m_bShuttingDown);
    EXPECT_EQ(nullptr, g_pConnMgr.load());
    EXPECT_EQ(nullptr, m_dlg->m_pConnMgr);
    EXPECT_EQ(1u, Count(Calls(), "VyxApiClose"));
    // The exit's quit message is the program's, not this test's.
    MSG msg;
    while (PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST(OpenBlock, StartupOverridesFitTheirFieldsOrAreRefused)
{
    mainwndtest::AppDataScope appData;
    const struct {
        const char* name;
        const char* value;
        const char* comPort;
        const char* remoteIp;
        DWORD cnxType;
    } cases[] = {
        {kRegComPort, "COM12", "COM12", "10.0.0.1", 3},
        {kRegComPort, "COM1234", "COM1234", "10.0.0.1", 3},
        {kRegComPort, "COM12345", "COM1", "10.0.0.1", 3},
        {kRegRemoteIp, "192.168.100.200", "COM1", "192.168.100.200", 3},
        {kRegRemoteIp, "192.168.100.2000", "COM1", "10.0.0.1", 3},
        {kRegCnxType, "usb", "COM1", "10.0.0.1", 1},
        {kRegCnxType, "Serial", "COM1", "10.0.0.1", 0},
        {kRegCnxType, "LAN", "COM1", "10.0.0.1", 2},
        {kRegCnxType, "modem", "COM1", "10.0.0.1", 3},
    };
    CDlgKetrel dlg;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
        RemoveStartupKey();
        SetStartupValue(c.name, c.value);
        VYX_OPEN_BLOCK block = ModemOpenBlock(2103);
        strcpy(block.szComPort, "COM1");
        EXPECT_TRUE(dlg.ApplyStartupOverrides(&block));
        EXPECT_STREQ(c.comPort, block.szComPort);
        EXPECT_STREQ(c.remoteIp, block.szRemoteIp);
        EXPECT_EQ(c.cnxType, block.dwCnxType);
    }
    RemoveStartupKey();
    VYX_OPEN_BLOCK block = ModemOpenBlock(2103);
    EXPECT_FALSE(dlg.ApplyStartupOverrides(&block));
}

TEST(OpenBlock, APortNameTooLongForTheBlockIsNoModem)
{
    mainwndtest::AppDataScope appData;
    ASSERT_TRUE(InstallModemEntry("COM12345"));
    CDlgKetrel dlg;
    EXPECT_EQ(5u, dlg.OpenModemConnection());
    RemoveModemEntry();
    EXPECT_EQ(5u, dlg.OpenModemConnection());
}

TEST(MainTimer, DialUpRetriesShowOneToThreeDotsThenTheFinalText)
{
    const struct {
        int failures;
        bool gaveUp;
        bool shortText;
        UINT id;
        const char* dots;
    } cases[] = {
        {1, false, false, IDS_INIT_CONNECTIONS, ".."},  {2, false, false, IDS_INIT_CONNECTIONS, "..."},
        {3, false, false, IDS_INIT_CONNECTIONS, "."},   {4, false, false, IDS_INIT_CONNECTIONS, ".."},
        {60, true, false, IDS_DUN_FAILED_KETREL, ""},   {60, true, true, IDS_DUN_FAILED, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failures << " " << c.gaveUp << " " << c.shortText);
        CString expected;
        expected.LoadString(c.id);
        expected += c.dots;
        EXPECT_STREQ(expected, CDlgKetrel::DunRetryIdleText(c.failures, c.gaveUp, c.shortText));
    }
}
