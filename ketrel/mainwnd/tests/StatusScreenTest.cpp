// What the status display shows, worked out from a connection manager set
// by hand: the opening and searching screens, the idle screen's lines in
// their order, a ringing call, the keypad's dial string, the level bar and
// the call screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWndTestEnv.h"
#include "ProgramParts.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "config/QeIOTAHelper.h"
#include "mainwnd/StatusScreen.h"
#include "session/DatERI.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"

namespace {

using mainwndtest::Texts;

// Checks the texts and the layout that CStatusScreen works out, without a display window. The
// tests set fields of the connection manager, the message board and the context by hand; Compose()
// fills m_screen from all three and hands back its texts. The composer is kept for the whole test
// and remembers things between calls, such as the spinner's position and whose turn it is to be
// shown, so one call stands for one paint and an extra call can shift what follows. The
// preferences come from g_pAppData, made anew for each test.
class StatusScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramParts();
        g_pAppData = new CAppData;
        g_pAppData->CreateProductInfo();
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        g_pAppData->m_prefs.m_pri.m_bDormancy = 1;
        // Numbers are expected back digit for digit, as in 2125550199, so automatic hyphenation is
        // off.
        g_pAppData->m_prefs.m_user.m_nAutoHyphenation = 0;
        m_mgr.Init();
        // With this state and the three flags below none of the idle screen's special facts holds,
        // so a test that changes nothing gets the context's idle text.
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        m_mgr.m_bInService = 1;
        m_mgr.m_bActivated = 1;
        m_mgr.m_bNamValid = 1;
        m_ctx.pMgr = &m_mgr;
        m_ctx.bVoicePane = false;
        m_ctx.bKeyGuard = false;
        m_ctx.strIdleText = "Ready to Connect";
        // Takes its font from g_pAppData, so the application data has to exist by now.
        m_ctx.fonts = CStatusScreen::SharedFonts(g_pAppData->m_pFontCourierLarge);
    }

    void TearDown() override
    {
        delete g_pAppData;
        g_pAppData = NULL;
    }

    std::vector<std::string> Compose()
    {
        m_composer.Compose(m_board, m_ctx, m_screen);
        return Texts(m_screen);
    }

    CObjConnMgr m_mgr;
    CStatusMessageBoard m_board;
    CStatusScreen m_composer;
    StatusContext m_ctx;
    StatusScreen m_screen;
};

TEST_F(StatusScreenTest, OpeningAndSearchingScreens)
{
    m_mgr.SetConnState(CObjConnMgr::StateSessionOpened, CObjConnMgr::KindNone, NULL);
    CString strDevice = g_pAppData->m_pProductInfo->GetDeviceWord(FALSE);
    EXPECT_EQ(std::vector<std::string>{std::string("Initializing ") + (LPCSTR)strDevice + ".\nPlease wait..."},
              Compose());
    EXPECT_EQ(1, m_screen.layout);

    m_mgr.SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
    std::string prefix = std::string("Searching for ") + (LPCSTR)g_pAppData->m_pProductInfo->GetProductName() + " " +
                         (LPCSTR)strDevice + "...\r\n\r\n";
    // There are four shapes, and the fifth entry is the first again to show the wrap. The opening
    // screen composed above did not move the spinner, since the search still begins with the first
    // shape.
    for (const char* spinner : {"|", "/", "--", "\\", "|"}) {
        SCOPED_TRACE(spinner);
        EXPECT_EQ(std::vector<std::string>{prefix + spinner}, Compose());
        EXPECT_EQ(2, m_screen.layout);
    }
}

