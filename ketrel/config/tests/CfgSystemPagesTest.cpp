// The System, Sounds and ZJ Profile pages under Wine, in the Modem
// Configuration dialog opened by the main window's command, driven by
// control ids and photographed; then the whole sheet: every page in its
// place, and each of the dialog's orders naming each page once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "PropertySheet.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "config/DlgModemConfig.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using uitest::sheet::Checked;
using uitest::sheet::Choose;
using uitest::sheet::Click;
using uitest::sheet::Focus;
using uitest::sheet::Items;
using uitest::sheet::Selected;
using uitest::sheet::ShowPage;
using uitest::sheet::Type;
using Strings = std::vector<std::string>;

// The title that Dialog() gives its answer. The scripted user and the program must agree on it
// letter for letter.
const char kDialog[] = "Modem Configuration";

// Every page of the dialog in the sheet's order: class and tab caption.
const struct {
    // The runtime class name as MFC reports it, because Names() builds the strings this is
    // compared with.
    const char* name;
    const char* caption;
    // True for the pages that are in the sheet only while m_bMobileIp is set. The sheet then has
    // 15 tabs, otherwise 13.
    bool mobileIp;
} kPages[] = {
    {"CPPCfgSettings", "Modem Settings", false}, {"CPPCfgCDMA1", "CDMA", false},
    {"CPPCfgCDMA2", "CDMA-2", false},            {"CPPCfgCDMA3", "CDMA-3", false},
    {"CPPCfgCDMA4", "CDMA-4", false},            {"CPPCfgSystem", "System", false},
    {"CPPCfgFeatures", "Features/Alerts", false}, {"CPPCfgSounds", "Sounds", false},
    {"CPPCfgSecurity", "Security", false},        {"CPPCfgSecurity2", "Security-2", false},
    {"CPPCfgData", "Data", false},                {"CPPCfgEmergency", "E911", false},
    {"CPPCfgMIP1", "M.IP", true},                 {"CPPCfgMIP2", "M.IP-2", true},
    {"CPPCfgZjProfile", "ZJ Profile", false},
};

// Turns a list of page interfaces into class names, so that a whole order can be compared in one
// EXPECT_EQ and a mismatch prints readable names.
Strings Names(const std::vector<ICfgPage*>& pages)
{
    Strings names;
    for (ICfgPage* page : pages) {
        // ICfgPage and CObject are reached from each other only through the page object itself, so
        // this has to be a dynamic_cast. A null pointer, or a page that is no CObject, yields null
        // and is listed as "?", which fails the comparison instead of crashing.
        CObject* object = dynamic_cast<CObject*>(page);
        names.push_back(object ? object->GetRuntimeClass()->m_lpszClassName : "?");
    }
    return names;
}

std::string Text(HWND page, int id)
{
    return uitest::GetText(GetDlgItem(page, id));
}

// Takes a picture of the dialog as it stands at this point of the test. A failed capture fails the
// test under the picture's name but does not stop it.
void Photo(const char* name, HWND dialog)
{
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes the page's
    // controls. Without them the picture could show the state before the last click.
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(uitest::Photograph(name, dialog)) << name;
}

