// What the user reads at a glance, on the real main window with a modem
// session opened once for the program: the status display, the signal
// panel, the indicator strip and the tray icon follow what the simulated
// modem reports, with no user input. Each state is photographed.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <memory>
#include <string>
#include <vector>

#include "MainWndTestEnv.h"
#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "ProgramParts.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/IndicatorBar.h"
#include "mainwnd/SignalPanel.h"
#include "mainwnd/SkinTipButton.h"
#include "mainwnd/StatusDisplay.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/DatERI.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnRasPacket.h"
#include "session/ProcNotif.h"

using mainwndtest::PumpUntil;
using mainwndtest::Texts;

namespace {

// Sends events to a simulated modem and waits, pumping messages, until the real window's parts
// show the result. One window and one modem serve the whole suite, so state carries over from test
// to test: SetUp brings back service, home network and no missed calls, and tests undo the other
// things they change. Set-up creates the globals, then the modem, then the registry values, and
// only then the window that connects through them. Most checks therefore wait for one visible sign
// of an event first and compare the remaining values directly afterwards.
const DWORD kOpenMs = 20000;
// Upper limit for one reported event to reach the window; opening the session gets the longer
// limit above.
const DWORD kEventMs = 8000;

std::string StartupKey()
{
    return std::string(CUtility::BuildRegistryPath(TRUE, kRegStartup));
}

// Compares whole lines, not parts of them, so a text with a varying number in it needs its own
// search.
bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& t : texts)
        if (t == text)
            return true;
    return false;
}