TEST_F(StatusScreenTest, IdleScreenShowsTheFirstFactThatHolds)
{
    // The facts in their order of precedence are emergency, locked, power save, NAM status 2, no
    // service, not activated and NAM not valid. Several rows set later facts as well to show that
    // the earlier one wins: the locked row also has power save and no service, and still reads as
    // locked.
    const struct {
        const char* name;
        BYTE e911, locked, powerSave;
        int namStatus;
        BYTE inService, activated, namValid;
        bool keyGuard;
        std::vector<std::string> texts;
    } cases[] = {
        {"ready", 0, 0, 0, 0, 1, 1, 1, false, {"Ready to Connect"}},
        {"ready, KeyGuard", 0, 0, 0, 0, 1, 1, 1, true, {"Ready to Connect", "(KeyGuard enabled)"}},
        {"emergency first", 1, 1, 1, 2, 0, 0, 0, false, {"Emergency Mode"}},
        {"locked", 0, 1, 1, 0, 0, 0, 0, false, {"Modem is Locked"}},
        {"power save has no footer", 0, 0, 1, 0, 0, 0, 0, true, {"PowerSave - Click this display to exit."}},
        {"NAM status 2", 0, 0, 0, 2, 0, 0, 0, false, {"Service Required"}},
        {"no service", 0, 0, 0, 0, 0, 0, 0, true, {"Not in service", "(KeyGuard enabled)"}},
        {"not activated", 0, 0, 0, 0, 1, 0, 0, false, {"Not Activated"}},
        {"NAM not valid", 0, 0, 0, 0, 1, 1, 0, false, {"Service Required"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every flag is written for every row, because the manager lives on from one row to the
        // next.
        m_mgr.m_bE911Mode = c.e911;
        m_mgr.m_bModemLocked = c.locked;
        m_mgr.m_bPowerSave = c.powerSave;
        m_mgr.m_nNamValidStatus = c.namStatus;
        m_mgr.m_bInService = c.inService;
        m_mgr.m_bActivated = c.activated;
        m_mgr.m_bNamValid = c.namValid;
        m_ctx.bKeyGuard = c.keyGuard;
        EXPECT_EQ(c.texts, Compose());
        EXPECT_EQ(1, m_screen.layout);
    }
}

TEST_F(StatusScreenTest, AlertsAndMessagesOnTheIdleScreen)
{
    // With carrier 1 the second line gives the count and the text; with carrier 2, set below, it
    // is a fixed prompt and the count 3 does not appear.
    m_board.ShowAlert(3, "from 555-0100", 1);
    EXPECT_EQ((std::vector<std::string>{"You have new Voice Mail!", "3 unchecked   -    from 555-0100"}), Compose());
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    EXPECT_EQ((std::vector<std::string>{"You have new Voice Mail!", "Press TALK to check mailbox."}), Compose());

    m_board.ShowAlert(0, "5551234", 0);
    EXPECT_EQ((std::vector<std::string>{"New Numeric Page!", "5551234  -  Press \"SEND\" to callback number."}),
              Compose());

    // A message over the alert is not drawn while the alert stands.
    m_board.Show("Connecting", CStatusMessageBoard::ModeTimed, CStatusMessageBoard::KindNormal, NULL, 2000, 0, 0, 0);
    EXPECT_EQ("New Numeric Page!", Compose().at(0));

    // A fresh board is needed because m_board still holds the page alert, which would be drawn
    // instead. KindLarge moves the text to layout 2.
    CStatusMessageBoard board;
    board.Show("Goodbye!", CStatusMessageBoard::ModeSticky, CStatusMessageBoard::KindLarge, NULL, 0, 0, 0, 0);
    m_composer.Compose(board, m_ctx, m_screen);
    EXPECT_EQ(std::vector<std::string>{"Goodbye!"}, Texts(m_screen));
    EXPECT_EQ(2, m_screen.layout);
}

TEST_F(StatusScreenTest, RingingCallHeadlineByItsType)
{
    CObjConnIncoming* pIncoming = m_mgr.GetIncomingObj();
    pIncoming->m_bRinging = 1;
    pIncoming->m_info.strNumber = "2125550199";
    pIncoming->m_info.strName = "Ann Lee";
    // Type 1 is data, 2 voice and 3 fax. Roaming changes the headline of type 2, while the data
    // call with roaming 1 keeps its own and the unlisted type 7 falls back to the plain voice
    // headline. A set bCallWaiting turns the voice call into a call alert.
    const struct {
        int type;
        int roaming;
        BYTE alert;
        const char* headline;
    } cases[] = {
        {2, 0, 0, "Voice Call From"}, {2, 1, 0, "Roam Call From"}, {1, 1, 0, "Data Call From"},
        {3, 0, 0, "Fax Call From"},   {2, 0, 1, "Call Alert From"}, {7, 1, 0, "Voice Call From"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headline);
        pIncoming->m_info.nCallType = c.type;
        pIncoming->m_info.bCallWaiting = c.alert;
        m_mgr.m_nRoaming = c.roaming;
        EXPECT_EQ((std::vector<std::string>{c.headline, "Ann Lee", "2125550199"}), Compose());
        EXPECT_TRUE(m_screen.keepRepaint);
    }
    // A locked modem shows a ringing call's name as exactly ten stars.
    m_mgr.m_bModemLocked = 1;
    // The last row left type 7 and no call alert, hence the plain voice headline. Ann Lee has
    // seven characters, so the ten stars do not give away the length of the name.
    EXPECT_EQ((std::vector<std::string>{"Voice Call From", "**********", "**********"}), Compose());
}

TEST_F(StatusScreenTest, DialStringTakesTwoLinesOfFourteen)
{
    m_ctx.bVoicePane = true;
    // The lower line takes the last 14 digits and the upper one the 14 before them. Of 30 digits
    // the first two fall away, 3 to 16 go above and 17 to 30 below; 17 digits split into 3 and 14.
    // With 14 or fewer the upper line is an empty text, not a missing one.
    const struct {
        const char* dialled;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"123456789012345678901234567890", "34567890123456", "78901234567890"},
        {"12345678901234567", "123", "45678901234567"},
        {"12345678901234", "", "12345678901234"},
        {"555", "", "555"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialled);
        m_mgr.m_strKeypad = c.dialled;
        EXPECT_EQ((std::vector<std::string>{c.upper, c.lower}), Compose());
    }
    m_mgr.m_strKeypad.Empty();
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Compose());
}