// Each test sets modem values through Control(), lists the answers to the windows that will open,
// and calls Run(). Checks on the controls sit in the look function given to Dialog(), because the
// windows exist only during the session. What was read and written is checked after Run(), from
// the modem's call log.
class CfgSystemPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Both NAM buttons are needed by most tests here; with a single NAM the second one is
        // hidden.
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
    }
    void TearDown() override
    {
        // The tests change these three preferences. They are put back here and not at the end of
        // each test, so that it also happens when an ASSERT leaves a test early.
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_nCarrierId = 1;
        pri.m_bSingleNam = 0;
        pri.m_bMobileIp = 0;
        MainWindowTest::TearDown();
    }

    // The answer to the code prompt that comes before the dialog, so it stands ahead of Dialog()
    // in every list of answers.
    static Answer Code()
    {
        Answer spc;
        spc.caption = "Authentication";
        spc.entry = "000000";
        return spc;
    }
    // The answer for the configuration dialog: look gets its window handle and does the clicking
    // and checking. The button defaults to Close, so a test that wants something written must
    // click Save inside look.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDC_CFG_CLOSE, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    Strings Run(std::vector<Answer> answers)
    {
        User user(std::move(answers));
        // Cleared just before the command, so that the calls counted afterwards belong to this one
        // session and not to the test's preparations.
        Control().ClearLog();
        Command(ID_ADV_MODEM_CONFIG);
        return user.Finish();
    }
    // Returns the logged calls from the prefix up to " ->", so the arguments stay and the result
    // is dropped. The prefix may reach into the arguments: "VyxPstGetSystemPref(0" picks the reads
    // of the first NAM only. In a line without " ->" the length becomes huge and substr takes the
    // rest of the line.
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
    // The writes of the pages, in the order made, until the session ends.
    Strings Writes()
    {
        Strings writes;
        for (const std::string& call : Calls("Vyx")) {
            // Only the name in front of the parenthesis is compared, so a typed text among the
            // arguments cannot be taken for a call.
            std::string name = call.substr(0, call.find('('));
            // Whatever the log holds from the first VyxPstLock on is left out. A test interested
            // in the lock or the reset must ask Calls() for it.
            if (name == "VyxPstLock")
                break;
            // The three beginnings exclude one another, so a call is added once at most. VyxGet
            // and VyxPstGet calls match none of them.
            for (const char* set : {"VyxSet", "VyxPstSet", "VyxPriSet"})
                if (name.compare(0, strlen(set), set) == 0)
                    writes.push_back(call);
        }
        return writes;
    }
};

