// The Modem Configuration dialog under Wine, opened by the main window's
// command with the simulated modem's service code, driven by a user on a
// thread of its own; what it wrote is read back from the modem's call log.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "PropertySheet.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "config/DlgCodePrompt.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;
using uitest::sheet::Click;
using uitest::sheet::Page;
using uitest::sheet::Sheet;
using uitest::sheet::ShowPage;

// Scripts a user as a list of answers, one for each window in the order they come up, and runs the
// Modem Configuration command against it. An answer finds its window by caption, lets a callback
// look, type or click there, and then presses a button; when another window comes up over the
// dialog, the dialog is marked as staying and can be answered again later in the list. Once the
// command has returned, the tests compare the texts seen and the modem's calls. The controls
// number the NAMs 1 and 2, the calls 0 and 1.
const char kDialog[] = "Modem Configuration";

// These tests work on the CDMA pages: a dialog that has just opened on
// its first page (Modem Settings) is taken to the CDMA page.
void FromFirstPageToCdma(HWND dialog)
{
    // The tab control's selection tells which page is on show. Only index 0 is moved on, so a
    // later answer for the same dialog finds it on the page where the earlier one left it, such as
    // page 2.
    HWND tab = (HWND)SendMessageA(Sheet(dialog), PSM_GETTABCONTROL, 0, 0);
    if (SendMessageA(tab, TCM_GETCURSEL, 0, 0) == 0)
        ShowPage(dialog, 1);
}

// Typed into a field of the page on show: the edit's change notification
// marks it modified.
void Type(HWND dialog, int id, const char* text)
{
    // The text replaces what the field held. The control is looked up on the page on show, so a
    // test has to switch pages before typing into another one.
    SendMessageA(GetDlgItem(Page(dialog), id), WM_SETTEXT, 0, (LPARAM)text);
}

// Reads the field as it stands at the call; after a click on the other NAM this is that NAM's
// value.
std::string Field(HWND dialog, int id)
{
    return uitest::GetText(GetDlgItem(Page(dialog), id));
}

class ModemConfig : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The preference is program-wide, so it is set to two NAMs on both sides of a test. A test
        // for one NAM changes it after this and before Run, which opens the dialog.
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
    }
    void TearDown() override
    {
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
        MainWindowTest::TearDown();
    }

    // Answers the service code prompt, which comes up before the dialog and is therefore first in
    // the lists given to Run.
    static Answer Code(const char* photo = "")
    {
        Answer spc;
        spc.caption = "Authentication";
        spc.entry = "000000";
        spc.photo = photo;
        return spc;
    }
    // Button 0 together with stays is for a callback that has itself brought up the next window,
    // so nothing is left to press. With a real button, stays is for a press that leads to a
    // question or an error box while the dialog is still open.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDC_CFG_CLOSE, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        // The callback is captured by value because the answer outlives this call. An empty one,
        // made from nullptr, is skipped after the page change.
        dialog.look = [look](HWND dlg) {
            FromFirstPageToCdma(dlg);
            if (look)
                look(dlg);
        };
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // A box of the dialog or its pages, captioned with the application name.
    static Answer Box(int button = IDOK, const char* photo = "")
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    // Runs the command with the user's answers; the texts they saw.
    Strings Run(std::vector<Answer> answers)
    {
        // The user has to exist before the command, which does not return while the dialog is
        // open. Clearing the log here limits the later comparisons to this run's calls. The texts
        // come back in the order of the answers: seen[0] is the code prompt, seen[1] the dialog.
        User user(std::move(answers));
        Control().ClearLog();
        Command(ID_ADV_MODEM_CONFIG);
        return user.Finish();
    }
    // The calls of the log whose names start with the prefix, without
    // their results.
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // The prefix may stand anywhere in the line, and the text is cut before the arrow:
            // "VyxPstSetImsiMcc(0, 200; t=2000) -> ..." gives "VyxPstSetImsiMcc(0, 200; t=2000)".
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // Sums up how a session ended. Cutting at the semicolon drops the timeout and the closing
    // bracket, leaving "VyxPstLock(1, 0". The tests expect a first argument of 1 and a reset once
    // something was saved, and 0 without a reset when the session was abandoned.
    Strings Locks()
    {
        Strings locks;
        for (const std::string& call : Calls("VyxPstLock"))
            locks.push_back(call.substr(0, call.find(';')));
        // Resets are gathered in a second pass, so they stand after the locks wherever they were
        // in the log: a comparison fixes their number, not their place.
        for (const std::string& call : Calls("VyxResetModem"))
            locks.push_back("reset");
        return locks;
    }
};