TEST_F(StatusScreenTest, LockedModemMasksEveryNumberButAnEmergencyOne)
{
    m_ctx.bVoicePane = true;
    // The idle screen would say that the modem is locked, but a dialled number comes first. 911
    // stays readable, while 5551234 turns into seven stars, one for each digit.
    m_mgr.m_bModemLocked = 1;
    m_mgr.m_strKeypad = "911";
    EXPECT_EQ((std::vector<std::string>{"", "911"}), Compose());
    m_mgr.m_strKeypad = "5551234";
    EXPECT_EQ((std::vector<std::string>{"", "*******"}), Compose());
}

TEST_F(StatusScreenTest, LevelBarInTheVoicePaneOnly)
{
    m_board.Show("Headset Volume", CStatusMessageBoard::ModeTimed, CStatusMessageBoard::KindLevel, NULL, 2000,
                 (6 << 16) | 4, 0, 0);
    m_ctx.bVoicePane = true;
    EXPECT_EQ(std::vector<std::string>{"Headset Volume"}, Compose());
    EXPECT_TRUE(m_screen.levelBar);
    EXPECT_EQ(6, m_screen.steps);
    EXPECT_EQ(4, m_screen.filled);
    // The same message outside the voice pane leaves the screen without any text, even the
    // headline or the idle line, and the bar flag of the previous composition has to be reset.
    m_ctx.bVoicePane = false;
    EXPECT_EQ(std::vector<std::string>{}, Compose());
    EXPECT_FALSE(m_screen.levelBar);
}