// Goes through the three pages without changing a value, then proves from the log that looking
// wrote nothing and how often each value was read.
TEST_F(CfgSystemPages, TheThreePagesShowTheModem)
{
    // Values that are told apart from the others on the page: mode 4 must come out as "CDMA Only",
    // and the password as the text set here.
    ASSERT_TRUE(Control().Set("nam0.prefMode", "4"));
    ASSERT_TRUE(Control().Set("zj.cnx1.password", "hidden"));
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "System");
             EXPECT_TRUE(Checked(page, IDC_CFG_NAM1));
             // With two NAMs the button of the NAM on show is checked and disabled, so it cannot
             // be clicked again.
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CFG_NAM1)));
             EXPECT_EQ("Corvane", Text(page, IDC_CFG_NAM_NAME));
             EXPECT_EQ("2065550123", Text(page, IDC_CFG_MDN));
             EXPECT_EQ("3", Text(page, IDC_CFG_ACCOLC));
             EXPECT_EQ((Strings{"Home Only", "Home Preferred"}), Items(page, IDC_SYS_SERVING));
             EXPECT_EQ("Home Preferred", Selected(page, IDC_SYS_SERVING));
             EXPECT_EQ("CDMA Only", Selected(page, IDC_SYS_MODE)) << "mode 4";
             EXPECT_EQ("6 - IS-2000 (Includes 1xRTT)", Selected(page, IDC_SYS_CAI_REV));
             EXPECT_EQ("3", Selected(page, IDC_SYS_PREF_RC));
             // The list is filled and has its selection even though the control is hidden, so
             // visibility must not decide what is loaded.
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_SYS_PREF_RC)));
             EXPECT_EQ(GetDlgItem(page, IDC_CFG_NAM_NAME), Focus(dlg));
             Photo("config-system", dlg);
             Click(page, IDC_CFG_NAM2);
             EXPECT_EQ("PCS CDMA Only", Selected(page, IDC_SYS_MODE));
             // This revision belongs to the modem and not to a NAM, so the switch changes the mode
             // above but not this entry.
             EXPECT_EQ("6 - IS-2000 (Includes 1xRTT)", Selected(page, IDC_SYS_CAI_REV)) << "the modem's";
             Photo("config-system-nam2", dlg);

             page = ShowPage(dlg, "Sounds");
             EXPECT_EQ("Level 4", Selected(page, IDC_SND_EARPIECE));
             EXPECT_EQ("Level 2", Selected(page, IDC_SND_KEY_BEEP));
             // Seven entries mean positions 0 to 6; a later test picks position 6, the last one.
             EXPECT_EQ(7u, Items(page, IDC_SND_KEY_BEEP).size());
             EXPECT_EQ(GetDlgItem(page, IDC_SND_EARPIECE), Focus(dlg));
             Photo("config-sounds", dlg);

             page = ShowPage(dlg, "ZJ Profile");
             EXPECT_TRUE(Checked(page, IDC_ZJP_PROFILE1));
             EXPECT_EQ("1X (High-Speed)", Text(page, IDC_ZJP_NAME));
             EXPECT_EQ("#19788", Text(page, IDC_ZJP_DIAL));
             EXPECT_EQ("hidden", Text(page, IDC_ZJP_PASSWORD));
             // An edit control returns 0 here when it shows its text in clear. The text read one
             // step earlier is the real one, since masking affects only the drawing.
             EXPECT_NE(0, SendMessageA(GetDlgItem(page, IDC_ZJP_PASSWORD), EM_GETPASSWORDCHAR, 0, 0))
                 << "a password read from the modem is masked";
             Photo("config-zj-profile", dlg);
             // Visiting pages and switching NAMs must not count as a change, or Close would have
             // something to ask about.
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    EXPECT_TRUE(Writes().empty());
    // The system preference is read once for each NAM, numbered 0 and 1 in the calls, although the
    // dialog calls them NAM 1 and NAM 2.
    EXPECT_EQ(1u, Calls("VyxPstGetSystemPref(0").size());
    EXPECT_EQ(1u, Calls("VyxPstGetSystemPref(1").size());
    EXPECT_EQ(2u, Calls("VyxPstGetMobCaiRev").size()) << "read at each showing";
    // All four set-ups are read, once each, though only the first was looked at.
    EXPECT_EQ(4u, Calls("VyxGetZjVestaCnxSetup").size());
}

// Three Saves in one session, each after changes of another kind. The expected list holds every
// write of the session, so a Save that repeated an earlier field would make it too long.
TEST_F(CfgSystemPages, ChoicesOfBothNamsAreSavedAndNothingElse)
{
    ASSERT_TRUE(Control().Set("nam0.systemPref", "2"));
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "System");
             // Position 1 is written as 3, not as 1: the list positions are not the modem's
             // values.
             Choose(page, IDC_SYS_SERVING, 1);  // "Home Preferred"
             Click(page, IDC_CFG_NAM2);
             EXPECT_EQ("Home Preferred", Selected(page, IDC_SYS_SERVING)) << "NAM 2's own";
             // Three picks in the same list must give one write, of the last pick. Position 1 is
             // written as mode 7.
             Choose(page, IDC_SYS_MODE, 1);  // "PCS CDMA Only"
             Choose(page, IDC_SYS_MODE, 0);
             Choose(page, IDC_SYS_MODE, 1);
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             // Save is clicked while NAM 2 is showing, yet NAM 1's choice must be written too, so
             // the page has to keep the choices of the hidden NAM.
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Click(page, IDC_CFG_NAM1);
             EXPECT_EQ("Home Preferred", Selected(page, IDC_SYS_SERVING)) << "read back";

             // The identification typed here is the dialog's to write.
             Click(page, IDC_CFG_NAM2);
             Type(page, IDC_CFG_NAM_NAME, "Field");
             Click(dlg, IDC_CFG_SAVE);
             page = ShowPage(dlg, "Sounds");
             Choose(page, IDC_SND_KEY_BEEP, 6);
             Click(dlg, IDC_CFG_SAVE);
         })});
    EXPECT_EQ((Strings{"VyxPstSetSystemPref(0, 3; t=2000)", "VyxPstSetPrefMode(1, 7; t=2000)",
                       "VyxPstSetNamName(1, \"Field\"; t=1000)", "VyxPstSetKeyBeepVolume(6; t=1000)"}),
              Writes());
    EXPECT_EQ("Field", Control().Get("nam1.name"));
}

