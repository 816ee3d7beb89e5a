// The status display, the indicator strip, the signal panel, the tray icon
// and the compact window on a real main window, driven through the entry
// points that the notification pump and the connection manager call, with
// the manager's state set by hand. Every state a user sees is photographed.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "MainWndTestEnv.h"
#include "ProgramParts.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "mainwnd/DlgCompact.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/IndicatorBar.h"
#include "mainwnd/SignalPanel.h"
#include "mainwnd/SkinPiece.h"
#include "mainwnd/SkinTipButton.h"
#include "mainwnd/StatusDisplay.h"
#include "messaging/LogList.h"
#include "messaging/SMSBox.h"
#include "messaging/SMSMessage.h"
#include "resource.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnRasPacket.h"

using mainwndtest::Pump;
using mainwndtest::PumpUntil;
using mainwndtest::Texts;

namespace {

// Runs one real main window for the whole suite and watches what its display, strip, panel, tray
// icon and compact window show. A test sets fields of the connection manager behind s_mgr, calls
// an entry point or Tick(), and then reads texts, icon looks or a picture. SetUp puts the call
// state and the messages back before each test; indicators, preferences and the view mode are not
// reset there and carry over unless the test undoes its changes. The final test stands outside the
// fixture and makes its own compact window.
class StatusWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bVoice = 1;
        pri.m_bCallLog = 1;
        pri.m_bCompressionClient = 1;
        pri.m_bDormancy = 1;
        pri.m_b1xData = 1;
        pri.m_nCarrierId = 1;
        s_dlg = new CDlgKetrel;
        ASSERT_TRUE(s_dlg->Create(CDlgKetrel::IDD, NULL));
        s_dlg->ShowWindow(SW_SHOW);
        // Posted, so the start-up runs from the message loop; pumping goes on until it is done or
        // 15 s have passed.
        s_dlg->PostMessage(UM_OPENMODEM, 0, 0);
        PumpUntil([] { return s_dlg->m_bStartupDone; }, 15000);
        // The timer would tick the windows on its own; the tests tick them.
        g_pAppData->StopWindowTimer(&g_pAppData->m_nMainTimerId, s_dlg);
        // Borrowed from the window, which is why the tear-down deletes the window object and not
        // the manager.
        s_mgr = s_dlg->m_pConnMgr;
        s_mgr->Init();
    }

    static void TearDownTestSuite()
    {
        // The shell knows the icon by its window and number, so it has to go while the window
        // still exists. The application data goes last, after the window that uses it.
        s_dlg->m_trayIcons.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString());
        s_dlg->DestroyWindow();
        delete s_dlg;
        s_dlg = NULL;
        delete g_pAppData;
        g_pAppData = NULL;
    }

    void SetUp() override
    {
        s_mgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        s_mgr->m_bInService = 1;
        s_mgr->m_bActivated = 1;
        s_mgr->m_bNamValid = 1;
        s_mgr->m_nRssi = -70;
        s_mgr->m_nRoaming = 0;
        s_mgr->m_dwCallState = 0;
        s_mgr->GetIncomingObj()->m_bRinging = 0;
        // A forced clear, because a plain one would leave a voice mail alert of the previous test
        // standing.
        s_dlg->ClearTimedMessage(TRUE);
        // Delivers what the resets have posted, so that it is not mistaken for the test's own
        // doing.
        Pump();
    }

    // A tick of the main timer to the three windows, then the paints.
    static void Tick()
    {
        // A tick does not paint by itself: the display posts a state change if one is due, Pump()
        // delivers it, and UpdateWindow() then paints at once instead of waiting for the queue to
        // run empty.
        s_dlg->m_pStatusDisplay->SendMessage(UM_TICK, 1, 0);
        s_dlg->m_pIndicatorBar->SendMessage(UM_TICK, 0, 0);
        s_dlg->m_pSignalPanel->SendMessage(UM_TICK, 0, 0);
        Pump();
        s_dlg->m_pStatusDisplay->UpdateWindow();
        s_dlg->m_pSignalPanel->UpdateWindow();
    }

    static std::vector<std::string> Shown()
    {
        // The repaint is asked for first because a tick alone leaves an idle display as it is, and
        // LastScreen() could then still hold the earlier state.
        s_dlg->RepaintStatus();
        Tick();
        return Texts(s_dlg->m_pStatusDisplay->LastScreen());
    }

    static bool Photograph(const char* name)
    {
        return uitest::IsPictureNotBlank(uitest::Screenshot(name, s_dlg->GetSafeHwnd()));
    }

    static CDlgKetrel* s_dlg;
    static CObjConnMgr* s_mgr;
};

CDlgKetrel* StatusWindows::s_dlg = NULL;
CObjConnMgr* StatusWindows::s_mgr = NULL;