TEST_F(ModemConfig, EditsOfBothNamsSurviveSwitchesAndTheOtherNamIsWrittenFirst)
{
    Strings seen = Run({Code("code-prompt-masked"),
                        Dialog([](HWND dlg) {
                            uitest::Photograph("config-cdma-nam1", dlg);
                            EXPECT_EQ("310", Field(dlg, IDC_CFG_MCC));
                            EXPECT_EQ("2065550123", Field(dlg, IDC_CFG_IMSI_S));
                            // Save belongs to the dialog and not to the page, hence the lookup on
                            // dlg. It stays disabled until a field is edited.
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
                            Type(dlg, IDC_CFG_MCC, "311");
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
                            // NAM 1 has an unsaved MCC at this point; the switch must keep it
                            // without writing it.
                            Click(Page(dlg), IDC_CFG_NAM2);
                            // Three-digit groups are coded as their value less 111, so code 0
                            // reads as 111. S2 gives 111 and S1 gives 111, a single digit 0 and
                            // 111, together 1111110111.
                            EXPECT_EQ("1111110111", Field(dlg, IDC_CFG_IMSI_S)) << "what codes 0 and 0 stand for";
                            uitest::Photograph("config-cdma-nam2", dlg);
                            Type(dlg, IDC_CFG_MCC, "312");
                            Click(Page(dlg), IDC_CFG_NAM1);
                            EXPECT_EQ("311", Field(dlg, IDC_CFG_MCC));
                            Click(Page(dlg), IDC_CFG_NAM2);
                            EXPECT_EQ("312", Field(dlg, IDC_CFG_MCC));
                            Click(dlg, IDC_CFG_SAVE);
                            EXPECT_EQ("312", Field(dlg, IDC_CFG_MCC)) << "read back";
                        })});
    ASSERT_EQ(2u, seen.size());
    // The MCC code is the number less 111 when no digit is 0: 311 gives 200 and 312 gives 201.
    // Comparing the whole list also shows that fields left alone are not written, and that NAM 2,
    // on show at the save, comes second.
    EXPECT_EQ((Strings{"VyxPstSetImsiMcc(0, 200; t=2000)", "VyxPstSetImsiMcc(1, 201; t=2000)"}),
              Calls("VyxPstSet"));
    // Two NAMs were written, yet the session is ended once, with one reset.
    EXPECT_EQ((Strings{"VyxPstLock(1, 0", "VyxPstLock(1, 1", "reset"}), Locks());
}

TEST_F(ModemConfig, CdmaTwoPagesOfBothNamsAndThePairDialog)
{
    Answer pair;
    pair.caption = "SID/NID pair 1";
    pair.photo = "config-sidnid-pair";
    pair.look = [](HWND window) {
        EXPECT_EQ("4139", uitest::GetText(GetDlgItem(window, IDC_SIDNID_SID)));
        // 70000 is above the limit of 65535, so OK leads to the error box instead of the list.
        SendMessageA(GetDlgItem(window, IDC_SIDNID_NID), WM_SETTEXT, 0, (LPARAM)"70000");
    };
    Answer nidError;
    nidError.caption = "NID value error";
    nidError.photo = "config-nid-error";
    Answer again = pair;
    again.photo.clear();
    again.look = [](HWND window) {
        // After the error the pair window shows the refused number again, so the user can correct
        // it instead of starting from the stored one.
        EXPECT_EQ("70000", uitest::GetText(GetDlgItem(window, IDC_SIDNID_NID))) << "the entered values";
        SendMessageA(GetDlgItem(window, IDC_SIDNID_SID), WM_SETTEXT, 0, (LPARAM)"");
        SendMessageA(GetDlgItem(window, IDC_SIDNID_NID), WM_SETTEXT, 0, (LPARAM)"");
    };
    Strings seen = Run({Code(), Dialog(
                                    [](HWND dlg) {
                                        // Pages count from 0, so this is the third one.
                                        ShowPage(dlg, 2);
                                        uitest::Photograph("config-cdma2-nam1", dlg);
                                        Click(Page(dlg), IDC_CFG_NAM2);
                                        uitest::Photograph("config-cdma2-nam2", dlg);
                                        Click(Page(dlg), IDC_CFG_NAM1);
                                        HWND list = GetDlgItem(Page(dlg), IDC_CFG_SIDNID_LIST);
                                        // LVM_GETITEMRECT reads the wanted part from the left
                                        // member before it fills the rectangle, so LVIR_BOUNDS has
                                        // to be put there first.
                                        RECT row = {LVIR_BOUNDS};
                                        SendMessageA(list, LVM_GETITEMRECT, 0, (LPARAM)&row);
                                        // A point 5 pixels in from the left edge and halfway down
                                        // lands inside the first row.
                                        LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
                                        // These are the four messages of a real double click, in
                                        // order. They are posted, not sent: the double click opens
                                        // a modal window, and a sent message would hold this
                                        // thread until that window closed, although this thread is
                                        // the one that has to answer it.
                                        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                                        PostMessageA(list, WM_LBUTTONUP, 0, at);
                                        PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                                        PostMessageA(list, WM_LBUTTONUP, 0, at);
                                    },
                                    0, true),
                        pair, nidError, again,
                        Dialog([](HWND dlg) {
                            // The dialog is still on page 2, where the pair was edited, so the
                            // list can be read straight away.
                            HWND list = GetDlgItem(Page(dlg), IDC_CFG_SIDNID_LIST);
                            char text[16] = "";
                            LVITEMA item = {};
                            item.pszText = text;
                            item.cchTextMax = sizeof text;
                            SendMessageA(list, LVM_GETITEMTEXTA, 0, (LPARAM)&item);
                            EXPECT_STREQ("0", text) << "an empty SID is stored as 0";
                            Click(dlg, IDC_CFG_SAVE);
                        })});
    ASSERT_EQ(6u, seen.size());
    EXPECT_NE(std::string::npos, seen[3].find("Value must be between 0 and 65535")) << seen[3];
    Strings writes = Calls("VyxPstSet");
    // Of all the fields of both NAMs, the edited pair list of NAM 1 is the one thing written.
    ASSERT_EQ(1u, writes.size());
    // Both values were emptied, so the data begins with zeros. Only the start is compared, which
    // leaves the remaining pairs open.
    EXPECT_EQ(0u, writes[0].find("VyxPstSetHomeSidNid(0, 00000000")) << writes[0];
}