// The list of serving systems depends on the carrier and the NAM count. The same modem value 5 is
// "Automatic B" in the first row and has no entry in the second, where nothing may be selected.
TEST_F(CfgSystemPages, ServingSystemsOfTheCarrierAndOneNam)
{
    const struct {
        int carrier;
        bool singleNam;
        Strings items;
        std::string selected;  // for a modem value of 5
        // The picture's name; an empty one takes no picture.
        const char* photo;
    } rows[] = {
        {5, true, {"Automatic A", "Automatic B", "Home Only", "Automatic"}, "Automatic B", "config-system-carrier5"},
        {1, false, {"Home Only", "Home Preferred"}, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.carrier);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = row.carrier;
        g_pAppData->m_prefs.m_pri.m_bSingleNam = row.singleNam ? 1 : 0;
        ASSERT_TRUE(Control().Set("nam0.systemPref", "5"));
        // Carrier 5 asks for the configuration password first.
        Answer password = Code();
        // A copy of the code answer with only the entry changed. Both prompts have the same
        // caption, so their order in the list decides which entry goes where.
        password.entry = "corvane";
        std::vector<Answer> answers = {Code(), Dialog([&row](HWND dlg) {
                 HWND page = ShowPage(dlg, "System");
                 EXPECT_EQ(row.items, Items(page, IDC_SYS_SERVING));
                 EXPECT_EQ(row.selected, Selected(page, IDC_SYS_SERVING));
                 // IsWindowVisible returns a BOOL that may be any nonzero value, so it is compared
                 // with FALSE before it meets a bool.
                 EXPECT_EQ(!row.singleNam, IsWindowVisible(GetDlgItem(page, IDC_CFG_NAM2)) != FALSE);
                 // Checks only the single-NAM row, where the button must be enabled. For two NAMs
                 // the condition is true anyway.
                 EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CFG_NAM1)) || !row.singleNam);
                 if (row.photo[0])
                     Photo(row.photo, dlg);
             })};
        if (row.carrier == 5)
            answers.insert(answers.begin(), password);
        Run(answers);
        // In the second row the value has no entry in the list. Closing must leave it in the modem
        // and not replace it with an empty selection.
        EXPECT_TRUE(Writes().empty());
    }
}

// Typed text has to outlive a switch to another set-up and back, and one Save writes the four
// set-ups together, changed or not.
TEST_F(CfgSystemPages, ProfileTwoTypedKeepsItsTextAcrossSwitchesAndSaveWritesAllFour)
{
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "ZJ Profile");
             Click(page, IDC_ZJP_PROFILE2);
             EXPECT_EQ("Quick Net Connect", Text(page, IDC_ZJP_NAME));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE))) << "switching alone changes nothing";
             Type(page, IDC_ZJP_USER, "vesta@zj.example.net");
             Type(page, IDC_ZJP_PASSWORD, "s3cret");
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Click(page, IDC_ZJP_FALLBACK);
             // The fallback set-up has its own empty user field; the text typed for profile 2 must
             // not show through.
             EXPECT_EQ("", Text(page, IDC_ZJP_USER));
             Type(page, IDC_ZJP_DIAL, "#777");
             Click(page, IDC_ZJP_PROFILE2);
             EXPECT_EQ("vesta@zj.example.net", Text(page, IDC_ZJP_USER));
             Photo("config-zj-profile-typed", dlg);
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_TRUE(Checked(page, IDC_ZJP_PROFILE2)) << "the set-up shown survives the reload";
             EXPECT_EQ("vesta@zj.example.net", Text(page, IDC_ZJP_USER)) << "read back";
         })});
    // Two set-ups were edited but four are written. The fallback's "#777" lands in the fourth, and
    // the first keeps the dial string it had.
    EXPECT_EQ(4u, Calls("VyxSetZjVestaCnxSetup").size());
    EXPECT_EQ("vesta@zj.example.net", Control().Get("zj.cnx2.user"));
    EXPECT_EQ("s3cret", Control().Get("zj.cnx2.password"));
    EXPECT_EQ("#777", Control().Get("zj.cnx4.dialString"));
    EXPECT_EQ("#19788", Control().Get("zj.cnx1.dialString"));
}