// The tick asks for a repaint only when something calls for it: a call up
// (its timer runs) or a message whose time is over; an idle display is
// left alone.
TEST_F(StatusWindows, TheTickRepaintsOnlyWhatChanges)
{
    CStatusDisplay* pDisplay = s_dlg->m_pStatusDisplay;
    const struct {
        const char* what;
        std::function<void()> prepare;
        bool repaint;
    } rows[] = {
        {"idle", [] {}, false},
        {"a call up", [] { s_mgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, NULL); }, true},
        {"a message whose time is over",
         [=] {
             // Ten minutes, far longer than the test, so the message is over because of the expiry
             // and not because of its time.
             pDisplay->ShowTimedMessage("Expirable", CStatusMessageBoard::ModeExpirable,
                                        CStatusMessageBoard::KindNormal, NULL, 600000, 0, 0);
             pDisplay->ExpireTimedMessage();
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.prepare();
        // What the change itself asked for is painted first.
        Pump();
        pDisplay->UpdateWindow();
        pDisplay->SendMessage(UM_TICK, 0, 0);
        MSG msg;
        // The tick's request is a posted UM_STATECHANGED, looked for in the display's queue;
        // PM_REMOVE keeps it from being delivered later and counted against another row.
        EXPECT_EQ(row.repaint,
                  PeekMessageA(&msg, pDisplay->GetSafeHwnd(), UM_STATECHANGED, UM_STATECHANGED, PM_REMOVE) != FALSE);
        s_mgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        s_dlg->ClearTimedMessage(TRUE);
        Pump();
    }
}

// A tick of the main timer with nothing happening hands its windows and
// the manager their share directly and asks for no repaint: it leaves no
// message behind in the queue, where each would cost a round of the
// message loop every half second.
TEST_F(StatusWindows, AnIdleTickOfTheMainTimerLeavesNothingQueued)
{
    s_dlg->SendMessage(WM_TIMER, g_pAppData->m_nMainTimerId, 0);
    MSG msg;
    std::vector<std::string> queued;
    // No window is named, so messages for every window of this thread are found. The range from
    // WM_USER to 0x7FFF holds private messages; paints and timers lie below it and do not count.
    while (PeekMessageA(&msg, NULL, WM_USER, 0x7FFF, PM_REMOVE)) {
        char name[64] = "";
        GetClassNameA(msg.hwnd, name, sizeof name);
        // Kept as text so that a failure names the message, as an offset from WM_USER, and the
        // class of the window it was meant for.
        queued.push_back(std::to_string(msg.message - WM_USER) + " to " + name);
    }
    EXPECT_EQ(std::vector<std::string>{}, queued);
}

TEST_F(StatusWindows, DisplayShowsTheManagersStateInItsLayout)
{
    CWnd* pDisplay = s_dlg->m_pStatusDisplay;
    // The two placeholder controls give the rectangles the display has to fill: the normal one in
    // layout 1, the large one in layout 2.
    const CRect rcNormal = ControlClientRect(s_dlg, IDC_PH_STATUS);
    const CRect rcLarge = ControlClientRect(s_dlg, IDC_PH_STATUS_LARGE);
    const struct {
        const char* photo;
        int state;
        BYTE inService;
        const char* first;
        int layout;
    } cases[] = {
        {"status-searching", CObjConnMgr::StateNoSession, 1, "Searching for", 2},
        {"status-initializing", CObjConnMgr::StateSessionOpened, 1, "Initializing", 1},
        {"status-ready", CObjConnMgr::StateIdle, 1, "Ready to Connect", 1},
        {"status-not-in-service", CObjConnMgr::StateIdle, 0, "Not in service", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        s_mgr->SetConnState(c.state, CObjConnMgr::KindNone, NULL);
        s_mgr->m_bInService = c.inService;
        std::vector<std::string> texts = Shown();
        ASSERT_FALSE(texts.empty());
        // Position 0 means that the text begins with these words; what follows, such as the
        // product name or the spinner, is left open.
        EXPECT_EQ(0u, texts[0].find(c.first));
        EXPECT_EQ(c.layout, s_dlg->m_pStatusDisplay->GetLayout());
        CRect rcNow;
        pDisplay->GetWindowRect(&rcNow);
        s_dlg->ScreenToClient(&rcNow);
        EXPECT_EQ(c.layout == 2 ? rcLarge : rcNormal, rcNow);
        // The panel and the strip are visible in layout 1 and hidden in layout 2. The searching
        // row comes first, so the rows after it also prove that both come back.
        EXPECT_EQ(c.layout == 1, s_dlg->m_pSignalPanel->IsWindowVisible() != 0);
        EXPECT_EQ(c.layout == 1, s_dlg->m_pIndicatorBar->IsWindowVisible() != 0);
        EXPECT_TRUE(Photograph(c.photo));
    }
}

TEST_F(StatusWindows, TimedMessagesThroughTheMainWindow)
{
    // Mode 0 is a timed message, which the plain clear below ends long before its 60 s are over.
    s_dlg->ShowTimedMessage("Connection established.", 0, 60000);
    EXPECT_EQ(std::vector<std::string>{"Connection established."}, Shown());
    EXPECT_TRUE(Photograph("status-timed-message"));
    s_dlg->ClearTimedMessage(FALSE);
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Shown());

    // A click clears a timed message but not one that only time or an
    // expiry ends.
    s_dlg->ShowTimedMessage("Provisioning...", 1, 60000);
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(std::vector<std::string>{"Provisioning..."}, Shown());
    // This marks the message as expired; the tick inside Shown() is what ends it.
    s_dlg->m_pStatusDisplay->ExpireTimedMessage();
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Shown());

    // A message shown for no time at all ends at the next tick.
    s_dlg->ShowTimedMessage("Brief", 0, 0);
    // Zero milliseconds are already over at the first tick, and Shown() ticks before it reads the
    // screen.
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Shown());
}

