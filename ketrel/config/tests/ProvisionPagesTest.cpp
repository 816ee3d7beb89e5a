// The activation wizard under Wine, opened by the main window's Tools
// command and driven page by page by control ids from a user's thread;
// what it wrote is read back from the simulated modem.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"
#include "session/ZjBackup.h"

namespace {

using commandstest::MainWindowTest;
using Strings = std::vector<std::string>;

// The wizard's pages share this caption, so the tests tell them apart by the controls they hold.
const char kCaption[] = "Activation Wizard";
// The completion page has no control of its own: it is the picture page
// without the message page's and the welcome page's texts.
const int kDonePage = -1;

struct PageSearch {
    int marker;
    HWND found;
};

bool IsPage(HWND window, int marker)
{
    // -1 names no control, so this page is recognised by what it lacks. A new page with the logo
    // place and neither of the other two controls would be taken for it.
    if (marker == kDonePage)
        return GetDlgItem(window, IDC_PROV_LOGO_PLACE) && !GetDlgItem(window, IDC_PROV_NO_COVERAGE) &&
               !GetDlgItem(window, IDC_PROV_ABOUT_PLACE);
    return GetDlgItem(window, marker) != NULL;
}

BOOL CALLBACK FindPageProc(HWND window, LPARAM lParam)
{
    PageSearch* search = (PageSearch*)lParam;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char text[64] = "";
    // EnumWindows visits the top-level windows of other programs too, so the process is checked
    // first. The caption of a window in this process is fetched by a message to its thread, which
    // therefore has to be handling messages; Run sees to that.
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        GetWindowTextA(window, text, sizeof text) && std::string(text) == kCaption && IsPage(window, search->marker)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindPage(int marker)
{
    PageSearch search = {marker, NULL};
    EnumWindows(FindPageProc, (LPARAM)&search);
    return search.found;
}

HWND AnyPage()
{
    for (int marker : {IDC_PROV_NEXT, IDOK})
        if (HWND page = FindPage(marker))
            return page;
    return NULL;
}

void Click(HWND page, int id)
{
    // Posted, not sent: the handler may open a message box or close the page, and a sent message
    // would hold up the user's thread until that was over. AnswerBox depends on this, as it has to
    // run while the click is still being handled.
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

void Type(HWND page, int id, const char* text)
{
    // Sent, so the text is in place when the call returns and the next line can already ask
    // whether Next is enabled.
    SendMessageA(GetDlgItem(page, id), WM_SETTEXT, 0, (LPARAM)text);
}

std::string Text(HWND page, int id)
{
    return uitest::GetText(GetDlgItem(page, id));
}

bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

bool Visible(HWND page, int id)
{
    // IsWindowVisible also looks at the parents, so a control on a hidden page counts as not
    // visible.
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

// Esc as the user presses it: into the focused control, through the
// dialog manager of the page.
void PressEscape(HWND page)
{
    // The dialog manager turns Esc into IDCANCEL as messages are taken from the queue. That is why
    // the keys are posted: sent ones would go straight to the control and bypass it.
    HWND target = GetDlgItem(page, IDC_PROV_HINTS);
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(target, WM_KEYUP, VK_ESCAPE, 0);
}

// One page the user waits for, by a control only it has, and acts on.
struct Step {
    int marker;
    std::function<void(HWND)> act;
};

class ProvisionPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        // The preferences outlive the test, so the mask is saved before Carrier overwrites it and
        // TearDown puts it back.
        m_savedMask = pri.m_wActivationMask;
        Carrier(0x02F3);
        ASSERT_TRUE(Control().Set("pst.otksl", "246810"));
        CZjBackup::GetInstance()->Invalidate();
    }
    void TearDown() override
    {
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_wActivationMask = m_savedMask;
        pri.m_nCarrierId = 1;
        CZjBackup::GetInstance()->Invalidate();
        MainWindowTest::TearDown();
    }
    void Carrier(WORD wMask, int nCarrierId = 1)
    {
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_wActivationMask = wMask;
        pri.m_nCarrierId = nCarrierId;
    }
    // Runs the wizard from the menu (start step 1) or as it starts itself
    // (lParam 1); false when a page did not come, after ending the wizard.
    bool Run(std::vector<Step> steps, LPARAM lParam = 0)
    {
        // A plain bool will do, since the test's thread reads it after the join; done is polled
        // while the user's thread is still running and has to be atomic.
        bool completed = true;
        std::atomic<bool> done{false};
        // Calls therefore returns what this run alone asked of the modem, even when a test runs
        // the wizard several times.
        Control().ClearLog();
        // Started before the command, because the command does not return until the wizard has
        // closed, and it is this thread that works through the pages and closes them.
        std::thread user([&] {
            for (const Step& step : steps) {
                HWND page = NULL;
                uitest::WaitUntil([&] { return (page = FindPage(step.marker)) != NULL; }, 10000);
                if (!page) {
                    uitest::Screenshot("prov-missing-page");
                    // Traces set with SCOPED_TRACE belong to the test's thread and are missing
                    // here, so the message names the control itself.
                    ADD_FAILURE() << "no page with control " << step.marker;
                    completed = false;
                    break;
                }
                step.act(page);
            }
            // Whatever is left open is closed, so that the command returns.
            if (!uitest::WaitUntil([] { return AnyPage() == NULL; }, completed ? 5000 : 100)) {
                // A missing page has been reported already, so the window left behind is not
                // reported a second time.
                if (completed)
                    ADD_FAILURE() << "the wizard stayed open";
                completed = false;
                // Cancelling one page may bring up another, so the search starts again until no
                // page is left. The wait lets the cancelled page go before it could be found
                // twice.
                for (HWND page; (page = AnyPage()) != NULL;) {
                    PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
                    uitest::WaitUntil([page] { return !IsWindowVisible(page); }, 2000);
                }
            }
            done = true;
        });
        Command(ID_TOOLS_ACTIVATION, lParam);
        // The user reads captions of this thread's windows: answer until done.
        uitest::WaitUntil([&] { return done.load(); }, INFINITE);
        // Joining without the wait above would block this thread while the user's thread sends
        // messages to its windows, and neither would go on.
        user.join();
        return completed;
    }
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // A box the page raised (captioned with the application's title): its
    // texts, answered with the button.
    static std::string AnswerBox(int button, const char* photo = "")
    {
        HWND box = uitest::WaitForOwnWindow(CUtility::GetAppTitle(), "#32770", s_dlg->GetSafeHwnd(), 5000);
        if (!box) {
            uitest::Screenshot("prov-missing-box");
            return "no box";
        }
        // The texts are read before the answer, which closes the box. Waiting for it to go keeps
        // the next step from acting on a page the box still blocks.
        std::string texts = uitest::StaticTexts(box);
        if (*photo)
            uitest::Photograph(photo, box);
        PostMessageA(box, WM_COMMAND, button, 0);
        uitest::WaitForWindowGone(box, 5000);
        return texts;
    }

    WORD m_savedMask = 0;
};

Step Choose(int radio, const char* photo = "")
{
    // The manual button serves as marker even when the mask hides it, because the page is found by
    // the control's existence and not its visibility. The lambda copies its captures, as it runs
    // after Choose has returned.
    return {IDC_PROV_MANUAL, [radio, photo](HWND page) {
                if (*photo)
                    uitest::Photograph(photo, page);
                // BM_SETCHECK does not clear the other buttons of a group the way a click does, so
                // both are set.
                for (int id : {IDC_PROV_MANUAL, IDC_PROV_VOICE})
                    SendMessageA(GetDlgItem(page, id), BM_SETCHECK, id == radio ? BST_CHECKED : BST_UNCHECKED, 0);
                Click(page, IDC_PROV_NEXT);
            }};
}

Step Next(int marker, const char* photo = "")
{
    return {marker, [photo](HWND page) {
                if (*photo)
                    uitest::Photograph(photo, page);
                Click(page, IDC_PROV_NEXT);
            }};
}

Step Code(const char* code, const char* photo = "")
{
    return {IDC_PROV_CODE, [code, photo](HWND page) {
                Type(page, IDC_PROV_CODE, code);
                if (*photo)
                    uitest::Photograph(photo, page);
                Click(page, IDC_PROV_NEXT);
            }};
}

TEST_F(ProvisionPages, ManualPathLeavesTheTypedValuesInTheModemAndResetsIt)
{
    // NAM 1 is chosen so that the values have to turn up under nam1 and the 1 in the lock's second
    // argument, not at index 0.
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    std::string esn, sipProposal;
    bool nextWithDifferentImsi = true;
    ASSERT_TRUE(Run({
        Choose(IDC_PROV_MANUAL, "prov-choice"),
        Next(IDC_PROV_INFO_EDIT, "prov-info"),
        {IDC_PROV_CODE,
         [&](HWND page) {
             esn = Text(page, IDC_PROV_ESN);
             EXPECT_FALSE(Enabled(page, IDC_PROV_NEXT)) << "no code yet";
             Type(page, IDC_PROV_CODE, "246810");
             uitest::Photograph("prov-code", page);
             Click(page, IDC_PROV_NEXT);
         }},
        {IDC_PROV_MDN,
         [&](HWND page) {
             EXPECT_FALSE(Enabled(page, IDC_PROV_BACK)) << "the code cannot be typed again";
             Type(page, IDC_PROV_MDN, "4255550111");
             // Nine digits in the second box must disable Next although the first box is complete.
             // The ten digits that follow differ from the first box, so the IMSI read back below
             // shows which box it came from.
             Type(page, IDC_PROV_SECOND, "425555011");
             nextWithDifferentImsi = Enabled(page, IDC_PROV_NEXT);
             Type(page, IDC_PROV_SECOND, "4255550112");
             uitest::Photograph("prov-number", page);
             Click(page, IDC_PROV_NEXT);
         }},
        {IDC_PROV_USER,
         [&](HWND page) {
             sipProposal = Text(page, IDC_PROV_USER);
             uitest::Photograph("prov-account-sip", page);
             Type(page, IDC_PROV_USER, "4255550111@air.example.net");
             Type(page, IDC_PROV_PASSWORD, "pw1");
             Click(page, IDC_PROV_NEXT);
         }},
        {IDC_PROV_USER,
         [&](HWND page) {
             // The same page again, once it has turned to PAP mode.
             EXPECT_TRUE(uitest::WaitUntil([page] { return Text(page, IDC_PROV_ACCT_EXAMPLE).empty(); }));
             // Without the wait above, the page would be found at once by the same marker while
             // still in its first mode, and the PAP user could be typed into the wrong account.
             Type(page, IDC_PROV_USER, "qnc-user");
             Type(page, IDC_PROV_PASSWORD, "qnc-pw");
             uitest::Photograph("prov-account-pap", page);
             Click(page, IDC_PROV_NEXT);
         }},
        {IDC_PROV_SID,
         [&](HWND page) {
             // 32767 is the highest value that passes and 32768 the first that does not. The valid
             // one is typed last because Next has to be enabled to go on.
             Type(page, IDC_PROV_SID, "32768");
             EXPECT_FALSE(Enabled(page, IDC_PROV_NEXT)) << "beyond 15 bits";
             Type(page, IDC_PROV_SID, "99999");
             EXPECT_FALSE(Enabled(page, IDC_PROV_NEXT));
             Type(page, IDC_PROV_SID, "32767");
             EXPECT_TRUE(Enabled(page, IDC_PROV_NEXT));
             uitest::Photograph("prov-sid", page);
             Click(page, IDC_PROV_NEXT);
         }},
        Next(kDonePage, "prov-done"),
    }));
    // 0x9F is 159 and the remaining 0x0A1B2C is 662316, which is shown with eight digits:
    // 159-00662316.
    EXPECT_EQ("159-00662316", esn) << "0x9F0A1B2C as ESN";
    EXPECT_FALSE(nextWithDifferentImsi) << "MIN of 9 digits";
    EXPECT_EQ("4255550111@", sipProposal) << "NAM 2 has no Simple IP account: the number and @";
    EXPECT_EQ("4255550111", Control().Get("nam1.mdn"));
    EXPECT_EQ("4255550111@air.example.net", Control().Get("nam1.sipUserId"));
    EXPECT_EQ("qnc-user", Control().Get("pst.papUserId"));
    EXPECT_EQ((Strings{"VyxPstUnlock(246810; t=1000)"}), Calls("VyxPstUnlock"));
    EXPECT_EQ((Strings{"VyxPstLock(1, 1; t=5000)"}), Calls("VyxPstLock")) << "committed, never abandoned";
    EXPECT_EQ(1u, Calls("VyxResetModem").size());
    char imsi[50] = "";
    ASSERT_EQ(VYX_RC_OK, VyxGetIMSI(1, imsi, sizeof imsi, 5000));
    EXPECT_STREQ("4255550112", imsi);
    EXPECT_EQ(CObjConnMgr::StateSessionOpened, s_dlg->m_pConnMgr->GetConnState());
}

TEST_F(ProvisionPages, CodesThatReadAsZeroAreSentOnlyAsSixZeros)
{
    Carrier(0x0003);
    // Short codes whose value is zero are turned down by the wizard itself: the message page comes
    // without an unlock call, and as nothing was unlocked there is no lock either.
    for (const char* zeros : {"0", "00", "000", "0000", "00000"}) {
        SCOPED_TRACE(zeros);
        std::string shown;
        ASSERT_TRUE(Run({Choose(IDC_PROV_MANUAL), Code(zeros), {IDC_PROV_NO_COVERAGE, [&](HWND page) {
                                                                     shown = Text(page, IDC_PROV_MESSAGE);
                                                                     Click(page, IDOK);
                                                                 }}}));
        EXPECT_EQ(0u, shown.find("You have entered an incorrect Activation Code.")) << shown;
        EXPECT_TRUE(Calls("VyxPstUnlock").empty());
        EXPECT_TRUE(Calls("VyxPstLock").empty()) << "nothing to abandon";
    }
    // The modem's code is made zero as well, so the unlock succeeds and the number page appears.
    // The library takes a number, hence 000000 is logged as 0. Leaving with Esc then has an
    // unlocked modem to close, and the lock begins with 0 for abandon.
    ASSERT_TRUE(Control().Set("pst.otksl", "000000"));
    ASSERT_TRUE(Run({Choose(IDC_PROV_MANUAL), Code("000000"), {IDC_PROV_MDN, [](HWND page) { PressEscape(page); }}}));
    EXPECT_EQ((Strings{"VyxPstUnlock(0; t=1000)"}), Calls("VyxPstUnlock"));
    EXPECT_EQ((Strings{"VyxPstLock(0, 0; t=5000)"}), Calls("VyxPstLock")) << "abandoned once on the way out";
}

TEST_F(ProvisionPages, AWrongCodeShowsTheWarningAndItsOkEndsTheWizard)
{
    Carrier(0x0003);
    // Unlike the short zeros, this code goes to the modem, which expects 246810 and refuses it.
    // The message page is recognised by a control that it has but keeps hidden in this case.
    ASSERT_TRUE(Run({Choose(IDC_PROV_MANUAL), Code("111111"), {IDC_PROV_NO_COVERAGE, [](HWND page) {
                                                                     uitest::Photograph("prov-message-code", page);
                                                                     EXPECT_TRUE(Visible(page, IDOK));
                                                                     EXPECT_FALSE(Visible(page, IDC_PROV_NEXT));
                                                                     EXPECT_FALSE(Visible(page, IDC_PROV_NO_COVERAGE));
                                                                     Click(page, IDOK);
                                                                 }}}));
    EXPECT_EQ((Strings{"VyxPstUnlock(111111; t=1000)"}), Calls("VyxPstUnlock"));
    EXPECT_TRUE(Calls("VyxPstLock").empty());
}

TEST_F(ProvisionPages, AFailedCommitListsWhatWasNotProvisioned)
{
    Carrier(0x0001);
    // The number is the first value the commit writes after selecting the NAM, so the commit stops
    // early with -1 and the page lists all five texts.
    ASSERT_TRUE(Control().Fail("VyxSetMobileDirNum", 1));
    std::string shown;
    ASSERT_TRUE(Run({Choose(IDC_PROV_MANUAL), Code("246810"),
                     {IDC_PROV_MDN,
                      [](HWND page) {
                          Type(page, IDC_PROV_MDN, "4255550111");
                          Type(page, IDC_PROV_SECOND, "4255550111");
                          Click(page, IDC_PROV_NEXT);
                      }},
                     {IDC_PROV_NO_COVERAGE, [&](HWND page) {
                          shown = Text(page, IDC_PROV_MESSAGE);
                          uitest::Photograph("prov-message-commit", page);
                          PressEscape(page);
                      }}}));
    // The list follows a blank line and keeps its own line ends; a find result of 0 means that the
    // message starts with this text.
    EXPECT_EQ(0u, shown.find("Activation process failed!.\n\n- Mobile Directory Number not provisioned\r\n- MIN"))
        << shown;
    EXPECT_NE(std::string::npos, shown.find("- NAM profile not provisioned in the right order\r\n\nPlease check"));
    EXPECT_EQ((Strings{"VyxPstLock(0, 0; t=5000)"}), Calls("VyxPstLock")) << "the session abandoned on the NAM read";
    EXPECT_TRUE(Calls("VyxResetModem").empty());
}

TEST_F(ProvisionPages, SplitNumberTakesWhatTheModemHasBoxByBox)
{
    Carrier(0x0081, 2);
    // Three digits fill the first box and leave nothing for the others. Typing 555 and 0123
    // completes the ten digits 1235550123, after which Next depends on the second number: ten
    // digits enable it, nine do not.
    ASSERT_TRUE(Control().Set("nam0.mdn", "123"));
    ASSERT_TRUE(Run({Choose(IDC_PROV_MANUAL), Code("246810"), {IDC_PROV_MDN, [](HWND page) {
                                                                    EXPECT_FALSE(Visible(page, IDC_PROV_MDN));
                                                                    EXPECT_EQ("123", Text(page, IDC_PROV_MDN_1));
                                                                    EXPECT_EQ("", Text(page, IDC_PROV_MDN_2));
                                                                    EXPECT_EQ("", Text(page, IDC_PROV_MDN_3));
                                                                    Type(page, IDC_PROV_MDN_2, "555");
                                                                    Type(page, IDC_PROV_MDN_3, "0123");
                                                                    Type(page, IDC_PROV_SECOND, "1234567890");
                                                                    EXPECT_TRUE(Enabled(page, IDC_PROV_NEXT));
                                                                    Type(page, IDC_PROV_SECOND, "123456789");
                                                                    EXPECT_FALSE(Enabled(page, IDC_PROV_NEXT));
                                                                    uitest::Photograph("prov-number-split", page);
                                                                    PressEscape(page);
                                                                }}}));
}

TEST_F(ProvisionPages, EscapeOnAnyPageEndsTheWizard)
{
    for (int marker : {IDC_PROV_ABOUT_PLACE, IDC_PROV_MANUAL, IDC_PROV_INFO_EDIT, IDC_PROV_CODE}) {
        SCOPED_TRACE(marker);
        // The route is built from the front: the welcome page, then the choice, then the
        // information page, as far as needed to reach the marker. The mask from SetUp includes the
        // information page, so the code page cannot be reached without it.
        std::vector<Step> steps;
        if (marker != IDC_PROV_ABOUT_PLACE)
            steps.push_back(Next(IDC_PROV_ABOUT_PLACE, "prov-welcome"));
        if (marker == IDC_PROV_INFO_EDIT || marker == IDC_PROV_CODE)
            steps.push_back(Choose(IDC_PROV_MANUAL));
        if (marker == IDC_PROV_CODE)
            steps.push_back(Next(IDC_PROV_INFO_EDIT));
        steps.push_back({marker, [](HWND page) { PressEscape(page); }});
        EXPECT_TRUE(Run(steps, 1)) << "welcome first when the wizard starts itself";
    }
}

TEST_F(ProvisionPages, ChoiceOffersWhatTheMaskAllows)
{
    // 0x0001 offers the manual way and 0x0002 the voice way. With both, manual is preselected;
    // 0x0005 with carrier 5 shows both buttons too, but preselects the second one under its other
    // caption.
    const struct {
        WORD wMask;
        int nCarrierId;
        bool bManual, bVoice;
        int checked;
        const char* voiceCaption;
        const char* photo;
    } rows[] = {
        {0x0002, 1, false, true, IDC_PROV_VOICE, "&Voice-Assisted Activation", "prov-choice-voice-only"},
        {0x0003, 1, true, true, IDC_PROV_MANUAL, "&Voice-Assisted Activation", "prov-choice-both"},
        {0x0005, 5, true, true, IDC_PROV_VOICE, "&Automated Activation", "prov-choice-automated"},
        {0x0001, 1, true, false, IDC_PROV_MANUAL, "&Voice-Assisted Activation", "prov-choice-manual-only"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.photo);
        Carrier(row.wMask, row.nCarrierId);
        ASSERT_TRUE(Run({{IDC_PROV_MANUAL, [&](HWND page) {
                              uitest::Photograph(row.photo, page);
                              EXPECT_EQ(row.bManual, Visible(page, IDC_PROV_MANUAL));
                              EXPECT_EQ(row.bVoice, Visible(page, IDC_PROV_VOICE));
                              EXPECT_TRUE(IsDlgButtonChecked(page, row.checked));
                              EXPECT_EQ(row.voiceCaption, Text(page, IDC_PROV_VOICE));
                              EXPECT_FALSE(Enabled(page, IDC_PROV_BACK)) << "opened from the menu";
                              // With the manual button hidden, the voice button takes its place.
                              // GetWindowRect gives screen coordinates for both, so the tops can
                              // be compared directly.
                              if (!row.bManual) {
                                  RECT voice, manual;
                                  GetWindowRect(GetDlgItem(page, IDC_PROV_VOICE), &voice);
                                  GetWindowRect(GetDlgItem(page, IDC_PROV_MANUAL), &manual);
                                  EXPECT_EQ(manual.top, voice.top) << "moved up into the manual group's place";
                              }
                              PressEscape(page);
                          }}}));
    }
}

TEST_F(ProvisionPages, VoicePageBackLeadsToTheChoice)
{
    Carrier(0x0003);
    int visits = 0;
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [](HWND page) {
                                                 uitest::Photograph("prov-voice-idle", page);
                                                 EXPECT_EQ("*228", Text(page, IDC_PROV_NUMBER));
                                                 Click(page, IDC_PROV_BACK);
                                             }},
                     {IDC_PROV_MANUAL, [&](HWND page) {
                          visits++;
                          PressEscape(page);
                      }}}));
    EXPECT_EQ(1, visits);
}