// The members are static because the session is opened once for the suite. A test that leaves a
// call, an unread message or a preference behind changes what the next one sees.
class LiveStatus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leftovers of an interrupted run go first, so that the window cannot start from an old
        // modem entry or port.
        RemoveModemEntry();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, StartupKey().c_str());
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        // The branding test looks for a line in the program's log, so logging is on for the suite.
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        g_pUtility = new CUtility;
        g_pProcNotif = new ProcNotif;
        s_modem = new CModemDevice;
        s_statePath = CModemDevice::NewStatePath("livestatus");
        std::string error;
        ASSERT_TRUE(s_modem->Start(s_statePath, &error)) << error;
        CModemControl& modem = s_modem->Control();
        // The port is read once the modem has started and is stored twice, in the modem's own
        // settings and in the registry below. Both must be in place before the window is created.
        ASSERT_TRUE(modem.Set("zj.startup.remotePort", std::to_string(s_modem->Port())));
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, StartupKey().c_str(), 0, NULL, 0,
                                                 KEY_ALL_ACCESS, NULL, &key, NULL));
        DWORD port = s_modem->Port();
        RegSetValueExA(key, kRegRemotePort, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&port), sizeof port);
        RegCloseKey(key);
        ASSERT_TRUE(InstallModemEntry("COM3"));

        s_dlg = new CDlgKetrel;
        // The dialog is modeless, so no message loop runs by itself: nothing arrives or is painted
        // unless a test pumps messages.
        ASSERT_TRUE(s_dlg->Create(CDlgKetrel::IDD, NULL));
        AfxGetApp()->m_pMainWnd = s_dlg;
        s_dlg->ShowWindow(SW_SHOW);
        // The manager may not exist yet while the window starts, hence the pointer test before its
        // state is read. On failure the start-up flags are printed, to tell which stage was not
        // reached.
        ASSERT_TRUE(PumpUntil(
            [] { return s_dlg->m_bApiOpen && s_dlg->m_pConnMgr &&
                        s_dlg->m_pConnMgr->GetConnState() == CObjConnMgr::StateIdle; },
            kOpenMs))
            << "open " << s_dlg->m_bApiOpen << " state " << (s_dlg->m_pConnMgr ? s_dlg->m_pConnMgr->GetConnState() : -1)
            << " started " << s_dlg->m_bStartupDone << " warned " << s_dlg->m_bNoModemWarned << " calls "
            << s_modem->Control().Log().size() << " updater " << s_dlg->m_bUpdaterStarted << " exiting "
            << g_pAppData->m_bExiting << " down " << g_pAppData->m_bShuttingDown << " timer " << g_pAppData->m_nMainTimerId;
        ASSERT_TRUE(PumpUntil([] { return s_dlg->m_bStartupDone; }, kOpenMs));
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bVoice = 1;
        pri.m_bCallLog = 1;
        // The machine has no dial-up modem: these tests look at a session
        // whose dial-up set-up is done.
        s_dlg->m_pConnMgr->m_nDunSetupState = 1;
        s_dlg->SetIdleText("");
        // Voice mail is announced with its sound.
        g_pAppData->m_prefs.m_user.m_nSoundEnable = 1;
        g_pAppData->m_prefs.m_user.m_nVoiceMailSound = 1;
        s_dlg->ShowIndicators(TRUE);
    }

    static void TearDownTestSuite()
    {
        // Set-up can stop at a failed assertion before the window or the modem exists, so both are
        // tested before they are taken down.
        if (s_dlg) {
            // The tray icon is removed while its window still exists, because the shell identifies
            // an icon by its window; otherwise a dead icon could linger in the tray.
            s_dlg->m_trayIcons.TrayNotify(NIM_DELETE, s_dlg->m_hIcon, CString());
            if (s_dlg->GetSafeHwnd())
                s_dlg->DestroyWindow();
            delete s_dlg;
            s_dlg = NULL;
        }
        AfxGetApp()->m_pMainWnd = NULL;
        // The global is emptied in the same step that takes the pointer, so code running during
        // the destruction finds NULL and not a dying object.
        if (ProcNotif* pPump = g_pProcNotif.exchange(NULL)) {
            if (pPump->GetSafeHwnd())
                pPump->DestroyWindow();
            delete pPump;
        }
        // The session is closed while the simulated modem is still running, and only then is the
        // modem stopped.
        VyxApiClose();
        if (s_modem) {
            if (s_modem->IsRunning())
                s_modem->Stop();
            delete s_modem;
            s_modem = NULL;
        }
        CModemDevice::RemoveFiles(s_statePath);
        RemoveModemEntry();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, StartupKey().c_str());
        // The global is cleared before the object is deleted, so it never points at freed memory.
        CUtility* pUtility = g_pUtility;
        g_pUtility = NULL;
        delete pUtility;
        delete g_pAppData;
        g_pAppData = NULL;
    }

    void SetUp() override
    {
        // A fatal failure in the suite's set-up does not keep the tests from being tried, so each
        // one stops here when there is no window or open session.
        ASSERT_NE(nullptr, s_dlg);
        ASSERT_TRUE(s_dlg->m_bApiOpen);
        Event({"service", "2"});
        Event({"roaming", "0"});
        // Both events must have reached the manager before a test begins, or a late one could
        // overwrite the first state the test sets.
        ASSERT_TRUE(PumpUntil([] { return Mgr()->m_bInService && Mgr()->m_nRoaming == 0; }, kEventMs));
        // Missed calls (an unanswered ring of an earlier test) would take
        // the tray first.
        s_dlg->SetIndicator(CIndicatorFlags::MissedCalls, FALSE);
        s_dlg->ClearTimedMessage(TRUE);
    }

    static CObjConnMgr* Mgr() { return s_dlg->m_pConnMgr; }
    static CSignalPanel* Panel() { return s_dlg->m_pSignalPanel; }
    static CIndicatorBar* Strip() { return s_dlg->m_pIndicatorBar; }

    // Puts "event" in front of the words and sends them as one command. The call returns once the
    // modem has replied, not once the window has reacted, so callers wait afterwards. A failed
    // assertion here leaves only this helper; the test itself goes on.
    static void Event(std::vector<std::string> words)
    {
        words.insert(words.begin(), "event");
        ASSERT_TRUE(s_modem->Control().Command(words)) << s_modem->Control().LastReply();
    }

    // What the display drew at its latest paint; the main timer paints.
    static std::vector<std::string> Shown() { return Texts(s_dlg->m_pStatusDisplay->LastScreen()); }

    // Pumps until a paint holds the text as a whole line. Texts that take turns are each found by
    // their own call.
    static bool ShowsText(const std::string& text)
    {
        return PumpUntil([&] { return Contains(Shown(), text); }, kEventMs);
    }

    // The tip the user gets by moving the mouse over the control.
    static std::string Tip(CWnd& control)
    {
        // The move is sent again whenever a waiting caller polls, so the tip is read as it stands
        // now and not as it was at the first try.
        control.SendMessage(WM_MOUSEMOVE, 0, 0);
        return uitest::ToolTipText(control.GetSafeHwnd());
    }

    static std::string TrayText() { return (LPCSTR)s_dlg->m_trayIcons.LastChoice().strText; }

    static bool Photograph(const char* name) { return uitest::Photograph(name, s_dlg->GetSafeHwnd()); }

    static CDlgKetrel* s_dlg;
    static CModemDevice* s_modem;
    static std::string s_statePath;
};

