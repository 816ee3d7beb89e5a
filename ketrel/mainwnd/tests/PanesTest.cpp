// The data and voice panes in the main window, with a simulated modem of
// each test's own installed in the prefix's registry and our rasapi32 for
// dial-up networking: the session opening shows the data pane, Connect
// dials through dial-up networking and Disconnect hangs up; the keypad's
// keys reach the modem and Talk places the call; KeyGuard lets only the
// emergency numbers through; the PC keyboard presses the keypad's keys.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainWindowModemEnv.h"
#include "MainWndTestEnv.h"
#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "ProgramParts.h"
#include "RasTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/PaneHost.h"
#include "mainwnd/SkinPiece.h"
#include "resource.h"
#include "session/DunLayer.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnRasPacket.h"
#include "session/ProcNotif.h"

namespace {

const DWORD kOpenMs = 20000;

std::string Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

std::string WindowText(CWnd* pWnd)
{
    CString text;
    if (pWnd)
        pWnd->GetWindowText(text);
    return (LPCSTR)text;
}

// What the Connection Manager's Connect button says when it opens; the
// dialog is then cancelled.
std::string s_cmConnectText;
BOOL s_bCmConnectEnabled = FALSE;

void CALLBACK ReadConnectionManager(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = FindWindowA("#32770", "Connection Manager");
    if (!dialog)
        return;
    KillTimer(NULL, id);
    HWND connect = GetDlgItem(dialog, IDC_CM_CONNECT);
    s_cmConnectText = uitest::GetText(connect);
    s_bCmConnectEnabled = IsWindowEnabled(connect);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

class PaneSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveModemEntry();
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
        RemovePhoneBook();
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        g_pAppData->m_strModemName = "Corvane ZJ Series Modem";
        UserPrefs& user = g_pAppData->m_prefs.m_user;
        user.m_nWarn1xRttUse = user.m_nWarnQncUse = user.m_nWarnVoiceUse = user.m_nCallGuard = 0;
        // The user connects; nothing connects by itself.
        user.m_strAutoConnect = "FALSE";
        g_pUtility = new CUtility;
        g_pProcNotif = new ProcNotif;
        m_statePath = CModemDevice::NewStatePath("panes");
        CModemDevice::RemoveFiles(m_statePath);
        std::string error;
        ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error;
        ASSERT_TRUE(Modem().Set("zj.startup.remotePort", std::to_string(m_modem.Port())));
        // The modem is back soon after a switch of mode.
        ASSERT_TRUE(Modem().Set("timing.resetMs", "50"));
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(m_modem.Port()).c_str());
        sessiontest::SetStartupNumber(kRegRemotePort, m_modem.Port());
        ASSERT_TRUE(InstallModemEntry("COM3"));
        m_dlg.reset(new CDlgKetrel);
        ASSERT_TRUE(m_dlg->Create(CDlgKetrel::IDD, NULL));
        AfxGetApp()->m_pMainWnd = m_dlg.get();
        m_dlg->ShowWindow(SW_SHOW);
        ASSERT_TRUE(mainwndtest::PumpUntil([&] { return m_dlg->m_bApiOpen && Mgr().GetConnState() == CObjConnMgr::StateIdle; },
                              kOpenMs));
        ASSERT_TRUE(mainwndtest::PumpUntil([&] { return Mgr().m_nDunSetupState == 1; }, kOpenMs)) << "dial-up set up";
        Mgr().m_bInService = 1;
        Modem().ClearLog();
    }

    void TearDown() override
    {
        DunHangUp();
        sessiontest::CloseWindowAndModem(m_dlg, m_modem, m_statePath);
        DunInit("");
        CUtility::ClearSavedDunList();
        CUtility::ClearDunEntryList();
        g_pAppData->KeepFilesUnchanged();
        sessiontest::DeleteProgramObjects();
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
    }

    CModemControl& Modem() { return m_modem.Control(); }
    CObjConnMgr& Mgr() { return *m_dlg->m_pConnMgr; }
    CPaneHost& Host() { return *m_dlg->m_pPaneHost; }
    CDataPane& Data() { return Host().DataPane(); }
    CVoicePane& Voice() { return Host().VoicePane(); }

    // The modem's calls of one function, from the name on.
    std::vector<std::string> ModemCalls(const std::string& function)
    {
        std::vector<std::string> calls;
        for (const std::string& line : Modem().Log())
            if (line.find(" " + function + "(") != std::string::npos)
                calls.push_back(line.substr(line.find(function)));
        return calls;
    }

    // A click on a key as the mouse makes it: press, then release.
    void Click(UINT nId)
    {
        CWnd* pKey = Voice().GetKeyWindow(nId);
        ASSERT_NE(nullptr, pKey) << nId;
        pKey->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        pKey->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        mainwndtest::Pump();
        mainwndtest::Pump();
    }

    void Dial(const char* digits)
    {
        for (const char* p = digits; *p; ++p)
            Click(CVoiceKeys::MapKey(*p));
    }

    // Runs the action while a user waits for a box with the caption (not
    // the main window), keeps its texts, photographs it when asked and
    // closes it with OK. This thread answers messages meanwhile, as the
    // user reads the captions of its windows. The box's texts, or "(none)".
    std::string AnswerBox(const char* caption, const std::function<void()>& action, const char* photo = nullptr)
    {
        std::string seen = "(none)";
        std::atomic<bool> done(false);
        HWND hMain = m_dlg->GetSafeHwnd();
        std::thread user([&] {
            if (HWND box = uitest::WaitForOwnWindow(caption, "#32770", hMain, 10000)) {
                seen = uitest::StaticTexts(box);
                if (photo)
                    uitest::Photograph(photo, box);
                uitest::ClickButton(box, IDOK);
            }
            done = true;
        });
        action();
        uitest::WaitUntil([&] { return done.load(); }, 15000);
        user.join();
        return seen;
    }

    // Runs the action while a user closes every box of the program that
    // shows up meanwhile; how many there were.
    int CloseBoxesDuring(const std::function<void()>& action)
    {
        CString strTitle = CUtility::GetAppTitle();
        HWND hMain = m_dlg->GetSafeHwnd();
        std::atomic<bool> stop(false), done(false);
        std::atomic<int> boxes(0);
        std::thread user([&] {
            while (!stop) {
                if (HWND box = uitest::WaitForOwnWindow(strTitle, "#32770", hMain, 300)) {
                    if (!uitest::ClickButton(box, IDOK))
                        uitest::ClickButton(box, IDYES);
                    uitest::WaitForWindowGone(box);
                    boxes++;
                }
            }
            done = true;
        });
        action();
        stop = true;
        uitest::WaitUntil([&] { return done.load(); }, 15000);
        user.join();
        return boxes;
    }

    void ClickConnect()
    {
        CWnd* pConnect = Data().GetDlgItem(IDC_DATA_CONNECT);
        Data().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DATA_CONNECT, BN_CLICKED), (LPARAM)pConnect->GetSafeHwnd());
    }

    // Ends the call with End; the simulated modem reports every end with
    // reason 0, which the manager shows in a box that the user closes (and
    // an emergency call leaves the modem's emergency mode to answer).
    void EndCall(bool bByKeyboard = false)
    {
        CloseBoxesDuring([&] {
            if (bByKeyboard)
                EXPECT_TRUE(Voice().PressKey('\x1b', WM_KEYDOWN));
            else
                Click(CVoiceKeys::kEnd);
            EXPECT_TRUE(mainwndtest::PumpUntil([&] { return !Mgr().IsVoiceActive(); }, 10000));
        });
        EXPECT_FALSE(ModemCalls("VyxSetCallDisconnectCmd").empty());
    }

    void Photograph(const char* name) { EXPECT_TRUE(uitest::Photograph(name, m_dlg->GetSafeHwnd())); }

    std::unique_ptr<CDlgKetrel> m_dlg;
    std::string m_statePath;
    CModemDevice m_modem;
};