TEST_F(ProvisionPages, VoicePageRefusesWithoutHeadsetOrWithAConnectionUp)
{
    Carrier(0x000B);
    ASSERT_TRUE(Control().Set("audio.headset", "0"));
    std::string box;
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [&](HWND page) {
                                                 Click(page, IDC_PROV_NEXT);
                                                 box = AnswerBox(IDCANCEL, "prov-voice-no-headset");
                                                 EXPECT_TRUE(Visible(page, IDC_PROV_NUMBER)) << "the page stays";
                                                 PressEscape(page);
                                             }}}));
    EXPECT_EQ(0u, box.find("No headset was detected.")) << box;
    EXPECT_TRUE(Calls("VyxZjRadioDisconnect").empty());

    // The headset is back, so the refusal that follows comes from the connection state, which is
    // set by hand instead of connecting.
    ASSERT_TRUE(Control().Set("audio.headset", "1"));
    s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateInUse;
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [&](HWND page) {
                                                 Click(page, IDC_PROV_NEXT);
                                                 box = AnswerBox(IDOK);
                                                 PressEscape(page);
                                             }}}));
    // Set back at once, since the main window is shared and a later test would find a connection
    // in use.
    s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
    EXPECT_EQ("Please disconnect any connections first", box);
    EXPECT_TRUE(Calls("VyxZjRadioDisconnect").empty());
}