CDlgKetrel* LiveStatus::s_dlg = NULL;
CModemDevice* LiveStatus::s_modem = NULL;
std::string LiveStatus::s_statePath;

TEST_F(LiveStatus, SignalBarsAndServiceFollowTheModem)
{
    const struct {
        const char* photo;
        // Given without the sign: "91" is reported as -91 dBm and gives one bar.
        const char* rssi;
        const char* service;
        // The last case keeps the strong 75 but takes service away, so no service must win over
        // the signal strength: no bars, and its own tip and tray text.
        int bars;
        const char* tip;
        const char* screen;
        const char* tray;
    } cases[] = {
        {"live-rssi-91", "91", "2", 1, "RSSI: -91 dBm", "Ready to Connect", "Not Connected"},
        {"live-rssi-90", "90", "2", 2, "RSSI: -90 dBm", "Ready to Connect", "Not Connected"},
        {"live-rssi-75", "75", "2", 5, "RSSI: -75 dBm", "Ready to Connect", "Not Connected"},
        {"live-no-service", "75", "0", 0, "Not in service", "Not in service", "No service available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        Event({"rssi", c.rssi});
        Event({"service", c.service});
        // The tip is the sign that both events have arrived; the bars are compared only after it.
        EXPECT_TRUE(PumpUntil([&] { return Tip(Panel()->m_rssiIcon) == c.tip; }, kEventMs));
        EXPECT_EQ(c.bars, Panel()->m_rssiIcon.GetState());
        EXPECT_TRUE(ShowsText(c.screen));
        EXPECT_TRUE(PumpUntil([&] { return TrayText() == c.tray; }, kEventMs));
        EXPECT_TRUE(Photograph(c.photo));
    }
    // Taken after the loop, while the last case still holds the no-service icon in the tray.
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("live-tray-no-service")));
}