TEST_F(StatusWindows, VoiceMailAlertStaysUntilAForcedClear)
{
    s_dlg->m_pStatusDisplay->ShowAlert(2, "from mailbox", 1);
    std::vector<std::string> texts = Shown();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("You have new Voice Mail!", texts[0]);
    EXPECT_TRUE(Photograph("status-voice-mail"));
    // A plain clear leaves the alert standing, whereas the click further down acts as a forced one
    // and ends it.
    s_dlg->ClearTimedMessage(FALSE);
    EXPECT_EQ("You have new Voice Mail!", Shown().at(0));
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Shown());
}

TEST_F(StatusWindows, CallsOnTheDisplayAndThePanel)
{
    CObjConnIncoming* pIncoming = s_mgr->GetIncomingObj();
    pIncoming->m_bRinging = 1;
    pIncoming->m_info.nCallType = 2;
    pIncoming->m_info.strNumber = "2125550199";
    pIncoming->m_info.strName = "Ann Lee";
    EXPECT_EQ((std::vector<std::string>{"Voice Call From", "Ann Lee", "2125550199"}), Shown());
    EXPECT_TRUE(Photograph("status-ringing"));
    pIncoming->m_bRinging = 0;

    CObjConnRasPacket* pRas = s_mgr->GetRasPacketObj();
    s_mgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, pRas);
    pRas->m_nState = 4;
    // 3723 s are 3600 + 120 + 3, shown as 01:02:03.
    pRas->m_dwConnectTick = GetTickCount() - 3723000;
    pRas->m_dwCount1 = 123456;
    pRas->m_dwCount2 = 7890;
    // The panel's icons follow this value: 0x11 gives the data icon, and 0x4022 below gives the
    // dormant one with the voice icon beside it.
    s_mgr->m_dwCallState = 0x11;
    std::vector<std::string> texts = Shown();
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ("01:02:03", texts[1]);
    EXPECT_EQ(CSignalPanel::ConnData, s_dlg->m_pSignalPanel->m_connIcon.GetState());
    EXPECT_TRUE(s_dlg->m_pSignalPanel->m_connIcon.IsWindowVisible());
    EXPECT_TRUE(Photograph("status-data-call"));

    // A voice call during a dormant data call: the dormant icon and the
    // voice icon beside it.
    s_mgr->m_dwCallState = 0x4000 | 0x22;
    Tick();
    EXPECT_EQ(CSignalPanel::ConnDormant, s_dlg->m_pSignalPanel->m_connIcon.GetState());
    EXPECT_EQ(CSignalPanel::ConnVoice, s_dlg->m_pSignalPanel->m_voiceIcon.GetState());
    EXPECT_TRUE(s_dlg->m_pSignalPanel->m_voiceIcon.IsWindowVisible());
    EXPECT_TRUE(Photograph("signal-dormant-and-voice"));

    // The test does not reset m_dwCallState itself; going back to idle has to be enough to hide
    // both icons.
    s_mgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    Tick();
    EXPECT_FALSE(s_dlg->m_pSignalPanel->m_connIcon.IsWindowVisible());
    EXPECT_FALSE(s_dlg->m_pSignalPanel->m_voiceIcon.IsWindowVisible());
}

TEST_F(StatusWindows, SignalPanelFollowsSignalServiceRoamingAnd1x)
{
    CSignalPanel* pPanel = s_dlg->m_pSignalPanel;
    // The step from one bar to two lies between -91 and -90. The last row has the strength of five
    // bars but no service, and shows none.
    const struct {
        int rssi;
        BYTE inService;
        int bars;
    } signal[] = {{-91, 1, 1}, {-90, 1, 2}, {-75, 1, 5}, {-75, 0, 0}};
    for (const auto& c : signal) {
        SCOPED_TRACE(c.rssi);
        s_mgr->m_nRssi = c.rssi;
        s_mgr->m_bInService = c.inService;
        s_dlg->UpdateRssi();
        EXPECT_EQ(c.bars, pPanel->m_rssiIcon.GetState());
    }
    EXPECT_TRUE(Photograph("signal-no-service"));

    s_mgr->m_nRssi = -60;
    s_mgr->m_bInService = 1;
    s_dlg->UpdateRssi();
    // 6 lights the 1x icon, and 5, set further down, turns it off.
    s_mgr->m_nPrev = 6;
    s_dlg->Update1xIndicator();
    EXPECT_EQ(1, pPanel->m_1xIcon.GetState());
    // Roaming 1 gives a still icon and 2 an animated one; going to 0 has to stop the animation as
    // well as change the icon and its text.
    s_mgr->m_nRoaming = 1;
    s_dlg->UpdateRoaming();
    EXPECT_EQ(1, pPanel->m_roamIcon.GetState());
    EXPECT_FALSE(pPanel->m_roamIcon.IsAnimating());
    EXPECT_STREQ("Roaming", pPanel->m_roamText);
    EXPECT_TRUE(Photograph("signal-roaming-1x"));

    s_mgr->m_nRoaming = 2;
    s_dlg->UpdateRoaming();
    EXPECT_TRUE(pPanel->m_roamIcon.IsAnimating());
    s_mgr->m_nRoaming = 0;
    s_dlg->UpdateRoaming();
    EXPECT_FALSE(pPanel->m_roamIcon.IsAnimating());
    EXPECT_EQ(0, pPanel->m_roamIcon.GetState());
    EXPECT_STREQ("Not Roaming", pPanel->m_roamText);
    s_mgr->m_nPrev = 5;
    s_dlg->Update1xIndicator();
    EXPECT_EQ(0, pPanel->m_1xIcon.GetState());

    // A click on the roaming icon puts its text on the display.
    pPanel->m_roamIcon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // The click shows the text that the last UpdateRoaming() left, here the one for roaming 0.
    EXPECT_EQ(std::vector<std::string>{"Not Roaming"}, Shown());
}