TEST_F(ProvisionPages, VoicePageTimedOutLookAndCancelRestoresTheConfiguration)
{
    Carrier(0x0003);
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    ASSERT_TRUE(Control().Set("timing.zjConnectMs", "60000"));
    std::string waiting;
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [&](HWND page) {
                                                 Click(page, IDC_PROV_NEXT);
                                                 uitest::WaitUntil([page] { return Visible(page, IDC_PROV_WAIT); });
                                                 waiting = Text(page, IDC_PROV_WAIT);
                                                 EXPECT_FALSE(Enabled(page, IDC_PROV_NEXT));
                                                 EXPECT_FALSE(Enabled(page, IDC_PROV_BACK));
                                                 uitest::Photograph("prov-voice-waiting", page);
                                                 Click(page, IDCANCEL);
                                             }}}));
    EXPECT_EQ("PLEASE WAIT ...", waiting);
    // Dialling leaves the mode at 1, as the next test shows; giving up the wait has to bring back
    // the 0 it started with.
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode")) << "Cancel restored always-on";

    // A disconnect call that fails gives the same text as a time-out, so this state can be had
    // without waiting one out.
    ASSERT_TRUE(Control().Fail("VyxZjRadioDisconnect", 1));
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [&](HWND page) {
                                                 Click(page, IDC_PROV_NEXT);
                                                 uitest::WaitUntil([page] { return Visible(page, IDC_PROV_WAIT); });
                                                 waiting = Text(page, IDC_PROV_WAIT);
                                                 uitest::Photograph("prov-voice-timed-out", page);
                                                 PressEscape(page);
                                             }}}));
    EXPECT_EQ("Timed out waiting for disconnection.  Please try again.", waiting);
}