TEST_F(LiveStatus, RoamingIconFollowsTheIndicator)
{
    const struct {
        const char* photo;
        const char* roaming;
        int look;
        // Values 1 and 2 share the text and differ only in this: 2 makes the icon flash.
        bool flashing;
        const char* text;
    } cases[] = {
        {"live-roaming-1", "1", 1, false, "Roaming"},
        {"live-roaming-2", "2", 1, true, "Roaming"},
        {"live-roaming-0", "0", 0, false, "Not Roaming"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        Event({"roaming", c.roaming});
        // The manager is waited for first and the panel second, so a failure shows which of the
        // two did not follow.
        EXPECT_TRUE(PumpUntil([&] { return Mgr()->m_nRoaming == atoi(c.roaming); }, kEventMs));
        EXPECT_TRUE(PumpUntil([&] { return Panel()->m_roamText == c.text; }, kEventMs));
        EXPECT_EQ(c.flashing, Panel()->m_roamIcon.IsAnimating());
        // The picture of a flashing icon depends on the moment, so only a steady one is compared.
        if (!c.flashing) {
            EXPECT_EQ(c.look, Panel()->m_roamIcon.GetState());
        }
        EXPECT_EQ(c.text, Tip(Panel()->m_roamIcon));
        EXPECT_TRUE(Photograph(c.photo));
    }
}

TEST_F(LiveStatus, CarrierRoamingTextsShowOnThePanelAndUnderTheIdleScreen)
{
    CObjConnMgr* pMgr = Mgr();
    // The table stays owned here and the manager only borrows it, so the old pointer must be back
    // before this function ends.
    std::unique_ptr<CDatERI> pTable(new CDatERI);
    // The middle number goes with the flashing expected below: entry 64 with 2 flashes, entry 65
    // with 0 stays steady.
    std::vector<BYTE> image = mainwndtest::EriImage({{64, 2, "Partner Network"}, {65, 0, "Home Plus"}});
    ASSERT_EQ(CDatERI::ParseOk, pTable->Parse(image.data(), (WORD)image.size()));
    CDatERI* pBefore = pMgr->m_pEri;
    // The swap comes after the only fatal assertion in this body; the later checks do not leave
    // the function, so the restore at the end is reached.
    pMgr->m_pEri = pTable.get();

    const struct {
        const char* photo;
        const char* roaming;
        bool flashing;
        const char* text;
    } cases[] = {
        {"live-eri-partner", "64", true, "Partner Network"},
        {"live-eri-home-plus", "65", false, "Home Plus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        Event({"roaming", c.roaming});
        EXPECT_TRUE(PumpUntil([&] { return Panel()->m_roamText == c.text; }, kEventMs));
        EXPECT_EQ(c.flashing, Panel()->m_roamIcon.IsAnimating());
        s_dlg->RepaintStatus();
        EXPECT_TRUE(ShowsText(c.text));
        // The headline stays first and the table's text is added to it, not put in its place.
        EXPECT_EQ("Ready to Connect", Shown().front());
        EXPECT_TRUE(Photograph(c.photo));
    }

    // The table's text and the caller's name take turns under the headline;
    // a table makes it a plain voice call.
    Event({"incoming", "2125550199", "Ann Lee"});
    // The last case left roaming at 65, so "Home Plus" is the text due here. One paint need not
    // hold both texts, hence two waits.
    EXPECT_TRUE(ShowsText("Home Plus"));
    EXPECT_TRUE(ShowsText("Ann Lee"));
    // Compare the ringing test, where roaming 1 without this table gives "Roam Call From".
    EXPECT_EQ("Voice Call From", Shown().front());
    EXPECT_TRUE(Photograph("live-eri-ringing"));
    Event({"end", "voice"});
    // The click below is meant for the missed-call message, so the ring has to be over first.
    EXPECT_TRUE(PumpUntil([&] { return !pMgr->GetIncomingObj()->IsRinging(); }, kEventMs));
    // Unanswered, it is a missed call until the user clicks it away.
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));

    // Without the feature the footer goes.
    g_pAppData->m_prefs.m_pri.m_bEri = 0;
    s_dlg->RepaintStatus();
    // Compares the whole list, so a footer still drawn under the headline would fail.
    EXPECT_TRUE(PumpUntil([&] { return Shown() == std::vector<std::string>{"Ready to Connect"}; }, kEventMs));
    g_pAppData->m_prefs.m_pri.m_bEri = 1;
    pMgr->m_pEri = pBefore;
}

TEST_F(LiveStatus, OneXIndicatorFollowsTheRevision)
{
    const struct {
        // Revision 6 lights the indicator and 5 puts it out again, so the test ends with it off.
        const char* prev;
        int look;
        const char* tip;
    } cases[] = {{"6", 1, "1x available"}, {"5", 0, "1x not available"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prev);
        Event({"prev", c.prev});
        EXPECT_TRUE(PumpUntil([&] { return Tip(Panel()->m_1xIcon) == c.tip; }, kEventMs));
        EXPECT_EQ(c.look, Panel()->m_1xIcon.GetState());
        if (c.look) {
            EXPECT_TRUE(Photograph("live-1x-available"));
        }
    }
}

TEST_F(LiveStatus, HeadsetAndPrivacyShowOnTheStrip)
{
    const struct {
        const char* headset;
        const char* privacy;
        const char* headsetTip;
        const char* privacyTip;
    } cases[] = {
        {"1", "1", "Headset detected", "Privacy on"},
        {"0", "0", "Headset not detected", "Privacy off"},
    };
    // The buttons are looked up once; the same two must take both looks in turn.
    CSkinTipButton* pHeadset = Strip()->GetIcon(CIndicatorFlags::IconHeadset);
    CSkinTipButton* pPrivacy = Strip()->GetIcon(CIndicatorFlags::IconPrivacy);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headset);
        Event({"headset", c.headset});
        Event({"privacy", c.privacy});
        // The two events arrive separately, so both tips must have changed before either image is
        // compared.
        EXPECT_TRUE(PumpUntil(
            [&] { return pHeadset->GetTooltipText() == c.headsetTip && pPrivacy->GetTooltipText() == c.privacyTip; },
            kEventMs));
        // Derived from the headset column alone, which works because each row gives headset and
        // privacy the same value. A mixed row would need a look for each.
        int look = c.headset[0] == '1' ? CIndicatorFlags::LookOn : CIndicatorFlags::LookOff;
        EXPECT_EQ(look, pHeadset->GetImage());
        EXPECT_EQ(look, pPrivacy->GetImage());
        if (c.headset[0] == '1') {
            EXPECT_TRUE(Photograph("live-headset-privacy"));
        }
    }
}