TEST_F(ModemConfig, ValidationSwitchesToTheFailingNamAndSavesNothing)
{
    Strings seen = Run({Code(), Dialog(
                                    [](HWND dlg) {
                                        // A short MCC is no error: it is padded to 002, so the
                                        // complaint must come from the channel below.
                                        Type(dlg, IDC_CFG_MCC, "2");
                                        // One above the largest channel allowed, 2047.
                                        Type(dlg, IDC_CFG_PRI_CHAN_A, "2048");
                                        // With NAM 2 on show, Save has to check the hidden NAM as
                                        // well and bring it back for the user to see the wrong
                                        // field.
                                        Click(Page(dlg), IDC_CFG_NAM2);
                                    },
                                    IDC_CFG_SAVE, true),
                        Box(IDOK, "config-validation"), Dialog([](HWND dlg) {
                            EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(Page(dlg), IDC_CFG_NAM1), BM_GETCHECK, 0, 0));
                            EXPECT_EQ("002", Field(dlg, IDC_CFG_MCC)) << "padded";
                        }, IDCANCEL)});
    ASSERT_EQ(4u, seen.size());
    EXPECT_NE(std::string::npos, seen[2].find("Please enter a number between 1 and 2047.")) << seen[2];
    // The valid MCC is held back too: one failing field stops the whole save.
    EXPECT_TRUE(Calls("VyxPstSet").empty());
    EXPECT_EQ((Strings{"VyxPstLock(0, 0", "VyxPstLock(0, 1"}), Locks()) << "Esc before a save abandons";
}

TEST_F(ModemConfig, AFailingImsiS1WriteSkipsS2ThenTheCdmaPageApplies)
{
    // No IMSI is typed in this test, yet the S1 write is expected: the new MDN brings it about.
    ASSERT_TRUE(Control().Fail("VyxPstSetImsiMS1", 1));
    Run({Code(), Dialog([](HWND dlg) {
             Type(dlg, IDC_CFG_MDN, "4255550100");
             Type(dlg, IDC_CFG_MCC, "311");
             Click(dlg, IDC_CFG_SAVE);
         })});
    Strings writes = Calls("VyxPstSet");
    // Three writes and no more: S2 would follow S1 and is missing, while the MCC after it is still
    // written as 311 - 111 = 200.
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ("VyxPstSetDirNumPcs(0, \"4255550100\"; t=1000)", writes[0]);
    EXPECT_EQ(0u, writes[1].find("VyxPstSetImsiMS1(0, "));
    EXPECT_EQ("VyxPstSetImsiMcc(0, 200; t=2000)", writes[2]);
}