// The data pane's hidden call test replays its keys on the voice pane: the
// digits make the number, Send originates it, End hangs up, twice over.
TEST_F(PaneSession, TheCallTestPlaysItsKeysOnTheVoicePane)
{
    Host().SetMode(CPaneHost::ModeVoice);
    std::string problems;
    std::atomic<bool> bEnded{false};
    std::thread user([&] {
        HWND dialog = uitest::WaitForOwnWindow("Call Test", "#32770");
        if (!dialog) {
            problems = "no call test";
            return;
        }
        SetDlgItemTextA(dialog, IDC_DT_DIAL_STRING, "555s,,e");
        SetDlgItemTextA(dialog, IDC_DT_ITERATIONS, "2");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DT_START, BN_CLICKED), 0);
        uitest::WaitUntil([&] { return bEnded.load(); }, 30000);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DT_STOP, BN_CLICKED), 0);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    std::thread watcher([&] {
        // Two hang-ups in the modem's log end the run.
        for (int i = 0; i < 300 && !bEnded; i++) {
            Sleep(100);
            size_t ends = 0;
            for (const std::string& line : Modem().Log())
                ends += line.find(" VyxSetCallDisconnectCmd(") != std::string::npos;
            bEnded = ends >= 2;
        }
        bEnded = true;
    });
    // Each hang-up's end reason comes in a box of the program's that the
    // user closes; unanswered, it holds the test's window under it.
    CloseBoxesDuring([&] { Data().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DATA_CALL_TEST, BN_CLICKED), 0); });
    watcher.join();
    user.join();
    EXPECT_EQ("", problems);
    std::vector<std::string> order;
    for (const std::string& line : Modem().Log()) {
        if (line.find(" VyxSetCallOriginateCmd(") != std::string::npos)
            order.push_back(line.find("\"555\"") != std::string::npos ? "dial 555" : line);
        else if (line.find(" VyxSetCallDisconnectCmd(") != std::string::npos)
            order.push_back("hang up");
    }
    EXPECT_EQ((std::vector<std::string>{"dial 555", "hang up", "dial 555", "hang up"}), order);
}