TEST_F(LiveStatus, SmsAndUrgentSmsLightTheStripAndTheTray)
{
    CSkinTipButton* pSms = Strip()->GetIcon(CIndicatorFlags::IconSms);
    // A message without a priority must set the plain flag and leave the urgent one unset.
    Event({"sms", "kind=text", "from=2125550199", "text=See you at noon"});
    EXPECT_TRUE(PumpUntil([&] { return pSms->GetTooltipText() == "1 unread SMS"; }, kEventMs));
    EXPECT_TRUE(ShowsText("You Have 1 New Text Message!"));
    EXPECT_TRUE(Strip()->IsSet(CIndicatorFlags::Sms));
    EXPECT_FALSE(Strip()->IsSet(CIndicatorFlags::SmsUrgent));
    EXPECT_TRUE(PumpUntil([&] { return TrayText() == "1 unread SMS"; }, kEventMs));
    EXPECT_EQ(CTrayIcons::EntrySms, s_dlg->m_trayIcons.LastChoice().nEntry);
    EXPECT_TRUE(Photograph("live-sms"));

    // Priority 2 makes this one urgent: the strip's tip then counts it apart, "2 unread SMS (1
    // urgent)", while the tray text gives just the total.
    Event({"sms", "kind=text", "from=2125550123", "priority=2", "text=Call me now"});
    EXPECT_TRUE(PumpUntil([&] { return pSms->GetTooltipText() == "2 unread SMS (1 urgent)"; }, kEventMs));
    EXPECT_TRUE(Strip()->IsSet(CIndicatorFlags::SmsUrgent));
    // The urgent one blinks with the timer.
    int look = pSms->GetImage();
    EXPECT_TRUE(PumpUntil([&] { return pSms->GetImage() != look; }, kEventMs));
    EXPECT_TRUE(PumpUntil([&] { return TrayText() == "2 unread SMS"; }, kEventMs));
    EXPECT_TRUE(Photograph("live-sms-urgent"));
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("live-tray-sms")));

    CSMSBox* pInbox = g_pAppData->m_pInbox;
    // The messages are marked directly in the inbox. Left unread they would also hold the tray in
    // the next test, as SMS comes before voice mail there.
    for (int i = 0; i < pInbox->GetCount(); i++)
        pInbox->GetAt(i)->m_nStatus = CSMSMessage::kRead;
    // Writing the status fields tells the strip nothing, so it is asked to count again. This
    // happens within the call, and the image can be compared without waiting.
    Strip()->UpdateSms();
    EXPECT_EQ(CIndicatorFlags::LookOff, pSms->GetImage());
}

TEST_F(LiveStatus, VoiceMailRaisesTheAlertOnceForTheSameCount)
{
    Event({"sms", "kind=voicemail", "count=2"});
    EXPECT_TRUE(ShowsText("You have new Voice Mail!"));
    EXPECT_TRUE(s_dlg->m_pStatusDisplay->IsAlertShown());
    EXPECT_TRUE(Strip()->IsSet(CIndicatorFlags::VoiceMail));
    EXPECT_EQ("2 unchecked voice mail", std::string(Strip()->GetIcon(CIndicatorFlags::IconVoiceMail)->GetTooltipText()));
    EXPECT_TRUE(PumpUntil([&] { return TrayText() == "2 unchecked voice mail"; }, kEventMs));
    EXPECT_TRUE(Photograph("live-voice-mail"));

    // The user clicks the alert away; the same count again raises nothing.
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(ShowsText("Ready to Connect"));
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // The count is already 2, so a wait for 2 would succeed before the second event arrived. With
    // -1 in its place, reaching 2 proves that the event was handled, and only then is the missing
    // alert meaningful.
    global.m_nVoiceMailWaiting = -1;
    Event({"sms", "kind=voicemail", "count=2"});
    EXPECT_TRUE(PumpUntil([&] { return global.m_nVoiceMailWaiting == 2; }, kEventMs));
    EXPECT_FALSE(s_dlg->m_pStatusDisplay->IsAlertShown());

    // A count of zero clears the flag, which also frees the tray for the tests that follow.
    Event({"sms", "kind=voicemail", "count=0"});
    EXPECT_TRUE(PumpUntil([&] { return !Strip()->IsSet(CIndicatorFlags::VoiceMail); }, kEventMs));
}

