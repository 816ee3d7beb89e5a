// The Modem Settings, Security and Security-2 pages under Wine, in the
// Modem Configuration dialog opened by the main window's command, driven by
// control ids and photographed; what Save wrote is read back from the
// simulated modem's call log, the lock from the connection manager and the
// main window's menu.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

// Serves both as the caption of the dialog's scripted answers and in the FindWindowA lookups, so a
// new dialog title is followed here once.
const char kDialog[] = "Modem Configuration";

// The property sheet sits in the dialog as a child of the standard dialog class #32770, and
// FindWindowExA gives the first such child. Without one the handle is NULL and the messages sent
// through it return 0.
HWND Sheet(HWND dialog)
{
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

// Reads the tabs' texts from the sheet's tab control, so the positions are those the user sees,
// from left to right.
Strings Captions(HWND dialog)
{
    HWND tab = (HWND)SendMessageA(Sheet(dialog), PSM_GETTABCONTROL, 0, 0);
    Strings captions;
    for (int i = 0; i < TabCtrl_GetItemCount(tab); i++) {
        char text[64] = "";
        TCITEMA item = {};
        // TCIF_TEXT asks for the text alone; a caption of 64 characters or more would be cut to
        // fit the buffer.
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, i, (LPARAM)&item);
        captions.push_back(text);
    }
    return captions;
}

// The whole caption must match, so "Security" does not find "Security-2". A page that is absent
// gives -1, which the order checks then fail on.
int IndexOf(HWND dialog, const char* caption)
{
    Strings captions = Captions(dialog);
    auto it = std::find(captions.begin(), captions.end(), caption);
    return it == captions.end() ? -1 : (int)(it - captions.begin());
}

HWND CurrentPage(HWND dialog)
{
    return (HWND)SendMessageA(Sheet(dialog), PSM_GETCURRENTPAGEHWND, 0, 0);
}

// Returns the page that is current after the request, not the one asked for: when the old page
// refuses to be left, the old page's handle comes back.
HWND ShowPage(HWND dialog, const char* caption)
{
    SendMessageA(Sheet(dialog), PSM_SETCURSEL, IndexOf(dialog, caption), 0);
    return CurrentPage(dialog);
}

std::string Text(HWND page, int id)
{
    return uitest::GetText(GetDlgItem(page, id));
}

// Replaces the whole text. A single-line edit control tells its parent of the change as it does
// for typing, and that is how the dialog can learn of the edit.
void Type(HWND page, int id, const char* text)
{
    SendMessageA(GetDlgItem(page, id), WM_SETTEXT, 0, (LPARAM)text);
}

// The message is sent, not posted, so the parent's handler has finished on return and the checks
// can follow at once. A button whose handler raises a box is therefore pressed through the Answer
// instead, where the next answer can deal with the box.
void Click(HWND window, int id)
{
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

bool Checked(HWND page, int id)
{
    return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Gives an empty string when nothing is selected. The text comes back exactly as the list holds
// it, trailing space included, as in "NAM 2 ".
std::string Selected(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    int index = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return "";
    // CB_GETLBTEXT is not told the buffer's size, so the entries of the lists read here must stay
    // below 64 characters.
    char text[64] = "";
    SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)text);
    return text;
}

// CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent by hand after it;
// without that the page would not hear of the choice and Save would stay disabled.
void Choose(HWND page, int id, int index)
{
    HWND combo = GetDlgItem(page, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

// A plain edit control answers 0, a masked one the character it draws in place of the text.
bool Masked(HWND page, int id)
{
    return SendMessageA(GetDlgItem(page, id), EM_GETPASSWORDCHAR, 0, 0) != 0;
}

// Asks for the focus of the dialog's own thread, since GetFocus tells just about the calling
// thread. The structure's size must be filled in or the call fails.
HWND Focus(HWND dialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info);
    return info.hwndFocus;
}

// Repaints the dialog and its children before the picture is taken, so the photograph does not
// show a control that is still waiting for its paint message.
void Photo(const char* name, HWND dialog)
{
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(uitest::Photograph(name, dialog)) << name;
}

// Each test sets the simulated modem, the preferences and the connection manager, then has Run
// open the dialog with a list of answers, one for each window in the order they come up. Checks on
// the pages run inside the answers while the dialog is open; the call log is read after Run. The
// main window and the modem are shared, so SetUp and TearDown put the values the tests change back
// to a known state.
class CfgSecurityPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
        // The credentials start empty, so a test that fills one of them knows the others show
        // nothing and that Clear has nothing to do on them.
        for (const char* key : {"pst.papUserId", "pst.papPassword", "nam0.sipUserId", "nam0.sipPassword",
                                "nam1.sipUserId", "nam1.sipPassword"})
            ASSERT_TRUE(Control().Set(key, ""));
        // The modem starts unlocked with a valid four-digit code, so Security-2 can be left and
        // saved unless a test types a bad code.
        ASSERT_TRUE(Control().Set("lock.status", "0"));
        ASSERT_TRUE(Control().Set("lock.code", "1234"));
        SetLocked(FALSE);
    }
    // Puts the shared state back here and not just at the end of a test, because a failed ASSERT
    // leaves the test body early and skips whatever resets follow it. The base class comes last,
    // while the main window is still in use above it.
    void TearDown() override
    {
        g_pAppData->m_bShuttingDown = FALSE;
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
        s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
        SetLocked(FALSE);
        Control().ClearFaults();
        MainWindowTest::TearDown();
    }

    // Sets the connection manager's flag and refreshes the menus; the modem's own lock.status is
    // separate, and a test that wants both to agree must set both.
    static void SetLocked(BOOL bLocked)
    {
        s_dlg->m_pConnMgr->m_bModemLocked = bLocked ? 1 : 0;
        s_dlg->UpdateMenus();
    }
    // How many Unlock items the Tools menu holds (one while locked).
    static int UnlockItems()
    {
        CMenu* pTools = s_dlg->m_pMainMenu->GetSubMenu(1);
        int count = 0;
        // A missing submenu counts as 0. Submenus and separators do not carry the Unlock id, so
        // they add nothing; the comparison's result, 0 or 1, is what is summed.
        for (UINT i = 0; pTools && i < pTools->GetMenuItemCount(); i++)
            count += pTools->GetMenuItemID(i) == ID_TOOLS_UNLOCK;
        return count;
    }

    // Answers the authentication dialog that comes before the configuration dialog, which is why
    // it leads each list given to Run. The first test looks for this same code on the Modem
    // Settings page.
    static Answer Code()
    {
        Answer spc;
        spc.caption = "Authentication";
        spc.entry = "000000";
        return spc;
    }
    // The look runs on the open dialog, then the button is pressed. Give stays as true when the
    // press does not simply close the dialog, as when a page refuses Save or a box comes up over
    // it; the answers after it then deal with the box and with the dialog again.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDC_CFG_CLOSE, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // For the class library's message boxes, which carry the application's name as their caption.
    // A photo name, if given, has the box pictured.
    static Answer Box(int button = IDOK, const char* photo = "")
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    // A box of the application's own, captioned with its title.
    static Answer AppBox(int button = IDOK, const char* photo = "")
    {
        Answer box = Box(button, photo);
        box.caption = (LPCSTR)CUtility::GetAppTitle();
        return box;
    }
    // The user must be in place before the command, since the command brings up the first window
    // that needs an answer. The log is cleared just before it, so Calls and Writes tell of this
    // opening alone. The result has one text per window, in the order of the answers: seen[0] is
    // the authentication, seen[1] the dialog.
    Strings Run(std::vector<Answer> answers)
    {
        User user(std::move(answers));
        Control().ClearLog();
        Command(ID_ADV_MODEM_CONFIG);
        return user.Finish();
    }
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            // Cuts the line from the prefix up to the " ->" before the result, leaving the name
            // and arguments. A line without an arrow is kept to its end, since substr clamps the
            // length.
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // The writes of the pages, in the order made, until the session ends.
    Strings Writes()
    {
        Strings writes;
        // Stops at the first VyxPstLock, so calls made while the session is being ended are not
        // taken for writes of the pages.
        for (const std::string& call : Calls("Vyx")) {
            std::string name = call.substr(0, call.find('('));
            if (name == "VyxPstLock")
                break;
            // The match is case-sensitive: VyxPstSetSci counts, VyxResetModem does not.
            if (name.find("Set") != std::string::npos)
                writes.push_back(call);
        }
        return writes;
    }
};