// The exit while the dial-up hang-up is still under way (a connection
// that takes its time to go): the hang-up worker logs until it ends, so
// the exit lets it end before it goes on.
TEST_F(PaneSession, TheExitWaitsForTheHangUpUnderWay)
{
    SetStandInValue("rasapi32", "HangUpHangs", 1);
    const CObArray& entries = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < entries.GetSize(); i++) {
        CDunItem2* pItem = static_cast<CDunItem2*>(entries[i]);
        pItem->m_bSavePassword = 0;
        pItem->m_strUserName.Empty();
    }
    g_pAppData->m_nOsCode = -1;
    const CString& entry = g_pAppData->m_prefs.m_pri.m_str1xEntryName;
    ASSERT_TRUE(Data().SelectConnection(entry)) << (LPCSTR)entry;
    Data().OnConnectionSelected();
    ClickConnect();
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return Data().GetState() == CDataPane::StateConnected; }, 15000));
    Mgr().DataCall_End("", TRUE);
    ASSERT_TRUE(DunIsHangingUp());
    g_pAppData->m_prefs.m_user.m_nExitWarning = 0;
    EXPECT_TRUE(m_dlg->DoExit(FALSE));
    EXPECT_FALSE(DunIsHangingUp());
    ResetStandIn("rasapi32");
}