TEST_F(StatusWindows, PanelHandsEnterEscapeAndCharactersToTheMainWindow)
{
    CWnd* pPanel = s_dlg->m_pSignalPanel;
    const struct {
        UINT message;
        WPARAM key;
        BOOL handed;
    } cases[] = {{WM_KEYDOWN, VK_RETURN, TRUE}, {WM_KEYUP, VK_ESCAPE, TRUE}, {WM_CHAR, '5', TRUE},
                 {WM_KEYDOWN, VK_CANCEL, TRUE}, {WM_KEYDOWN, VK_TAB, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Empties the queue, so that a message found below was posted by this row.
        Pump();
        // Built by hand and given to PreTranslateMessage directly, so the result does not depend
        // on which window has the focus.
        MSG msg = {pPanel->GetSafeHwnd(), c.message, c.key, 0, 0, {0, 0}};
        BOOL bTaken = pPanel->PreTranslateMessage(&msg);
        // For Tab the return value is left open; what counts is that nothing was posted to the
        // main window.
        if (c.handed) {
            EXPECT_TRUE(bTaken);
        }
        MSG posted;
        // Taken out of the queue at once, so the main window does not act on Enter or Escape
        // afterwards.
        BOOL bPosted = PeekMessageA(&posted, s_dlg->GetSafeHwnd(), c.message, c.message, PM_REMOVE);
        EXPECT_EQ(c.handed, bPosted);
    }
    EXPECT_TRUE(pPanel->IsWindowVisible());
}

TEST_F(StatusWindows, IndicatorStripShowsFactsAndBlinksTheUrgent)
{
    CIndicatorBar* pStrip = s_dlg->m_pIndicatorBar;
    pStrip->ShowIndicators(true);
    CSkinTipButton* pHeadset = pStrip->GetIcon(CIndicatorFlags::IconHeadset);
    EXPECT_EQ(CIndicatorFlags::LookOff, pHeadset->GetImage());
    EXPECT_STREQ("Headset not detected", pHeadset->GetTooltipText());
    EXPECT_FALSE(pStrip->GetIcon(CIndicatorFlags::IconVoiceMail)->IsWindowVisible());
    EXPECT_TRUE(pStrip->GetIcon(CIndicatorFlags::IconMissedCalls)->IsWindowVisible());

    s_dlg->SetIndicator(CIndicatorFlags::Headset | CIndicatorFlags::Privacy | CIndicatorFlags::AutoAnswer, TRUE);
    EXPECT_EQ(CIndicatorFlags::LookOn, pHeadset->GetImage());
    EXPECT_STREQ("Headset detected", pHeadset->GetTooltipText());
    EXPECT_STREQ("Privacy on", pStrip->GetIcon(CIndicatorFlags::IconPrivacy)->GetTooltipText());
    EXPECT_STREQ("Auto-Answer on", pStrip->GetIcon(CIndicatorFlags::IconAutoAnswer)->GetTooltipText());

    s_mgr->m_bV42bis = 1;
    s_mgr->m_bCompressionOn = 1;
    s_dlg->UpdateCompression();
    EXPECT_STREQ("Compression (Macara/v.42bis)", pStrip->GetIcon(CIndicatorFlags::IconCompression)->GetTooltipText());

    // The second entry is the number of minutes left, and the third says that the warning has
    // ended.
    const DWORD warning[3] = {0, 5, 0};
    pStrip->UpdatePowerOffWarning(warning);
    CSkinTipButton* pPower = pStrip->GetIcon(CIndicatorFlags::IconPowerOff);
    EXPECT_STREQ("Modem will power off in 5 minutes", pPower->GetTooltipText());
    // An urgent indicator blinks: a tick changes its image, so the looks before and after one must
    // differ.
    int nBefore = pPower->GetImage();
    Tick();
    EXPECT_NE(nBefore, pPower->GetImage());
    EXPECT_TRUE(Photograph("indicators-on"));

    const DWORD ended[3] = {0, 0, 1};
    pStrip->UpdatePowerOffWarning(ended);
    EXPECT_EQ(CIndicatorFlags::LookOff, pPower->GetImage());
    EXPECT_STREQ("", pPower->GetTooltipText());

    // A position block of 140 bytes, which gives the neutral tooltip while it is zeroed. Setting
    // byte 40 and the DWORD at byte 108, index 27, lights the icon and makes the tooltip name 7
    // satellites.
    DWORD position[35] = {};
    pStrip->UpdateGps(position);
    EXPECT_STREQ("GPS Data", pStrip->GetIcon(CIndicatorFlags::IconGps)->GetTooltipText());
    reinterpret_cast<BYTE*>(position)[40] = 1;
    position[108 / 4] = 7;
    pStrip->UpdateGps(position);
    EXPECT_EQ(CIndicatorFlags::LookOn, pStrip->GetIcon(CIndicatorFlags::IconGps)->GetImage());
    EXPECT_STREQ("7 satellite(s)", pStrip->GetIcon(CIndicatorFlags::IconGps)->GetTooltipText());

    // The strip is shared by the suite, so the low sixteen flags are turned off and the
    // compression is put back for later tests.
    s_dlg->SetIndicator(0xFFFF, FALSE);
    s_mgr->m_bV42bis = 0;
    s_mgr->m_bCompressionOn = 0;
    s_dlg->UpdateCompression();
    EXPECT_STREQ("No Compression", pStrip->GetIcon(CIndicatorFlags::IconCompression)->GetTooltipText());
}

TEST_F(StatusWindows, SmsAndVoiceMailIndicatorsCountWhatIsWaiting)
{
    CIndicatorBar* pStrip = s_dlg->m_pIndicatorBar;
    pStrip->ShowIndicators(true);
    CSMSBox* pInbox = g_pAppData->m_pInbox;
    ASSERT_NE(nullptr, pInbox);
    // Two unread messages, of which the one with priority 2 counts as urgent. The tooltip's total
    // of 2 holds as long as no other unread message is in the inbox.
    const struct {
        DWORD id;
        DWORD priority;
    } messages[] = {{9001, 0}, {9002, 2}};
    for (const auto& m : messages) {
        CSMSMessage message;
        message.m_strFrom = "2125550199";
        message.m_nMsgId = m.id;
        message.m_nPriority = m.priority;
        message.m_nStatus = CSMSMessage::kUnread;
        pInbox->AddOrUpdate(message, CSMSMessage::kUnread);
    }
    pStrip->UpdateSms();
    CSkinTipButton* pSms = pStrip->GetIcon(CIndicatorFlags::IconSms);
    EXPECT_STREQ("2 unread SMS (1 urgent)", pSms->GetTooltipText());
    EXPECT_TRUE(pStrip->IsSet(CIndicatorFlags::SmsUrgent));
    int nLook = pSms->GetImage();
    Tick();
    EXPECT_NE(nLook, pSms->GetImage());
    EXPECT_TRUE(Photograph("indicators-sms-urgent"));
    // Changes the stored messages directly; the strip learns of it at the UpdateSms() below. The
    // messages stay in the inbox, but as read ones they no longer count.
    for (int i = 0; i < pInbox->GetCount(); i++)
        pInbox->GetAt(i)->m_nStatus = CSMSMessage::kRead;
    pStrip->UpdateSms();
    EXPECT_STREQ("0 unread SMS", pSms->GetTooltipText());
    EXPECT_EQ(CIndicatorFlags::LookOff, pSms->GetImage());

    // A voice-mail total raises the alert once, with its sound; the same
    // total again raises nothing.
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    UserPrefs& user = g_pAppData->m_prefs.m_user;
    user.m_nSoundEnable = 1;
    user.m_nVoiceMailSound = 1;
    global.m_nVoiceMailWaiting = 3;
    global.m_nVoiceMailWaiting2 = 1;
    global.m_strRunTime1 = "mailbox";
    // Answers 1 when a new total raises the alert; the same total again and a total of zero answer
    // 0.
    EXPECT_EQ(1, pStrip->UpdateVoiceMail(0));
    EXPECT_STREQ("3 unchecked voice mail (1 urgent)",
                 pStrip->GetIcon(CIndicatorFlags::IconVoiceMail)->GetTooltipText());
    EXPECT_TRUE(s_dlg->m_pStatusDisplay->IsAlertShown());
    EXPECT_EQ(0, pStrip->UpdateVoiceMail(0));
    global.m_nVoiceMailWaiting = 0;
    global.m_nVoiceMailWaiting2 = 0;
    EXPECT_EQ(0, pStrip->UpdateVoiceMail(0));
    EXPECT_FALSE(pStrip->IsSet(CIndicatorFlags::VoiceMail | CIndicatorFlags::VoiceMailUrgent));
    s_dlg->ClearTimedMessage(TRUE);
}

TEST_F(StatusWindows, TrayIconShowsTheFirstFactAndComesBackAfterTheShellLosesIt)
{
    CTrayIcons& tray = s_dlg->m_trayIcons;
    ASSERT_TRUE(tray.IsLoaded());
    // Both facts hold and the missed call is the one shown. With that flag off the SMS follows,
    // and with both off the connection gets its turn.
    s_dlg->SetIndicator(CIndicatorFlags::MissedCalls | CIndicatorFlags::Sms, TRUE);
    g_pAppData->m_callLog->m_nNewMissedCalls = 2;
    tray.UpdateTray();
    EXPECT_EQ(CTrayIcons::EntryMissedCall, tray.LastChoice().nEntry);
    EXPECT_STREQ("2 new missed call(s)", tray.LastChoice().strText);
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("tray-missed-calls")));
    s_dlg->SetIndicator(CIndicatorFlags::MissedCalls, FALSE);
    tray.UpdateTray();
    EXPECT_EQ(CTrayIcons::EntrySms, tray.LastChoice().nEntry);
    s_dlg->SetIndicator(CIndicatorFlags::Sms, FALSE);

    s_mgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, s_mgr->GetRasPacketObj());
    tray.UpdateTray();
    EXPECT_EQ(CTrayIcons::EntryConnected, tray.LastChoice().nEntry);
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("tray-connected")));

    // The shell lost the icon: the next modify adds it again.
    EXPECT_TRUE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));
    // The shell refuses to modify an icon it does not have, so success means that TrayNotify added
    // it instead. The delete after it succeeds for the same reason, and the second delete fails
    // because nothing is left.
    EXPECT_TRUE(tray.TrayNotify(NIM_MODIFY, tray.GetIcon(CTrayIcons::EntryNotConnected), "Not Connected"));
    EXPECT_TRUE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));
    EXPECT_FALSE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));
}