TEST_F(ModemConfig, ClosePathsEndTheProgrammingSession)
{
    const struct {
        const char* name;
        bool edit;             // an MCC typed before anything else
        bool save;             // Save pressed, then MCC typed again
        int button;            // how the dialog is left
        // A value other than 0 also tells the script that the dialog stays open behind the
        // question.
        int answer;            // the save question's answer, 0 when none is asked
        Strings locks;
        int writes;
    } rows[] = {
        {"nothing changed", false, false, IDC_CFG_CLOSE, 0, {"VyxPstLock(0, 0", "VyxPstLock(0, 1"}, 0},
        {"save, edit, close, no", true, true, IDC_CFG_CLOSE, IDNO,
         {"VyxPstLock(1, 0", "VyxPstLock(1, 1", "reset"}, 1},
        {"edit, close, yes", true, false, IDC_CFG_CLOSE, IDYES, {"VyxPstLock(1, 0", "VyxPstLock(1, 1", "reset"}, 1},
        {"edit, close, cancel, esc", true, false, IDC_CFG_CLOSE, IDCANCEL, {"VyxPstLock(0, 0", "VyxPstLock(0, 1"}, 0},
        {"esc after a save", true, true, IDCANCEL, 0, {"VyxPstLock(1, 0", "VyxPstLock(1, 1", "reset"}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that saved leaves the manager in StateSessionOpened. Without this, the cancel row,
        // which follows such a row and expects StateIdle, would fail on the leftover state.
        s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
        std::vector<Answer> answers = {Code(), Dialog(
                                                   [&row](HWND dlg) {
                                                       if (row.edit)
                                                           Type(dlg, IDC_CFG_MCC, "311");
                                                       // The second edit leaves something unsaved after the
                                                       // save, so Close has a reason to ask. It must not
                                                       // reach the modem: these rows still expect one
                                                       // write.
                                                       if (row.save) {
                                                           Click(dlg, IDC_CFG_SAVE);
                                                           Type(dlg, IDC_CFG_MCC, "312");
                                                       }
                                                   },
                                                   row.button, row.answer != 0)};
        if (row.answer)
            answers.push_back(Box(row.answer));
        // Cancel returns to the dialog, which needs one more answer to be left; Esc does so
        // without asking again.
        if (row.answer == IDCANCEL)
            answers.push_back(Dialog(nullptr, IDCANCEL));
        Run(answers);
        EXPECT_EQ(row.locks, Locks());
        EXPECT_EQ((size_t)row.writes, Calls("VyxPstSet").size());
        // The expected state follows from the row's own locks: a reset goes with
        // StateSessionOpened, no reset with StateIdle.
        bool reset = !row.locks.empty() && row.locks.back() == "reset";
        EXPECT_EQ(reset ? CObjConnMgr::StateSessionOpened : CObjConnMgr::StateIdle, s_dlg->m_pConnMgr->m_nState);
        Control().ClearLog();
        // A reset modem needs time before it answers again. The next row opens the dialog anew, so
        // it waits here for up to 10 seconds.
        ASSERT_TRUE(uitest::WaitUntil([this] { return VyxIsModemReady(1000) == VYX_RC_OK; }, 10000));
    }
}

TEST_F(ModemConfig, CloseYesWithAFailingPageStaysOpenAndWritesNothing)
{
    // Five digits where ten are needed: Yes on the save question then meets the validation error,
    // and the dialog has to be answered again.
    Strings seen = Run({Code(), Dialog([](HWND dlg) { Type(dlg, IDC_CFG_IMSI_S, "12345"); }, IDC_CFG_CLOSE, true),
                        Box(IDYES, "config-save-question"),
                        Box(IDOK), Dialog(nullptr, IDCANCEL)});
    // The fifth text is the dialog's second appearance, which shows that the failed save did not
    // close it.
    ASSERT_EQ(5u, seen.size());
    EXPECT_NE(std::string::npos, seen[2].find("Would you like to save changes?")) << seen[2];
    EXPECT_NE(std::string::npos, seen[3].find("IMSI must be exactly 10 digits.")) << seen[3];
    EXPECT_TRUE(Calls("VyxPstSet").empty());
}

TEST_F(ModemConfig, TheMainWindowsCancelClosesThePairDialogToo)
{
    Answer pair;
    pair.caption = "SID/NID pair 1";
    // The cancel goes to the configuration dialog underneath, found by the Windows dialog class
    // and its caption, while the pair window is still open. Posting lets this callback return at
    // once.
    pair.look = [](HWND) { PostMessageA(FindWindowA("#32770", kDialog), WM_COMMAND, IDCANCEL, 0); };
    // The user presses nothing here, so the pair window can go only through the cancel.
    pair.button = 0;
    pair.stays = true;
    Strings seen = Run({Code(), Dialog(
                                    [](HWND dlg) {
                                        ShowPage(dlg, 2);
                                        HWND list = GetDlgItem(Page(dlg), IDC_CFG_SIDNID_LIST);
                                        RECT row = {LVIR_BOUNDS};
                                        SendMessageA(list, LVM_GETITEMRECT, 0, (LPARAM)&row);
                                        LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
                                        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                                        PostMessageA(list, WM_LBUTTONUP, 0, at);
                                        PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                                        PostMessageA(list, WM_LBUTTONUP, 0, at);
                                    },
                                    0, true),
                        pair});
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(nullptr, FindWindowA("#32770", kDialog));
    EXPECT_EQ(nullptr, FindWindowA("#32770", "SID/NID pair 1"));
    // The main window must also drop its pointer, or it would go on referring to a closed dialog.
    EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);
    EXPECT_EQ((Strings{"VyxPstLock(0, 0", "VyxPstLock(0, 1"}), Locks());
}