// Opens the dialog once, walks the three pages without changing anything and compares what they
// show with the values set below. It then checks that looking alone enabled no Save and wrote
// nothing.
TEST_F(CfgSecurityPages, TheThreePagesShowTheModemAtTheirPlaces)
{
    // A value outside the list's eight entries, to show that an unknown one selects nothing
    // instead of a neighbour.
    ASSERT_TRUE(Control().Set("pst.sci", "9"));
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    ASSERT_TRUE(Control().Set("pst.otkslCounter", "7"));
    ASSERT_TRUE(Control().Set("pst.otkslMaxFailures", "3"));
    ASSERT_TRUE(Control().Set("pst.warDate", "06/30/2006"));
    ASSERT_TRUE(Control().Set("pst.spcChgEnabled", "1"));
    ASSERT_TRUE(Control().Set("pst.papUserId", "ann@qnc.example"));
    ASSERT_TRUE(Control().Set("pst.papPassword", "papword"));
    ASSERT_TRUE(Control().Set("nam0.sipUserId", "2065550123@sip.example"));
    ASSERT_TRUE(Control().Set("nam0.sipPassword", "sipword"));
    ASSERT_TRUE(Control().Set("nam1.sipUserId", "nam2@sip.example"));
    ASSERT_TRUE(Control().Set("lock.autoLock", "1"));
    Run({Code(), Dialog([](HWND dlg) {
             // The first page, with Security and Security-2 between
             // Features/Alerts and Data.
             EXPECT_EQ(0, IndexOf(dlg, "Modem Settings"));
             int security = IndexOf(dlg, "Security");
             EXPECT_LT(IndexOf(dlg, "Features/Alerts"), security);
             // The three captions are compared by neighbouring positions, not by fixed numbers, so
             // a page added before them does not break the check.
             EXPECT_EQ(security + 1, IndexOf(dlg, "Security-2"));
             EXPECT_EQ(security + 2, IndexOf(dlg, "Data"));

             HWND page = CurrentPage(dlg);
             // Selecting the page that is already current returns the same window, which proves it
             // was the one shown on opening.
             EXPECT_EQ(page, ShowPage(dlg, "Modem Settings")) << "shown on opening";
             EXPECT_EQ("000000", Text(page, IDC_SET_SPC)) << "the code the unlock took";
             for (int id : {IDC_SET_SPC, IDC_SET_FIELD_SERVICE, IDC_SET_OTKSL})
                 EXPECT_TRUE(Masked(page, id)) << id;
             EXPECT_FALSE(Masked(page, IDC_SET_WARRANTY));
             // The code is read-only but not disabled: it takes the initial focus below, which a
             // disabled field could not.
             EXPECT_TRUE(GetWindowLongA(GetDlgItem(page, IDC_SET_SPC), GWL_STYLE) & ES_READONLY);
             for (int id : {IDC_SET_FIELD_SERVICE, IDC_SET_WARRANTY, IDC_SET_OTKSL, IDC_SET_OTKSL_SET,
                            IDC_SET_OTKSL_CLEAR, IDC_SET_AUTO_NAM, IDC_SET_SPC_CHANGE})
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
             // Disabled fields still show what the modem holds.
             EXPECT_EQ("06/30/2006", Text(page, IDC_SET_WARRANTY));
             EXPECT_EQ("7", Text(page, IDC_SET_OTKSL_USES));
             EXPECT_EQ("3", Text(page, IDC_SET_OTKSL_FAILURES));
             EXPECT_EQ("", Selected(page, IDC_SET_SCI)) << "9 is not in the list";
             EXPECT_EQ(8, (int)SendDlgItemMessageA(page, IDC_SET_SCI, CB_GETCOUNT, 0, 0));
             // The modem counts NAMs from 0, so the value 1 set above is the list's "NAM 2 ".
             EXPECT_EQ("NAM 2 ", Selected(page, IDC_SET_CURRENT_NAM));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SET_CURRENT_NAM)));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SET_SCI)));
             EXPECT_TRUE(Checked(page, IDC_SET_SPC_CHANGE));
             EXPECT_EQ(GetDlgItem(page, IDC_SET_SPC), Focus(dlg));
             Photo("config-settings", dlg);

             page = ShowPage(dlg, "Security");
             EXPECT_EQ("ann@qnc.example", Text(page, IDC_SEC_PAP_USER));
             EXPECT_EQ("papword", Text(page, IDC_SEC_PAP_PASSWORD));
             EXPECT_EQ("2065550123@sip.example", Text(page, IDC_SEC_SIP1_USER));
             EXPECT_EQ("nam2@sip.example", Text(page, IDC_SEC_SIP2_USER));
             EXPECT_EQ("", Text(page, IDC_SEC_SIP2_PASSWORD));
             for (int id : {IDC_SEC_PAP_PASSWORD, IDC_SEC_SIP1_PASSWORD, IDC_SEC_SIP2_PASSWORD})
                 EXPECT_TRUE(Masked(page, id)) << id;
             for (int id : {IDC_SEC_PAP_USER, IDC_SEC_SIP1_USER, IDC_SEC_SIP2_USER})
                 EXPECT_FALSE(Masked(page, id)) << id;
             EXPECT_EQ(GetDlgItem(page, IDC_SEC_PAP_USER), Focus(dlg));
             Photo("config-security", dlg);

             page = ShowPage(dlg, "Security-2");
             // lock.autoLock 1 is the list's second entry; with the simulated modem's untouched
             // value the list shows "never", as the Reset test below checks.
             EXPECT_EQ("on power up", Selected(page, IDC_SEC2_LOCK_MODE));
             EXPECT_EQ("1234", Text(page, IDC_SEC2_LOCK_CODE));
             EXPECT_TRUE(Masked(page, IDC_SEC2_LOCK_CODE));
             EXPECT_FALSE(Checked(page, IDC_SEC2_LOCK_MODEM));
             EXPECT_EQ(GetDlgItem(page, IDC_SEC2_LOCK_CODE), Focus(dlg));
             Photo("config-security2", dlg);
             // Visiting the three pages must not count as a change.
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(1u, Calls("VyxPstGetServProgCode").size()) << "read once per opening";
}