TEST_F(StatusScreenTest, LevelStepsRiseWithGapsAndNoStepsDrawNothing)
{
    // The area is 180 wide and 54 high. Six steps give a pitch of 180 / 6 = 30, of which 4 are the
    // gap, so a step is 26 wide; heights grow by 54 / 6 = 9 from a common bottom. Step 5 starts at
    // 20 + 5 * 30 = 170 and fills the height.
    const CRect area(20, 46, 200, 100);
    CRect step;
    ASSERT_TRUE(CStatusScreen::LevelStepRect(area, 6, 0, &step));
    EXPECT_EQ(CRect(20, 91, 46, 100), step);
    ASSERT_TRUE(CStatusScreen::LevelStepRect(area, 6, 5, &step));
    EXPECT_EQ(CRect(170, 46, 196, 100), step);
    EXPECT_FALSE(CStatusScreen::LevelStepRect(area, 0, 0, &step));
    EXPECT_FALSE(CStatusScreen::LevelStepRect(area, 6, 6, &step));
}

TEST_F(StatusScreenTest, CallScreens)
{
    CObjConnRasPacket* pRas = m_mgr.GetRasPacketObj();
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, pRas);
    pRas->m_nState = 3;
    pRas->m_strStatus = "Dialing...";
    pRas->m_strNumber = "#777";
    pRas->m_strEntry = "ZJ 1X";
    EXPECT_EQ((std::vector<std::string>{"Dialing...", "ZJ 1X", "#777"}), Compose());
    // A disconnect in progress replaces the dialling lines. The flag is still set when the state
    // becomes 4 below, and the counters appear all the same.
    pRas->m_bDisconnecting = 1;
    EXPECT_EQ(std::vector<std::string>{"Disconnecting...."}, Compose());
    pRas->m_nState = 4;
    // 61 seconds back from now, shown as 00:01:01; unsigned arithmetic keeps this right even
    // shortly after the tick counter has wrapped.
    pRas->m_dwConnectTick = GetTickCount() - 61000;
    std::vector<std::string> texts = Compose();
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ("Time", texts[0]);
    EXPECT_EQ("00:01:01", texts[1]);
    EXPECT_EQ("Rx", texts[2]);
    EXPECT_EQ("Tx", texts[3]);
    m_mgr.m_bDormant = 1;
    EXPECT_EQ("(Dormant)", Compose().at(0));

    CObjConnVoice* pVoice = m_mgr.GetVoiceObj();
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, pVoice);
    pVoice->m_nState = 4;
    pVoice->m_strNumber = "2125550199";
    pVoice->m_strName = "Ann Lee";
    pVoice->m_dwConnectTick = GetTickCount();
    pVoice->m_bMuted = 1;
    // A muted call shows its label on every other paint.
    EXPECT_EQ("Muted", Compose().at(0));
    EXPECT_EQ("", Compose().at(0));
    EXPECT_EQ("Muted", Compose().at(0));
    pVoice->m_bMuted = 0;
    EXPECT_EQ((std::vector<std::string>{"Time", "00:00:00", "Ann Lee", "2125550199"}), Compose());
}