TEST_F(PaneSession, TheDataPaneConnectsAndDisconnectsThroughDialUp)
{
    ASSERT_EQ(CPaneHost::ModeData, Host().GetMode());
    EXPECT_TRUE(Data().IsWindowVisible());
    EXPECT_FALSE(Voice().IsWindowVisible());
    const CString& entry = g_pAppData->m_prefs.m_pri.m_str1xEntryName;
    ASSERT_TRUE(Data().SelectConnection(entry)) << (LPCSTR)entry;
    Data().OnConnectionSelected();
    CWnd* pConnect = Data().GetDlgItem(IDC_DATA_CONNECT);
    EXPECT_EQ(Text(IDS_CONNECT), WindowText(pConnect));
    ASSERT_TRUE(pConnect->IsWindowEnabled());

    // The entry's password goes with the entry: nobody is asked.
    const CObArray& entries = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < entries.GetSize(); i++) {
        CDunItem2* pItem = static_cast<CDunItem2*>(entries[i]);
        pItem->m_bSavePassword = 0;
        pItem->m_strUserName.Empty();
    }
    g_pAppData->m_nOsCode = -1;
    ClickConnect();
    EXPECT_EQ(CDataPane::StateConnecting, Data().GetState());
    EXPECT_EQ(Text(IDS_CANCEL), WindowText(pConnect));
    EXPECT_FALSE(Data().ConnectionList()->IsWindowEnabled());
    Photograph("data-pane-dialling");

    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return Data().GetState() == CDataPane::StateConnected; }, 15000));
    EXPECT_EQ(Text(IDS_DISCONNECT), WindowText(pConnect));
    EXPECT_EQ(CObjConnMgr::KindRasPacket, Mgr().m_nCallKind);
    EXPECT_STREQ(entry, Mgr().GetRasPacketObj()->m_strEntry);
    // The address shows as the tip of Connect, hovered over the button.
    ASSERT_FALSE(Data().GetAddressTip().IsEmpty());
    EXPECT_EQ(std::string(Data().GetAddressTip()), uitest::ToolTipText(pConnect->GetSafeHwnd(), IDC_DATA_CONNECT));
    Photograph("data-pane-connected");
    // With the call up the Connection Manager offers to end it.
    s_cmConnectText.clear();
    SetTimer(NULL, 0, 50, ReadConnectionManager);
    m_dlg->SendMessage(WM_COMMAND, ID_TOOLS_CONNECTION_MANAGER);
    EXPECT_EQ(Text(IDS_DISCONNECT), s_cmConnectText);
    EXPECT_TRUE(s_bCmConnectEnabled);

    // The hang-up the user asked for sometimes races the modem's report of
    // the call's end and is shown as a lost link; the user closes that box.
    CloseBoxesDuring([&] {
        ClickConnect();
        EXPECT_TRUE(mainwndtest::PumpUntil(
            [&] { return Mgr().m_bRasBusy == 0 && Data().GetState() == CDataPane::StateIdle; }, 15000));
        // The manager lets Connect back after its ticks.
        EXPECT_TRUE(mainwndtest::PumpUntil([&] { return pConnect->IsWindowEnabled() != FALSE; }, 10000));
    });
    EXPECT_EQ(Text(IDS_CONNECT), WindowText(pConnect));
    EXPECT_TRUE(Data().GetAddressTip().IsEmpty());
    Photograph("data-pane-disconnected");
}

TEST_F(PaneSession, ConnectWithoutAConnectionAsksForOne)
{
    Data().ConnectionList()->SetCurSel(-1);
    Data().OnConnectionSelected();
    CString strTitle = CUtility::GetAppTitle();
    std::string seen = AnswerBox(strTitle, [&] { ClickConnect(); }, "data-pane-select-connection");
    EXPECT_NE(std::string::npos, seen.find(Text(IDS_SELECT_CONNECTION)));
    EXPECT_EQ(CObjConnMgr::StateIdle, Mgr().GetConnState());
}

TEST_F(PaneSession, AVoiceCallFromTheKeypadReachesTheModem)
{
    // The user clicks the Voice tab.
    ASSERT_TRUE(Host().AreTabsActive());
    CRect rcVoiceTab = ControlClientRect(m_dlg.get(), IDC_PH_VOICE_TAB);
    CRect rcHost = ControlClientRect(m_dlg.get(), IDC_PH_TABS);
    CPoint at = rcVoiceTab.CenterPoint() - rcHost.TopLeft();
    Host().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Host().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(CPaneHost::ModeVoice, Host().GetMode()) << "the simulated carrier has voice";
    EXPECT_TRUE(Voice().IsWindowVisible());
    EXPECT_TRUE(Host().CallKeys().IsWindowVisible());
    EXPECT_FALSE(Data().IsWindowVisible());

    Dial("5550100");
    EXPECT_STREQ("5550100", Mgr().m_strKeypad);
    EXPECT_EQ(7u, ModemCalls("VyxSetKeyPressed").size());
    Photograph("voice-pane-dialling");

    Click(CVoiceKeys::kTalk);
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return !ModemCalls("VyxSetCallOriginateCmd").empty(); }, 10000));
    EXPECT_EQ(0u, ModemCalls("VyxSetCallOriginateCmd")[0].find("VyxSetCallOriginateCmd(0, \"5550100\""));
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return Mgr().m_nCallKind == CObjConnMgr::KindVoice; }, 10000));
    Photograph("voice-pane-call");

    // Keys in the call are tones.
    Click(CVoiceKeys::kKey2 + 7);
    EXPECT_FALSE(ModemCalls("VyxSetDTMFKey").empty() && ModemCalls("VyxSetKeyDtmfStart").empty());
    EndCall();
}