TEST_F(ProvisionPages, VoicePageDialsOnceTheRadioIsOffAndEndsTheWizard)
{
    Carrier(0x0003);
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    // The modem is told which notification to send, with the structure's size filled in; 66 is the
    // one that the hook below turns into the flag.
    VYX_ZJ_NOTIFY_GROUP group = {};
    group.dwSize = sizeof group;
    group.dwCount = 1;
    group.dwIds[0] = 66;
    ASSERT_EQ(VYX_RC_OK, VyxEnableZjNotif(&group, 1000));
    // The notification layer's part: notification 66 with result 0 sets
    // the connection manager's flag.
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    // The hook is in place before the wizard starts, so the notification cannot come too early.
    // The recorder outlives the test, which is why the hook is taken out right after the run.
    CNotificationRecorder::Instance().SetHook([pMgr](const DWORD* record) {
        if (record[0] == 66 && record[3] == 0)
            pMgr->m_bZjRadioDisconnected = 1;
    });
    // The step does no more than press Next; the wizard has to close by itself, or Run reports
    // after five seconds that it stayed open.
    ASSERT_TRUE(Run({Choose(IDC_PROV_VOICE), {IDC_PROV_NUMBER, [](HWND page) { Click(page, IDC_PROV_NEXT); }}}));
    CNotificationRecorder::Instance().SetHook(nullptr);
    EXPECT_EQ("1", Control().Get("zj.net.operatingMode")) << "on demand while the call runs";
    EXPECT_EQ(1u, Calls("VyxSetCallOriginateCmd").size()) << "the OTASP number dialled";
    EXPECT_NE(std::string::npos, Log().find("Dialing OTASP..."));
    s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
}

}  // namespace