// Each call to the shell is a message to another process: ticks that find
// nothing changed leave the shell alone, and a shell that starts anew
// ("TaskbarCreated") is handed the icon on the next tick.
TEST_F(StatusWindows, TrayIconGoesToTheShellOnlyWhenChangedOrWhenTheShellRestarted)
{
    CTrayIcons& tray = s_dlg->m_trayIcons;
    ASSERT_TRUE(tray.IsLoaded());
    s_mgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, s_mgr->GetRasPacketObj());
    // The choice may be the same as before this test, and an unchanged choice is not sent. After
    // this call the next update hands the icon over in any case.
    tray.ShellRestarted();
    tray.UpdateTray();
    ASSERT_EQ(CTrayIcons::EntryConnected, tray.LastChoice().nEntry);

    // Taken from the shell behind the program's back: a minute of ticks
    // with nothing changed does not hand it back.
    ASSERT_TRUE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));
    for (int i = 0; i < 120; i++)
        tray.UpdateTray();
    // Deleting serves as the probe: it fails because the 120 updates, a minute at two ticks a
    // second, have not added the icon again.
    EXPECT_FALSE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));

    // RegisterWindowMessage gives the same number for the same string in every program, so the
    // window receives the very message that the shell broadcasts when it starts.
    s_dlg->SendMessage(::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    tray.UpdateTray();
    EXPECT_EQ(CTrayIcons::EntryConnected, tray.LastChoice().nEntry);
    EXPECT_TRUE(tray.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString()));
    // Brings the icon back after the probe above removed it, for the tests that follow on the same
    // window.
    tray.ShellRestarted();
    tray.UpdateTray();
}