// Opens the dialog twice: first with the single-NAM preference, where the list is disabled, then
// without it, where both lists are changed and saved.
TEST_F(CfgSecurityPages, CurrentNamIsDisabledOnASingleNamModemAndItsSecondEntryWritesOne)
{
    ASSERT_TRUE(Control().Set("pst.currentNam", "0"));
    // Set before the dialog opens, since the page takes the preference into account while it fills
    // its list.
    g_pAppData->m_prefs.m_pri.m_bSingleNam = 1;
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "Modem Settings");
             EXPECT_EQ("NAM 1 ", Selected(page, IDC_SET_CURRENT_NAM));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SET_CURRENT_NAM)));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SET_SCI)));
             Photo("config-settings-single-nam", dlg);
             // Reset reads again: the list stays disabled.
             SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_RESET, BN_CLICKED), 0);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SET_CURRENT_NAM)));
         })});
    EXPECT_TRUE(Writes().empty());

    g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "Modem Settings");
             // The second entry has index 1, and the modem's NAMs count from 0, so 1 is what gets
             // written.
             Choose(page, IDC_SET_CURRENT_NAM, 1);
             Choose(page, IDC_SET_SCI, 1);
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_EQ("NAM 2 ", Selected(page, IDC_SET_CURRENT_NAM)) << "read back";
             EXPECT_EQ("1", Selected(page, IDC_SET_SCI));
         })});
    // The NAM was chosen first but the SCI is written first: the page writes in its own order, not
    // in the order of the edits.
    EXPECT_EQ((Strings{"VyxPstSetSci(1; t=2000)", "VyxPstSetCurrentNam(1; t=2000)"}), Writes());
}