// The main window's cancel may arrive while the save question is open: the
// session is ended once, by the cancel, and the answer changes nothing.
TEST_F(ModemConfig, ACancelDuringTheSaveQuestionEndsTheSessionOnce)
{
    // Yes is the answer that would save, so an empty list of writes shows that it came to nothing.
    Answer question = Box(IDYES);
    question.look = [](HWND) { PostMessageA(FindWindowA("#32770", kDialog), WM_COMMAND, IDCANCEL, 0); };
    Run({Code(), Dialog([](HWND dlg) { Type(dlg, IDC_CFG_MCC, "311"); }, IDC_CFG_CLOSE, true), question});
    EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);
    EXPECT_TRUE(Calls("VyxPstSet").empty());
    // Ending the session a second time would add further locks to this list.
    EXPECT_EQ((Strings{"VyxPstLock(0, 0", "VyxPstLock(0, 1"}), Locks());
}

TEST_F(ModemConfig, EnterPressesNothingAndOneNamHidesTheSecond)
{
    g_pAppData->m_prefs.m_pri.m_bSingleNam = 1;
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = Page(dlg);
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_CFG_NAM2)));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CFG_NAM1)));
             EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(page, IDC_CFG_NAM1), BM_GETCHECK, 0, 0));
             // An unsaved edit enables Save, so that Enter would have something to write if it
             // pressed a button.
             Type(dlg, IDC_CFG_MCC, "311");
             HWND edit = GetDlgItem(page, IDC_CFG_MCC);
             // The key is posted so that it passes through the dialog's message loop, where Enter
             // is turned into a button press. Sent straight to the edit, it would bypass that step
             // and prove nothing.
             PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
             PostMessageA(edit, WM_KEYUP, VK_RETURN, 0);
             // Posted keys are handled later, so the checks have to wait until the dialog has
             // worked through them.
             uitest::WaitForIdle(dlg);
             EXPECT_TRUE(IsWindow(dlg));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE))) << "nothing saved";
         }, IDCANCEL)});
    EXPECT_TRUE(Calls("VyxPstSet").empty());
}

// The prompt as other windows use it: plain, digits only, limited, and
// emptied by Cancel.
TEST_F(ModemConfig, CodePromptPlainDigitsOnlyAndCancelEmpties)
{
    Answer plain;
    plain.caption = "Callback No";
    plain.photo = "code-prompt-plain";
    plain.button = IDCANCEL;
    plain.look = [](HWND window) {
        HWND edit = GetDlgItem(window, IDC_CODE_ENTRY);
        // A password character of 0 means that the digits are shown as typed.
        EXPECT_EQ(0, SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0));
        EXPECT_EQ("5551234", uitest::GetText(edit));
        // WM_CHAR goes the way of a typed key, where the letter is refused; setting the text would
        // not try that.
        SendMessageA(edit, WM_CHAR, 'a', 0);
        EXPECT_EQ("5551234", uitest::GetText(edit)) << "digits only";
        EXPECT_EQ(32, SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    };
    // DoModal blocks this thread, so the user must be ready before it, as in Run.
    User user({plain});
    CDlgCodePrompt prompt;
    prompt.m_strCaption = "Callback No";
    prompt.m_strPrompt = "Please enter your new callback number";
    prompt.m_bPassword = 0;
    prompt.m_bDigitsOnly = 1;
    prompt.m_nMaxChars = 32;
    prompt.m_strCode = "5551234";
    EXPECT_EQ(IDCANCEL, prompt.DoModal());
    ASSERT_EQ(1u, user.Finish().size());
    // The prompt began with 5551234, so an empty code here comes from Cancel and not from a field
    // never filled.
    EXPECT_TRUE(prompt.m_strCode.IsEmpty());
}

}  // namespace