// The compact window's window is made when the user first switches to it,
// never once the exit has begun, and shows what holds at that moment: the
// context menu copied from the main menu at start, "Always on top" and the
// saved corner as they are now, the strip's icons.
TEST_F(StatusWindows, CompactWindowIsMadeAtItsFirstShowingWithTheStateOfThatMoment)
{
    CDlgCompact* pCompact = s_dlg->m_pCompact;
    ASSERT_NE(nullptr, pCompact);
    // Holds as long as no earlier test has switched to the compact view. The window, once made,
    // stays for the rest of the suite, so this test has to run before the next one.
    ASSERT_EQ(nullptr, pCompact->GetSafeHwnd());
    EXPECT_NE(nullptr, pCompact->GetContextMenu());

    // With the exit under way the switch is refused altogether: no window is made and the view
    // mode stays 1.
    g_pAppData->m_bShuttingDown = TRUE;
    s_dlg->SetViewMode(2);
    g_pAppData->m_bShuttingDown = FALSE;
    EXPECT_EQ(nullptr, pCompact->GetSafeHwnd());
    EXPECT_EQ(1, s_dlg->m_nViewMode);

    UserPrefs& user = g_pAppData->m_prefs.m_user;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // Whole copies, so that the preferences changed here, and those the windows write back
    // meanwhile, can be restored at the end.
    const UserPrefs userBefore = user;
    const GlobalPrefs globalBefore = global;
    user.m_nAlwaysOnTop = 1;
    s_dlg->ApplyTopMost();
    user.m_nRestorePrev = 1;
    user.m_nCompactView = 1;
    // A saved corner at the origin is moved one pixel to the right, hence the (1, 0) expected
    // below.
    global.m_nXCoordComp = global.m_nYCoordComp = 0;
    s_dlg->m_pIndicatorBar->ShowIndicators(true);
    // Set while the compact window does not exist yet; the strip keeps its state and brings it
    // along when it moves there.
    s_dlg->SetIndicator(CIndicatorFlags::Headset, TRUE);

    s_dlg->SetViewMode(2);
    Pump();
    ASSERT_NE(nullptr, pCompact->GetSafeHwnd());
    EXPECT_TRUE(pCompact->IsWindowVisible());
    EXPECT_TRUE(pCompact->GetExStyle() & WS_EX_TOPMOST);
    CRect rcCompact;
    pCompact->GetWindowRect(&rcCompact);
    EXPECT_EQ(CPoint(1, 0), rcCompact.TopLeft());
    CString strTitle, strMainTitle;
    pCompact->GetWindowText(strTitle);
    s_dlg->GetWindowText(strMainTitle);
    EXPECT_STREQ(strMainTitle, strTitle);
    EXPECT_EQ(pCompact->GetSafeHwnd(), ::GetParent(s_dlg->m_pIndicatorBar->GetSafeHwnd()));
    EXPECT_EQ(CIndicatorFlags::LookOn, s_dlg->m_pIndicatorBar->GetIcon(CIndicatorFlags::IconHeadset)->GetImage());
    pCompact->UpdateWindow();
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("compact-first-shown", pCompact->GetSafeHwnd())));

    s_dlg->SetViewMode(1);
    s_dlg->SetIndicator(CIndicatorFlags::Headset, FALSE);
    user = userBefore;
    global = globalBefore;
    // Has to follow the restored preferences, since it applies m_nAlwaysOnTop; the compact window
    // must lose the style too, although it is hidden by now.
    s_dlg->ApplyTopMost();
    Pump();
    EXPECT_FALSE(pCompact->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(pCompact->IsWindowVisible());
}