TEST_F(StatusScreenTest, ProvisioningTextTakesTheDataCallsPlace)
{
    // The context holds a plain pointer to this local, so the helper has to outlive every
    // Compose() of the test.
    CQeIOTAHelper iota;
    iota.SetStatusText("Downloading settings...");
    m_ctx.pIota = &iota;
    CObjConnRasPacket* pRas = m_mgr.GetRasPacketObj();
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, pRas);
    pRas->m_strStatus = "Dialing...";
    pRas->m_strNumber = "#777";
    pRas->m_strEntry = "ZJ 1X";
    pRas->m_dwConnectTick = GetTickCount();
    const std::string none = (LPCSTR)CUtility::FormatByteCount(0);
    const std::vector<std::string> counters = {"Time", "00:00:00", "Rx", "Tx", none, none};
    // The session's text wins over the dialling lines, and over the counters unless nIotaCounter
    // is 1 and the call is connected (state 4). An ending session has its own text. In the last
    // row the counters are asked for without a session, which changes nothing about the dialling
    // lines. The layout differs too: 0 for a connected call under the session's text, 1 when
    // dialling.
    const struct {
        const char* name;
        bool active, ending;
        int counter;
        int objectState;
        std::vector<std::string> shown;
        int layout;
    } cases[] = {
        {"no session, connected", false, false, 0, 4, counters, 1},
        {"session, connected", true, false, 0, 4, {"Downloading settings..."}, 0},
        {"session, counters asked, connected", true, false, 1, 4, counters, 1},
        {"session, counters asked, dialling", true, false, 1, 3, {"Downloading settings..."}, 1},
        {"session ending", true, true, 0, 4, {"Terminating provisioning of data services..."}, 0},
        {"no session, dialling", false, false, 1, 3, {"Dialing...", "ZJ 1X", "#777"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iota.SetSessionState(c.active, c.ending);
        m_ctx.nIotaCounter = c.counter;
        pRas->m_nState = c.objectState;
        EXPECT_EQ(c.shown, Compose());
        EXPECT_EQ(c.layout, m_screen.layout);
    }

    // While the session ends the voice pane's dial string gives way.
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    m_ctx.bVoicePane = true;
    m_mgr.m_strKeypad = "555";
    iota.SetSessionState(true, true);
    EXPECT_EQ(std::vector<std::string>{"Ready to Connect"}, Compose());
    // The session is still active here but no longer ending, and the dial string is back.
    iota.SetSessionState(true, false);
    EXPECT_EQ((std::vector<std::string>{"", "555"}), Compose());
}

TEST_F(StatusScreenTest, CarrierRoamingTextUnderTheIdleScreenAndBesideTheCaller)
{
    // The manager deletes its table.
    CDatERI* pTable = new CDatERI;
    m_mgr.m_pEri = pTable;
    std::vector<BYTE> image = mainwndtest::EriImage({{64, 2, "Partner Network"}, {65, 0, ""}});
    ASSERT_EQ(CDatERI::ParseOk, pTable->Parse(image.data(), (WORD)image.size()));
    CObjConnIncoming* pIncoming = m_mgr.GetIncomingObj();
    pIncoming->m_info.nCallType = 2;
    pIncoming->m_info.strNumber = "2125550199";
    pIncoming->m_info.strName = "Ann Lee";
    // The carrier's text is used when the table is there, the feature is on and the indicator has
    // a text that is not empty. With table and feature on, the headline drops the roaming wording
    // even where no text is found (65 and 66); without either of them the usual roaming headline
    // returns.
    const struct {
        const char* name;
        bool table;
        BYTE feature;
        int roaming;
        const char* footer;
        const char* headline;
    } cases[] = {
        {"text for the indicator", true, 1, 64, "Partner Network", "Voice Call From"},
        {"empty text", true, 1, 65, nullptr, "Voice Call From"},
        {"no record", true, 1, 66, nullptr, "Voice Call From"},
        {"feature off", true, 0, 64, nullptr, "Roam Call From"},
        {"no table", false, 1, 64, nullptr, "Roam Call From"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_mgr.m_pEri = c.table ? pTable : NULL;
        g_pAppData->m_prefs.m_pri.m_bEri = c.feature;
        m_mgr.m_nRoaming = c.roaming;
        pIncoming->m_bRinging = 0;
        std::vector<std::string> idle = {"Ready to Connect"};
        if (c.footer)
            idle.push_back(c.footer);
        EXPECT_EQ(idle, Compose());
        pIncoming->m_bRinging = 1;
        // The name and the carrier's text take turns on each paint.
        std::vector<std::string> first = Compose(), second = Compose();
        EXPECT_EQ(c.headline, first.at(0));
        EXPECT_EQ("Ann Lee", first.at(1));
        EXPECT_EQ(c.footer ? c.footer : "Ann Lee", second.at(1));
    }
    // Given back because the last row left the manager without the table, which it then could not
    // delete.
    m_mgr.m_pEri = pTable;
    pIncoming->m_bRinging = 0;
}

}  // namespace