TEST_F(PaneSession, KeyGuardDialsOnlyEmergencyNumbers)
{
    Host().SetMode(CPaneHost::ModeVoice);
    Dial("5550100");
    m_dlg->SendMessage(WM_COMMAND, ID_TOOLS_KEYGUARD, 0);
    ASSERT_TRUE(Host().IsKeyGuardOn());
    Photograph("voice-pane-keyguard");

    const int nRinger = g_pAppData->m_prefs.m_user.m_nIncomingCall;
    for (UINT nKey : {CVoiceKeys::kTalk, CVoiceKeys::kClear, CVoiceKeys::kVolumeUp, CVoiceKeys::kMute})
        Click(nKey);
    mainwndtest::Pump();
    EXPECT_TRUE(ModemCalls("VyxSetCallOriginateCmd").empty());
    EXPECT_TRUE(ModemCalls("VyxGetToneLevel").empty());
    EXPECT_STREQ("5550100", Mgr().m_strKeypad) << "Clear does nothing";
    EXPECT_EQ(nRinger, g_pAppData->m_prefs.m_user.m_nIncomingCall) << "the ringer stays";

    Dial("911");
    Click(CVoiceKeys::kTalk);
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return !ModemCalls("VyxSetCallOriginateCmd").empty(); }, 10000));
    EXPECT_EQ(0u, ModemCalls("VyxSetCallOriginateCmd")[0].find("VyxSetCallOriginateCmd(0, \"911\""));
    // The emergency call ends from the network's side.
    CloseBoxesDuring([&] {
        ASSERT_TRUE(Modem().Event({"end", "voice", "7"}));
        EXPECT_TRUE(mainwndtest::PumpUntil([&] { return !Mgr().IsVoiceActive(); }, 10000));
    });

    // Switched off, the dial string held when it was switched on is back.
    m_dlg->SendMessage(WM_COMMAND, ID_TOOLS_KEYGUARD, 0);
    EXPECT_FALSE(Host().IsKeyGuardOn());
    EXPECT_STREQ("5550100", Mgr().m_strKeypad);
}

TEST_F(PaneSession, TheKeyboardPressesTheKeypadsKeys)
{
    Host().SetMode(CPaneHost::ModeVoice);
    struct {
        char key;
        bool taken;
        const char* dial;
    } rows[] = {
        {'1', true, "1"},  {'a', true, "12"},   {'C', true, "122"},  {'q', true, "1227"},  {'S', true, "12277"},
        {'z', true, "122779"}, {'`', true, "1227790"}, {'*', true, "1227790*"}, {'#', true, "1227790*#"},
        {'+', false, "1227790*#"}, {'\b', true, "1227790*"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.taken, Voice().PressKey(row.key, WM_KEYDOWN));
        mainwndtest::Pump();
        EXPECT_EQ(row.taken, Voice().PressKey(row.key, WM_KEYUP));
        mainwndtest::Pump();
        mainwndtest::Pump();
        EXPECT_STREQ(row.dial, Mgr().m_strKeypad);
    }
    // Escape is End, Enter is Talk: one whole click each.
    EXPECT_TRUE(Voice().PressKey('\r', WM_KEYDOWN));
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return !ModemCalls("VyxSetCallOriginateCmd").empty(); }, 10000));
    EndCall(true);
}