TEST_F(StatusWindows, CompactWindowTakesThePanelsAndTheTrayRestoresIt)
{
    CDlgCompact* pCompact = s_dlg->m_pCompact;
    ASSERT_NE(nullptr, pCompact);
    EXPECT_FALSE(pCompact->IsWindowVisible());
    s_dlg->m_pIndicatorBar->ShowIndicators(true);
    s_dlg->SetIndicator(CIndicatorFlags::Headset, TRUE);
    s_dlg->SetViewMode(2);
    Pump();
    EXPECT_TRUE(pCompact->IsWindowVisible());
    EXPECT_FALSE(s_dlg->IsWindowVisible());
    // The panel and the strip are not duplicated: the same two windows get a new parent, so their
    // state comes with them.
    EXPECT_EQ(pCompact->GetSafeHwnd(), ::GetParent(s_dlg->m_pSignalPanel->GetSafeHwnd()));
    EXPECT_EQ(pCompact->GetSafeHwnd(), ::GetParent(s_dlg->m_pIndicatorBar->GetSafeHwnd()));
    CRect rcPanel;
    s_dlg->m_pSignalPanel->GetWindowRect(&rcPanel);
    pCompact->ScreenToClient(&rcPanel);
    EXPECT_EQ(ControlClientRect(pCompact, IDC_PH_SIGNAL), rcPanel);
    CSkinTipButton* pHeadset = s_dlg->m_pIndicatorBar->GetIcon(CIndicatorFlags::IconHeadset);
    EXPECT_EQ(CIndicatorFlags::LookOn, pHeadset->GetImage());
    EXPECT_TRUE(pHeadset->IsWindowVisible());
    pCompact->UpdateWindow();
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("compact-window", pCompact->GetSafeHwnd())));

    // A right click on the tray icon must leave the minimised window alone and a left click
    // restore it, while the main window stays hidden.
    pCompact->ShowWindow(SW_MINIMIZE);
    s_dlg->SendMessage(UM_TRAYICON, CTrayIcons::kTrayIconId, WM_RBUTTONDOWN);
    EXPECT_TRUE(pCompact->IsIconic());
    s_dlg->SendMessage(UM_TRAYICON, CTrayIcons::kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_FALSE(pCompact->IsIconic());
    EXPECT_FALSE(s_dlg->IsWindowVisible());

    s_dlg->SetViewMode(1);
    Pump();
    EXPECT_FALSE(pCompact->IsWindowVisible());
    EXPECT_TRUE(s_dlg->IsWindowVisible());
    EXPECT_EQ(s_dlg->GetSafeHwnd(), ::GetParent(s_dlg->m_pSignalPanel->GetSafeHwnd()));
    s_dlg->m_pSignalPanel->GetWindowRect(&rcPanel);
    s_dlg->ScreenToClient(&rcPanel);
    EXPECT_EQ(ControlClientRect(s_dlg, IDC_PH_SIGNAL), rcPanel);
    s_dlg->SetIndicator(CIndicatorFlags::Headset, FALSE);
    EXPECT_TRUE(Photograph("mainwnd-back-from-compact"));
}