// Edits made from the last page back to the first are written in the
// dialog's order; Reset forgets them on every page.
TEST_F(CfgSecurityPages, SaveTakesThePagesInTheDialogsOrderAndResetForgetsThem)
{
    // Changes five pages from the back to the front, the reverse of the order expected in the log.
    // It ends on Modem Settings, which is why the check after Reset can use CurrentPage there.
    auto edit = [](HWND dlg) {
        Type(ShowPage(dlg, "Data"), IDC_DATA_PKT_DIAL, "#777");
        Choose(ShowPage(dlg, "Security-2"), IDC_SEC2_LOCK_MODE, 1);
        Type(ShowPage(dlg, "Security"), IDC_SEC_PAP_USER, "pap@example");
        Click(ShowPage(dlg, "Features/Alerts"), IDC_FEAT_MINUTE_ALERT);
        Choose(ShowPage(dlg, "Modem Settings"), IDC_SET_SCI, 4);
    };
    Run({Code(), Dialog([&edit](HWND dlg) {
             edit(dlg);
             SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_RESET, BN_CLICKED), 0);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             // Back from the chosen 4 to the modem's 2, read afresh and not merely unmarked.
             EXPECT_EQ("2", Selected(CurrentPage(dlg), IDC_SET_SCI)) << "read again";
             EXPECT_EQ("", Text(ShowPage(dlg, "Security"), IDC_SEC_PAP_USER));
             EXPECT_EQ("never", Selected(ShowPage(dlg, "Security-2"), IDC_SEC2_LOCK_MODE));
         })});
    EXPECT_TRUE(Writes().empty());

    // The same edits once more in a new opening, now saved. Save goes back to disabled because the
    // written values are no longer changes.
    Run({Code(), Dialog([&edit](HWND dlg) {
             edit(dlg);
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    // One write for each edited page and in the order of the tabs: Modem Settings,
    // Features/Alerts, Security, Security-2, Data. The dial string goes out with a time-out of
    // 1000 where the other four have 2000.
    EXPECT_EQ((Strings{"VyxPstSetSci(4; t=2000)", "VyxPstSetMinuteCallBeep(1; t=2000)",
                       "VyxPstSetPapUserId(\"pap@example\"; t=2000)", "VyxPstSetModemAutoPowerLock(1; t=2000)",
                       "VyxPstSetPktCallDialString(\"#777\"; t=1000)"}),
              Writes());
}

TEST_F(CfgSecurityPages, ClearEmptiesOnlyAFilledFieldAndSaveWritesItAlone)
{
    ASSERT_TRUE(Control().Set("nam1.sipPassword", "secret"));
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "Security");
             // SetUp left this field empty, so Clear makes no change and must not enable Save.
             Click(page, IDC_SEC_PAP_USER_CLEAR);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE))) << "nothing to clear";
             Click(page, IDC_SEC_SIP2_PASSWORD_CLEAR);
             EXPECT_EQ("", Text(page, IDC_SEC_SIP2_PASSWORD));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    // The empty text is itself written, as a single call; the other fields of the page, being
    // unchanged, cause none.
    EXPECT_EQ(Strings{"VyxPstSetSip2Password(\"\"; t=2000)"}, Writes());
    EXPECT_EQ("", Control().Get("nam1.sipPassword"));
}