TEST_F(LiveStatus, RingingCallShowsTheCaller)
{
    Event({"incoming", "2125550199", "Ann Lee"});
    EXPECT_TRUE(ShowsText("Voice Call From"));
    EXPECT_TRUE(ShowsText("Ann Lee"));
    // The number may be drawn as it came or with dashes; either form passes.
    EXPECT_TRUE(Contains(Shown(), "2125550199") || Contains(Shown(), "212-555-0199"));
    EXPECT_TRUE(Photograph("live-ringing"));
    // Roaming begins while the call is still ringing, and the headline has to change without a new
    // call.
    Event({"roaming", "1"});
    EXPECT_TRUE(ShowsText("Roam Call From"));
    EXPECT_TRUE(Photograph("live-ringing-roaming"));
    // Unanswered, it is a missed call, shown until the user clicks it away.
    Event({"end", "voice"});
    // The number in front of the text is not fixed by this test, so the lines are searched for the
    // ending only.
    EXPECT_TRUE(PumpUntil(
        [] {
            for (const std::string& line : Shown())
                if (line.find(" new missed call(s)") != std::string::npos)
                    return true;
            return false;
        },
        kEventMs));
    EXPECT_TRUE(Photograph("live-missed-call"));
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(ShowsText("Ready to Connect"));
}

TEST_F(LiveStatus, DataCallShowsItsTimeAndBytes)
{
    // A dial-up call as the manager records it once connected (dial-up
    // networking itself is not on this machine).
    CObjConnMgr* pMgr = Mgr();
    CObjConnRasPacket* pRas = pMgr->GetRasPacketObj();
    pMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, pRas);
    pRas->m_nState = 4;
    // 3723000 ms is 3600 + 120 + 3 seconds, which gives the 01:02:03 awaited below. The clock runs
    // on, so a paint has to fall within that second.
    pRas->m_dwConnectTick = GetTickCount() - 3723000;
    pRas->m_dwCount1 = 123456;
    pRas->m_dwCount2 = 7890;
    pMgr->m_dwCallState = 0x11;
    EXPECT_TRUE(ShowsText("01:02:03"));
    std::vector<std::string> texts = Shown();
    // Stops here on any other count, because the lines below index into the list. Entry 1 is the
    // running time, already checked by the wait.
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ("Time", texts[0]);
    EXPECT_EQ("Rx", texts[2]);
    EXPECT_EQ("Tx", texts[3]);
    // The expected text comes from the program's own formatter, so this checks which counter is
    // drawn where and not how bytes are written.
    EXPECT_EQ((LPCSTR)CUtility::FormatByteCount(123456), texts[4]);
    EXPECT_EQ((LPCSTR)CUtility::FormatByteCount(7890), texts[5]);
    EXPECT_TRUE(PumpUntil([&] { return TrayText() == "Connected"; }, kEventMs));
    EXPECT_TRUE(PumpUntil([&] { return Panel()->m_connIcon.IsWindowVisible() != FALSE; }, kEventMs));
    EXPECT_TRUE(Photograph("live-data-call"));

    // Provisioning over the call: its text in place of the counters, unless
    // the counters are asked for; a click goes to the keypad, not the message.
    CQeIOTAHelper& iota = s_dlg->m_IOTAHelper;
    iota.SetStatusText("Downloading settings...");
    iota.SetSessionState(true, false);
    EXPECT_TRUE(ShowsText("Downloading settings..."));
    EXPECT_TRUE(Photograph("live-provisioning"));
    // The preference brings the counters back although the session is still active; set to 0
    // again, the provisioning text returns.
    g_pAppData->m_prefs.m_user.m_nIotaCounter = 1;
    EXPECT_TRUE(ShowsText("Rx"));
    g_pAppData->m_prefs.m_user.m_nIotaCounter = 0;
    // With the second argument true the ending text replaces the status text set before.
    iota.SetSessionState(true, true);
    EXPECT_TRUE(ShowsText("Terminating provisioning of data services..."));
    EXPECT_TRUE(Photograph("live-provisioning-ending"));
    // Shows which way a click goes: while the session is active the message survives it, and after
    // the session is switched off the same click removes it.
    s_dlg->m_pStatusDisplay->ShowTimedMessage("Kept", 2, 1, NULL, 0, 0, 0);
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(s_dlg->m_pStatusDisplay->Board().Message().active);
    iota.SetSessionState(false, false);
    s_dlg->m_pStatusDisplay->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(s_dlg->m_pStatusDisplay->Board().Message().active);

    // The call was written into the manager by hand, so it is taken out by hand too; otherwise
    // later tests would still find the tray connected.
    pMgr->m_dwCallState = 0;
    pMgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    EXPECT_TRUE(PumpUntil([&] { return TrayText() == "Not Connected"; }, kEventMs));
}