// The sheet holds every page in the dialog's order, and Save, Reset and
// the checks on closing name each page once, in their own orders.
TEST_F(CfgSystemPages, TheSheetHoldsEveryPageInOrderAndEachOrderNamesEachPageOnce)
{
    for (bool mobileIp : {false, true}) {
        SCOPED_TRACE(mobileIp ? "with Mobile IP" : "without Mobile IP");
        g_pAppData->m_prefs.m_pri.m_bMobileIp = mobileIp ? 1 : 0;
        // Three lists built from kPages: captions in tab order, then the class names split into
        // Mobile IP pages and all others.
        Strings captions, sheet, mip;
        for (const auto& page : kPages) {
            if (page.mobileIp && !mobileIp)
                continue;
            captions.push_back(page.caption);
            (page.mobileIp ? mip : sheet).push_back(page.name);
        }
        EXPECT_EQ(mobileIp ? 15u : 13u, captions.size());
        // The reset order puts the Mobile IP pages before the last page. With Mobile IP that is
        // the first 12 names, CPPCfgMIP1, CPPCfgMIP2 and CPPCfgZjProfile, 15 in all; without it
        // the result equals the sheet list.
        Strings reset(sheet.begin(), sheet.end() - 1);
        reset.insert(reset.end(), mip.begin(), mip.end());
        reset.push_back(sheet.back());
        Strings nam = {"CPPCfgCDMA1", "CPPCfgCDMA2", "CPPCfgCDMA3", "CPPCfgCDMA4", "CPPCfgSystem"};
        Run({Code(), Dialog([&](HWND dlg) {
                 EXPECT_EQ(captions, uitest::sheet::Captions(dlg));
                 // The pointer is read in here because the dialog must be open. A failing ASSERT
                 // leaves only this function; the test itself goes on after Run().
                 CDlgModemConfig* pDlg = s_dlg->m_pModemConfigDlg;
                 ASSERT_NE(nullptr, pDlg);
                 const CModemConfigModel::Pages& pages = pDlg->Pages();
                 // The Mobile IP pages are missing from this order even when they are in the
                 // sheet; they are kept in a list of their own, checked below.
                 EXPECT_EQ(sheet, Names(pages.applyOrder)) << "Save, and the checks after Mobile IP's";
                 EXPECT_EQ(reset, Names(pages.resetOrder));
                 EXPECT_EQ(mip, Names(pages.mobileIp));
                 EXPECT_EQ(nam, Names(pages.namPages));
                 EXPECT_STREQ("CPPCfgCDMA1", Names({pages.pCdma})[0].c_str());
             })});
    }
}

}  // namespace