// Six answers: the code, the dialog saved with "123", the message, the dialog asked to change
// page, the message again, and the dialog cancelled. The page change is posted, because a sent one
// would not return until the box it raises had been answered, and that box is for the next answer.
TEST_F(CfgSecurityPages, AShortLockCodeKeepsThePageAndWritesNothing)
{
    Strings seen = Run({Code(),
                        Dialog(
                            [](HWND dlg) {
                                HWND page = ShowPage(dlg, "Security-2");
                                Type(page, IDC_SEC2_LOCK_CODE, "123");
                            },
                            IDC_CFG_SAVE, true),
                        Box(IDOK, "config-security2-code"),
                        Dialog(
                            [](HWND dlg) {
                                HWND page = CurrentPage(dlg);
                                // After the message the focus is back in the field at fault, on
                                // the page that was kept.
                                EXPECT_EQ(GetDlgItem(page, IDC_SEC2_LOCK_CODE), Focus(dlg));
                                // Leaving the page is refused the same way.
                                PostMessageA(Sheet(dlg), PSM_SETCURSEL, IndexOf(dlg, "Data"), 0);
                            },
                            0, true),
                        Box(IDOK), Dialog(
                                       [](HWND dlg) {
                                           // Asks the tab control itself, so a tab that moved
                                           // while its page stayed would be noticed.
                                           EXPECT_EQ(IndexOf(dlg, "Security-2"),
                                                     (int)SendMessageA((HWND)SendMessageA(Sheet(dlg),
                                                                                          PSM_GETTABCONTROL, 0, 0),
                                                                       TCM_GETCURSEL, 0, 0));
                                       },
                                       IDCANCEL)});
    // The size is asserted first because the boxes are then taken by index: 2 for Save, 4 for the
    // page change.
    ASSERT_EQ(6u, seen.size());
    EXPECT_NE(std::string::npos, seen[2].find("Lock code must be exactly 4 digits.")) << seen[2];
    EXPECT_NE(std::string::npos, seen[4].find("Lock code must be exactly 4 digits.")) << seen[4];
    EXPECT_TRUE(Writes().empty());
}