TEST_F(StatusWindows, CompactMenuFollowsTheMainMenu)
{
    CDlgCompact* pCompact = s_dlg->m_pCompact;
    CMenu* pMenu = pCompact->GetContextMenu();
    ASSERT_NE(nullptr, pMenu);
    CMenu* pMain = s_dlg->m_pMainMenu;
    // The compact menu is a copy, so changes to the main menu reach it through SyncContextMenu().
    // Both directions are tried, setting the marks and taking them back.
    pMain->EnableMenuItem(ID_TOOLS_CALL_LOG, MF_BYCOMMAND | MF_GRAYED);
    pMain->CheckMenuItem(ID_VIEW_DOCKING, MF_BYCOMMAND | MF_CHECKED);
    pCompact->SyncContextMenu();
    EXPECT_TRUE(pMenu->GetMenuState(ID_TOOLS_CALL_LOG, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(pMenu->GetMenuState(ID_VIEW_DOCKING, MF_BYCOMMAND) & MF_CHECKED);
    pMain->EnableMenuItem(ID_TOOLS_CALL_LOG, MF_BYCOMMAND | MF_ENABLED);
    pMain->CheckMenuItem(ID_VIEW_DOCKING, MF_BYCOMMAND | MF_UNCHECKED);
    pCompact->SyncContextMenu();
    EXPECT_FALSE(pMenu->GetMenuState(ID_TOOLS_CALL_LOG, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(pMenu->GetMenuState(ID_VIEW_DOCKING, MF_BYCOMMAND) & MF_CHECKED);
    CString strSms;
    pMenu->GetMenuString(ID_TOOLS_SMS, strSms, MF_BYCOMMAND);
    // The first "..." must start three characters before the end, so the text ends with it and has
    // none earlier.
    EXPECT_EQ(strSms.GetLength() - 3, strSms.Find("..."));
    EXPECT_EQ(10, pMenu->GetMenuItemCount());
    CString strLast;
    pMenu->GetMenuString(9, strLast, MF_BYPOSITION);
    EXPECT_STREQ("Close", strLast);
}

// A display that sees the voice pane shown, as the pane host will make it
// see it.
class VoicePaneDisplay : public CStatusDisplay {
public:
    using CStatusDisplay::CStatusDisplay;

protected:
    bool IsVoicePaneShown() const override { return true; }
};

TEST_F(StatusWindows, VoicePaneShowsTheDialStringAndTheVolumeBar)
{
    CStatusDisplay* pOwn = s_dlg->m_pStatusDisplay;
    // The test's own display takes the same rectangle, so the window's display is hidden to keep
    // it out of the pictures.
    pOwn->ShowWindow(SW_HIDE);
    VoicePaneDisplay display(s_dlg->m_pSkinBitmaps[0], ControlClientRect(s_dlg, IDC_PH_STATUS));
    // The control number is moved by 100 to differ from that of the hidden display, which still
    // exists.
    ASSERT_TRUE(display.CreateAt(s_dlg, IDC_STATUS_DISPLAY + 100));
    // Does for this display what Shown() does for the window's own, since Tick() does not reach
    // it.
    auto shown = [&display] {
        display.RequestRepaint();
        display.SendMessage(UM_TICK, 2, 0);
        Pump();
        display.UpdateWindow();
        return Texts(display.LastScreen());
    };

    s_mgr->m_strKeypad = "123456789012345678901234567890";
    EXPECT_EQ((std::vector<std::string>{"34567890123456", "78901234567890"}), shown());
    EXPECT_TRUE(Photograph("status-dial-string"));

    display.ShowTimedMessage("Headset Volume", CStatusMessageBoard::ModeTimed, CStatusMessageBoard::KindLevel, NULL,
                             60000, (6 << 16) | 4, 0);
    EXPECT_EQ(std::vector<std::string>{"Headset Volume"}, shown());
    EXPECT_TRUE(display.LastScreen().levelBar);
    EXPECT_TRUE(Photograph("status-headset-volume"));
    // The dark steps are the filled ones: four of six.
    CRect rcClient;
    display.GetClientRect(&rcClient);
    const int y = rcClient.bottom - 2;
    // Leaves 20 pixels at each side and divides the rest among six steps. A sample sits pitch / 2
    // - 2 into its step, the middle of what remains after a gap of 4, and near the bottom, where
    // even the lowest step is present.
    const int pitch = (rcClient.Width() - 40) / 6;
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        COLORREF colour = mainwndtest::PixelOf(&display, 20 + i * pitch + pitch / 2 - 2, y);
        EXPECT_EQ(i < 4 ? RGB(70, 89, 84) : RGB(146, 182, 173), colour);
    }

    // A level message without steps draws its headline and no bar.
    display.ShowTimedMessage("Headset Volume", CStatusMessageBoard::ModeTimed, CStatusMessageBoard::KindLevel, NULL,
                             60000, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"Headset Volume"}, shown());

    // The manager and the main window live on after this test, so the dial string is emptied and
    // the hidden display shown again.
    s_mgr->m_strKeypad.Empty();
    display.DestroyWindow();
    pOwn->ShowWindow(SW_SHOW);
}

TEST(CompactWindow, RestoresToTheSavedCornerAndNeverToTheOrigin)
{
    mainwndtest::AppDataScope appData;
    g_pAppData->m_prefs.m_user.m_nRestorePrev = 1;
    // In the first row the saved corner is the origin; the window goes to (1, 0) and the stored x
    // must read 1 afterwards as well. The second row, (120, 80), is used unchanged.
    const struct {
        int x, y;
        int placedX, placedY;
    } cases[] = {{0, 0, 1, 0}, {120, 80, 120, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        g_pAppData->m_prefs.m_global.m_nXCoordComp = c.x;
        g_pAppData->m_prefs.m_global.m_nYCoordComp = c.y;
        // Made anew for each row, because the saved corner is applied while the window is being
        // created.
        CDlgCompact compact;
        ASSERT_TRUE(compact.Create(CDlgCompact::IDD, CWnd::GetDesktopWindow()));
        CRect rect;
        compact.GetWindowRect(&rect);
        EXPECT_EQ(CPoint(c.placedX, c.placedY), rect.TopLeft());
        EXPECT_EQ(c.placedX, g_pAppData->m_prefs.m_global.m_nXCoordComp);
        EXPECT_FALSE(compact.IsWindowVisible());
    }
}

}  // namespace