TEST_F(LiveStatus, BrandingIconsTakeTheTrayWithTheProgramsOwnForFilesThatDoNotLoad)
{
    std::string logBefore;
    // Keeps the log as it was, so that the search at the end covers only what this test adds.
    uitest::ReadWholeFile(uitest::ProgramFolder() + "ketrellog.txt", logBefore);
    BrandingConfig& branding = g_pAppData->m_branding;
    branding.strFolder = KETREL_RES_DIR "/icons/";
    // One file that exists, one that does not, and one for a signal level. The SMS entry is given
    // the voice mail picture on purpose, so that it differs from the program's own SMS icon.
    branding.SetTrayIcon("TASKBAR_ICONS_MISC", "TaskSMS", "TrayVoiceMail.ico");
    branding.SetTrayIcon("TASKBAR_ICONS_MISC", "TaskMissedCall", "NoSuchIcon.ico");
    // The name ends in 4, yet the entry it changes is level 5, as the third case below checks.
    branding.SetTrayIcon("TASKBAR_ICONS_NOTCONNECTED", "TaskbarNotConnected4", "TrayNoService.ico");
    CTrayIcons& tray = s_dlg->m_trayIcons;
    HINSTANCE module = AfxGetResourceHandle();
    const struct {
        BYTE branding;
        int entry;
        UINT resource;
        // True where the program's icon must remain: the file is missing, no file was named for
        // the entry, or branding is off.
        bool own;
    } cases[] = {
        {1, CTrayIcons::EntrySms, IDI_TRAY_SMS, false},
        {1, CTrayIcons::EntryMissedCall, IDI_TRAY_MISSED_CALL, true},
        {1, CTrayIcons::EntryNotConnectedLevel0 + 5, IDI_TRAY_NOT_CONNECTED_5, false},
        {1, CTrayIcons::EntryVoiceMail, IDI_TRAY_VOICE_MAIL, true},
        {0, CTrayIcons::EntrySms, IDI_TRAY_SMS, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.branding << " entry " << c.entry);
        g_pAppData->m_prefs.m_pri.m_bBranding = c.branding;
        // The icons are loaded anew for each case, after the preference is set, since changing the
        // preference alone does not replace icons already loaded.
        tray.LoadTrayIcons();
        // LoadIcon returns the same shared handle for the same resource, so comparing handles
        // tells whether the entry holds the program's icon. A shared icon must not be destroyed
        // here.
        HICON own = ::LoadIconA(module, MAKEINTRESOURCEA(c.resource));
        EXPECT_EQ(c.own, tray.GetIcon(c.entry) == own);
        EXPECT_NE(nullptr, tray.GetIcon(c.entry));
        if (c.branding && c.entry == CTrayIcons::EntrySms) {
            s_dlg->SetIndicator(CIndicatorFlags::Sms, TRUE);
            EXPECT_TRUE(PumpUntil([&] { return tray.LastChoice().nEntry == CTrayIcons::EntrySms; }, kEventMs));
            EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("live-tray-branded")));
            // Switched off again, so that the flag does not keep the SMS icon in the tray.
            s_dlg->SetIndicator(CIndicatorFlags::Sms, FALSE);
        }
    }
    std::string log;
    uitest::ReadWholeFile(uitest::ProgramFolder() + "ketrellog.txt", log);
    log = log.substr(logBefore.size());
    EXPECT_NE(std::string::npos, log.find("Unable to load icon:" KETREL_RES_DIR "/icons/NoSuchIcon.ico")) << log;
    // The last case ran with branding off and so has already reloaded the program's icons; only
    // the list of files is left to empty.
    branding.trayIcons.clear();
}

}  // namespace