// Each case clicks the lock box on Security-2, saves, answers the boxes that follow and looks at
// the reloaded page. The outcome is then compared in four places: the calls written, the modem's
// lock.status, the connection manager's flag and, for the unlock, the menu.
TEST_F(CfgSecurityPages, LockingAsksAndUnlockingClearsTheFlagAndTheMenu)
{
    struct Case {
        const char* name;
        const char* status;  // lock.status before
        // True puts the connection manager into StateInUse before the dialog opens.
        bool call;
        // Name of the modem call that is made to fail, or nullptr for none. A failed call is still
        // logged, so it appears among the writes as well.
        const char* failSet;
        std::vector<Answer> boxes;
        std::vector<std::string> texts;  // of the boxes, in order
        Strings writes;
        bool lockedAfter;
    };
    const Case cases[] = {
        {"during a call", "0", true, nullptr, {AppBox(IDOK, "config-security2-in-use")},
         {"The modem is currently in use."}, {}, false},
        {"answered No", "0", false, nullptr, {AppBox(IDNO, "config-security2-ask")},
         {"You have requested to lock the modem.\n\nWould you like to continue?"}, {}, false},
        {"answered Yes", "0", false, nullptr, {AppBox(IDYES)}, {"You have requested to lock the modem."},
         {"VyxPstSetModemAccessLock(1; t=2000)"}, true},
        {"a failed lock", "0", false, "VyxPstSetModemAccessLock", {AppBox(IDYES), AppBox(IDOK, "config-security2-failed")},
         {"You have requested to lock the modem.", "Failed to lock modem."}, {"VyxPstSetModemAccessLock(1; t=2000)"},
         false},
        {"unticked", "1", false, nullptr, {}, {}, {"VyxPstSetModemAccessLock(0; t=2000)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Control().Set("lock.status", c.status));
        // Brings the manager's flag in line with the modem's status; the menu check after it
        // proves the starting point, one Unlock item or none.
        SetLocked(c.status[0] == '1');
        ASSERT_EQ(c.status[0] == '1' ? 1 : 0, UnlockItems());
        if (c.call)
            s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateInUse;
        if (c.failSet)
            ASSERT_TRUE(Control().Fail(c.failSet, 1, 1));
        std::vector<Answer> answers = {Code(), Dialog(
                                                   [](HWND dlg) {
                                                       HWND page = ShowPage(dlg, "Security-2");
                                                       // A click toggles, so the same step asks for a lock
                                                       // in the cases that start at "0" and for an unlock
                                                       // in the one that starts at "1".
                                                       Click(page, IDC_SEC2_LOCK_MODEM);
                                                   },
                                                   IDC_CFG_SAVE, true)};
        answers.insert(answers.end(), c.boxes.begin(), c.boxes.end());
        std::string state = c.lockedAfter ? "1" : "0";
        // The dialog is still open after the boxes, with Security-2 current. The box must show the
        // modem's real state: unticked again after No or a failure, ticked after a lock that
        // worked.
        answers.push_back(Dialog([state](HWND dlg) {
            EXPECT_EQ(state == "1", Checked(CurrentPage(dlg), IDC_SEC2_LOCK_MODEM)) << "reloaded from the modem";
        }, IDCANCEL));
        Strings seen = Run(answers);
        // Back to idle before any check, so a call of this case cannot reach the next one.
        s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
        // Three windows besides the boxes: the authentication and the dialog twice. The failed
        // lock has two boxes, so five texts, with the boxes at 2 and 3.
        ASSERT_EQ(c.texts.size() + 3, seen.size());
        for (size_t i = 0; i < c.texts.size(); i++)
            EXPECT_NE(std::string::npos, seen[2 + i].find(c.texts[i])) << seen[2 + i];
        EXPECT_EQ(c.writes, Writes());
        EXPECT_EQ(state, Control().Get("lock.status"));
        bool flagged = s_dlg->m_pConnMgr->IsModemLocked() != FALSE;
        // A flag set beforehand may remain only if nothing was written. The unticked case wrote
        // its 0, so its flag must be gone; for the others this comes down to lockedAfter.
        EXPECT_EQ(c.lockedAfter || (c.status[0] == '1' && c.writes.empty()), flagged);
        if (std::string(c.name) == "unticked")
            EXPECT_EQ(0, UnlockItems()) << "the menus refreshed";
    }
}

// The program ends, or the main window's close-all cancels the dialog,
// while a box of the lock or the code check is up: nothing is written or
// touched after it, and the programming session is abandoned.
TEST_F(CfgSecurityPages, TheExitUnderEachBoxLeavesTheModemAlone)
{
    // Each case names the box under which the exit comes and what has to happen to raise it;
    // button is the answer that box still gets after the exit.
    struct Case {
        const char* name;
        bool call;
        const char* failSet;
        const char* code;  // typed into the lock code; nullptr: the box ticked
        int boxesBefore;   // boxes answered before the one the exit comes under
        int button;
    };
    const Case cases[] = {
        {"the in-use box", true, nullptr, nullptr, 0, IDOK},
        {"the lock question", false, nullptr, nullptr, 0, IDYES},
        {"the failed-lock box", false, "VyxPstSetModemAccessLock", nullptr, 1, IDOK},
        {"the lock code's message", false, nullptr, "12", 0, IDOK},
    };
    for (const Case& c : cases) {
        // Both ways out share the posted cancel; the program exit also has the shutting-down flag
        // set.
        for (bool exiting : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (exiting ? ", program exit" : ", dialog cancelled"));
            // Set again each round, because the round before has written "typed" over the user id.
            ASSERT_TRUE(Control().Set("lock.status", "0"));
            ASSERT_TRUE(Control().Set("pst.papUserId", "kept"));
            SetLocked(FALSE);
            if (c.call)
                s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateInUse;
            if (c.failSet)
                ASSERT_TRUE(Control().Fail(c.failSet, 1, 1));
            // A string cannot be made from a null pointer, so no code becomes an empty one, which
            // the look below reads as ticking the box instead.
            std::string code = c.code ? c.code : "";
            std::vector<Answer> answers = {Code(), Dialog(
                                                       [code](HWND dlg) {
                                                           // A change on an earlier page and on a later one.
                                                           Type(ShowPage(dlg, "Security"), IDC_SEC_PAP_USER,
                                                                "typed");
                                                           // Data comes after Security-2 in the order of
                                                           // writing, so this change must never reach the
                                                           // modem, whichever box is up.
                                                           Type(ShowPage(dlg, "Data"), IDC_DATA_PKT_DIAL, "#777");
                                                           // Shown last, so that Security-2 is the current page
                                                           // when Save is pressed.
                                                           HWND page = ShowPage(dlg, "Security-2");
                                                           if (code.empty())
                                                               Click(page, IDC_SEC2_LOCK_MODEM);
                                                           else
                                                               Type(page, IDC_SEC2_LOCK_CODE, code.c_str());
                                                       },
                                                       IDC_CFG_SAVE, true)};
            // The failed-lock box comes only after the question was answered Yes; the other cases
            // meet their box at once.
            for (int i = 0; i < c.boxesBefore; i++)
                answers.push_back(AppBox(IDYES));
            // The lock code's message is the class library's box.
            Answer under = c.code ? Box(c.button) : AppBox(c.button);
            // Runs while the box is still up. The flag is set before the cancel is posted, so
            // whoever handles the cancel already sees the program ending.
            under.look = [exiting](HWND) {
                if (exiting)
                    g_pAppData->m_bShuttingDown = TRUE;
                PostMessageA(FindWindowA("#32770", kDialog), WM_COMMAND, IDCANCEL, 0);
            };
            answers.push_back(under);
            // The box is answered after the cancel, so even the Yes to the lock question must no
            // longer lead to a write.
            Run(answers);
            g_pAppData->m_bShuttingDown = FALSE;
            s_dlg->m_pConnMgr->m_nState = CObjConnMgr::StateIdle;
            // Neither the window nor the main window's pointer to it may outlive the exit.
            EXPECT_EQ(nullptr, FindWindowA("#32770", kDialog));
            EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);
            Strings writes = Writes();
            // The earlier page was written before the box; nothing after it.
            Strings expected = {"VyxPstSetPapUserId(\"typed\"; t=2000)"};
            // The lock was tried and refused before its box came up, so the call is in the log
            // although lock.status is still "0".
            if (c.failSet)
                expected.push_back("VyxPstSetModemAccessLock(1; t=2000)");
            EXPECT_EQ(expected, writes);
            EXPECT_EQ("0", Control().Get("lock.status"));
            EXPECT_FALSE(s_dlg->m_pConnMgr->IsModemLocked());
            // Two calls with 0, none with 1 and no modem reset are the marks of a session that was
            // given up and not completed.
            EXPECT_EQ(2u, Calls("VyxPstLock(0, ").size()) << "abandoned";
            EXPECT_TRUE(Calls("VyxPstLock(1, ").empty());
            EXPECT_TRUE(Calls("VyxResetModem").empty());
            // Faults stay with the simulated modem across rounds, so they are cleared before the
            // next case.
            Control().ClearFaults();
        }
    }
}

}  // namespace