namespace {

// A page lies whole inside the sheet, below every row of tabs and above
// the dialog's buttons.
void ExpectWholeUnderTheTabs(HWND dlg, HWND page, const std::string& caption)
{
    HWND sheet = uitest::sheet::Sheet(dlg);
    HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
    RECT pageRect, sheetRect, saveRect;
    GetWindowRect(page, &pageRect);
    GetWindowRect(sheet, &sheetRect);
    GetWindowRect(GetDlgItem(dlg, IDC_CFG_SAVE), &saveRect);
    // Starts at the sheet's top edge, so without any tab the page is still compared with something
    // sensible.
    LONG tabsBottom = sheetRect.top;
    int count = (int)SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    // All tabs are measured and not just the last, because a tab control with several rows moves
    // the selected tab's row next to the page. The last tab can then lie in an upper row.
    for (int i = 0; i < count; i++) {
        RECT item;
        SendMessageA(tab, TCM_GETITEMRECT, i, (LPARAM)&item);
        // The tab control gives its rectangles in its own client coordinates, while GetWindowRect
        // uses the screen's. The 2 converts both corners of the rectangle.
        MapWindowPoints(tab, NULL, (POINT*)&item, 2);
        tabsBottom = item.bottom > tabsBottom ? item.bottom : tabsBottom;
    }
    EXPECT_GE(pageRect.top, tabsBottom) << caption;
    EXPECT_GE(pageRect.left, sheetRect.left) << caption;
    EXPECT_LE(pageRect.right, sheetRect.right) << caption;
    EXPECT_LE(pageRect.bottom, sheetRect.bottom) << caption;
    // A rectangle's bottom edge is exclusive, so equal values mean that the sheet and the button
    // touch without overlapping.
    EXPECT_LE(sheetRect.bottom, saveRect.top) << caption;
}

}  // namespace

// A new user tries the whole dialog: every page looked at, something
// changed on several, one Save, Close. Only what was changed is written.
TEST_F(CfgSystemPages, ANewUserVisitsEveryPageChangesSomeSavesOnceAndCloses)
{
    Run({Code(), Dialog([](HWND dlg) {
             int n = 0;
             for (const std::string& caption : uitest::sheet::Captions(dlg)) {
                 HWND page = ShowPage(dlg, caption.c_str());
                 ASSERT_NE(nullptr, page) << caption;
                 if (caption == "CDMA")
                     Type(page, IDC_CFG_PRI_CHAN_A, "300");
                 else if (caption == "System")
                     Choose(page, IDC_SYS_CAI_REV, 3);
                 else if (caption == "Sounds")
                     Choose(page, IDC_SND_EARPIECE, 0);
                 else if (caption == "Data")
                     Type(page, IDC_DATA_PKT_DIAL, "#777");
                 else if (caption == "ZJ Profile")
                     Type(page, IDC_ZJP_NAME, "Depot");
                 // Checked for each page while it is showing, since selecting a tab can rearrange
                 // the rows.
                 ExpectWholeUnderTheTabs(dlg, page, caption);
                 std::string name = "config-tour-" + std::to_string(++n);
                 Photo(name.c_str(), dlg);
             }
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Photo("config-tour-saved", dlg);
         })});
    // Only the names are compared, in the order of the pages in the sheet. One changed profile
    // name gives four set-up writes, as the set-ups are saved together.
    Strings names;
    for (const std::string& call : Writes())
        names.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ((Strings{"VyxPstSetPrimaryChan", "VyxPstSetMobCaiRev", "VyxPstSetEarPieceVolume",
                       "VyxPstSetPktCallDialString", "VyxSetZjVestaCnxSetup", "VyxSetZjVestaCnxSetup",
                       "VyxSetZjVestaCnxSetup", "VyxSetZjVestaCnxSetup"}),
              names);
    EXPECT_EQ("Depot", Control().Get("zj.cnx1.name"));
    // Position 3 picked in the list is stored as revision 4.
    EXPECT_EQ("4", Control().Get("pst.mobCaiRev"));
    // Asked for separately, because Writes() stops at the first lock.
    EXPECT_EQ(2u, Calls("VyxPstLock(1, ").size()) << "committed";
    EXPECT_EQ(1u, Calls("VyxResetModem").size());
}
