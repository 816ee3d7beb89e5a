// The CDMA-3, CDMA-4, Features/Alerts, Data and E911 pages under Wine, in
// the Modem Configuration dialog opened by the main window's command,
// driven by control ids and photographed; what Save wrote is read back
// from the simulated modem's call log.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "PropertySheet.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;
using namespace uitest::sheet;

// Matched against the dialog's title by the answers, and used to find its window again where a
// test has no handle to it.
const char kDialog[] = "Modem Configuration";

std::string Text(HWND page, int id)
{
    return uitest::GetText(GetDlgItem(page, id));
}

// The dialog painted through before its picture is taken.
void Photo(const char* name, HWND dialog)
{
    // RDW_UPDATENOW has the painting done before the call returns, and RDW_ALLCHILDREN takes in
    // the page and its controls, so the picture can't show a page half drawn.
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(uitest::Photograph(name, dialog)) << name;
}

// Each test lines up its answers, runs the one command through Run(), and checks the pages inside
// the look callbacks, while their windows exist. What reached the modem is judged afterwards from
// the log.
class CfgTablePages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_bSingleNam = 0;
        // The address as one number, first octet in the highest byte: 10 * 16777216 + 11 * 65536 +
        // 12 * 256 + 13 = 168496141, which the Data page shows as 10, 11, 12, 13.
        ASSERT_TRUE(Control().Set("pst.primaryDns", "168496141"));
        // Phonebook entries 5, 6 and 7 are the three user numbers of the E911 page. Entry 6 is
        // left unset, so the second box starts empty and a test can fill it.
        ASSERT_TRUE(Control().Set("pb5.number", "112"));
        ASSERT_TRUE(Control().Set("pb7.number", "999"));
    }
    void TearDown() override
    {
        // The application data outlives a test, so the carrier goes back to 1 here for the tests
        // that count on it.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        MainWindowTest::TearDown();
    }

    // The answer to the code prompt that comes before the dialog; each run has to begin with it.
    static Answer Code()
    {
        Answer spc;
        spc.caption = "Authentication";
        spc.entry = "000000";
        return spc;
    }
    // Look runs on the open dialog first, then button is pressed. Pass stays as true when that
    // press leaves the dialog open, as a Save stopped by a message does; the list then needs
    // another answer for the dialog if it is to be closed by one.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDC_CFG_CLOSE, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // Message boxes carry the application's name as their title, which tells them from the dialog.
    static Answer Box(int button = IDOK, const char* photo = "")
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    // The user must stand ready before the command opens the first window. Clearing the log just
    // before the command keeps earlier calls out of the counts. The result has one text for each
    // window answered, in order.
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
            // Cuts off what stands before the prefix and the result after the arrow, leaving the
            // call with its arguments, such as VyxPstSetAutoRedial(1, 30; t=2000).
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
            std::string name = call.substr(0, call.find('('));
            // The first lock call ends the session, so nothing after it counts as a page's write.
            if (name == "VyxPstLock")
                break;
            // Only the name before the bracket is searched, so an argument containing the word
            // can't pass for a write.
            if (name.find("Set") != std::string::npos)
                writes.push_back(call);
        }
        return writes;
    }
};

TEST_F(CfgTablePages, TheFivePagesShowTheModemAtTheirPlaces)
{
    Run({Code(), Dialog([](HWND dlg) {
             // Their order among the others; the whole sheet is the order test's.
             const Strings these = {"CDMA", "CDMA-2", "CDMA-3", "CDMA-4", "Features/Alerts", "Data", "E911"};
             // Filtering keeps the sheet's own order, so the comparison fails on a missing or
             // repeated caption as well as on a wrong order.
             Strings shown;
             for (const std::string& caption : Captions(dlg))
                 if (std::find(these.begin(), these.end(), caption) != these.end())
                     shown.push_back(caption);
             EXPECT_EQ(these, shown);

             HWND page = ShowPage(dlg, "CDMA-3");
             EXPECT_EQ("310", Text(page, IDC_CFG3_TRUE_MCC));
             // Both digits must show: the three boxes together make the 15-digit IMSI 310 00
             // 2065550123.
             EXPECT_EQ("00", Text(page, IDC_CFG3_TRUE_1112));
             EXPECT_EQ("2065550123", Text(page, IDC_CFG3_TRUE_IMSI_S));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CFG3_IMSI)));
             Photo("config-cdma3", dlg);

             page = ShowPage(dlg, "CDMA-4");
             EXPECT_TRUE(Checked(page, IDC_CFG4_EVRC));
             EXPECT_EQ("EVRC", Selected(page, IDC_CFG4_HOME_PAGE));
             EXPECT_EQ("Voice 13K - IS733", Selected(page, IDC_CFG4_ROAM_ORIG));
             Photo("config-cdma4", dlg);

             page = ShowPage(dlg, "Features/Alerts");
             EXPECT_EQ("off", Selected(page, IDC_FEAT_AUTO_REDIAL));
             EXPECT_EQ("Level 3", Selected(page, IDC_FEAT_MSG_VOLUME));
             EXPECT_EQ("On", Selected(page, IDC_FEAT_ROAM_RINGER));
             EXPECT_TRUE(Checked(page, IDC_FEAT_SVC_AREA_ALERT));
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_FEAT_DATA_WARNING))) << "carrier 1";
             EXPECT_TRUE(Checked(page, IDC_FEAT_DATA_WARNING));
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_FEAT_SMS_REMINDER)));
             // Showing a page puts the focus on its first field; the Data page is held to the same
             // below.
             EXPECT_EQ(GetDlgItem(page, IDC_FEAT_AUTO_REDIAL), Focus(dlg));
             Photo("config-features", dlg);

             page = ShowPage(dlg, "Data");
             EXPECT_EQ((Strings{"10", "11", "12", "13"}),
                       (Strings{Text(page, IDC_DATA_DNS1_1), Text(page, IDC_DATA_DNS1_2), Text(page, IDC_DATA_DNS1_3),
                                Text(page, IDC_DATA_DNS1_4)}));
             EXPECT_EQ("#19788", Text(page, IDC_DATA_PKT_DIAL));
             EXPECT_EQ("MDR If Avail", Selected(page, IDC_DATA_MDR_MODE));
             EXPECT_EQ("IS707", Selected(page, IDC_DATA_SVC_OPTION));
             EXPECT_EQ(GetDlgItem(page, IDC_DATA_DNS1_1), Focus(dlg));
             Photo("config-data", dlg);

             page = ShowPage(dlg, "E911");
             EXPECT_EQ("112", Text(page, IDC_E911_USER1));
             EXPECT_EQ("", Text(page, IDC_E911_USER2));
             EXPECT_EQ("999", Text(page, IDC_E911_USER3));
             EXPECT_EQ("911", Text(page, IDC_E911_CARRIER1));
             EXPECT_EQ("911, *911, #911", Text(page, IDC_E911_HARD_CODED));
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_E911_USER2)));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_E911_CARRIER1)));
             Photo("config-e911", dlg);

             // Going back to a page already seen must neither load it again, which the count of
             // DNS reads below proves, nor enable Save.
             ShowPage(dlg, "Data");
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    EXPECT_EQ(1u, Calls("VyxPstGetPrimaryDns").size()) << "loaded once per opening";
    EXPECT_EQ(1u, Calls("VyxGetE911Info(1").size());
    EXPECT_TRUE(Writes().empty());
}

// Changes on four pages are kept while other pages are shown, and a single Save writes them all.
TEST_F(CfgTablePages, SaveWritesWhatChangedOnEachPage)
{
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, "CDMA-4");
             // The NAM is switched before the choice, so the choice is made for NAM 2.
             Click(page, IDC_CFG_NAM2);
             Choose(page, IDC_CFG4_ROAM_ORIG, 1);
             page = ShowPage(dlg, "Features/Alerts");
             Choose(page, IDC_FEAT_AUTO_REDIAL, 3);
             // The box starts out checked, so one click clears it and the mask is written as 0.
             Click(page, IDC_FEAT_DATA_WARNING);
             page = ShowPage(dlg, "Data");
             Type(page, IDC_DATA_DNS1_4, "14");
             page = ShowPage(dlg, "E911");
             Type(page, IDC_E911_USER2, "110");
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
             Photo("config-e911-typed", dlg);
             // Save leaves the dialog open, so the checks after it see the page as loaded again
             // from the modem.
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_EQ("110", Text(page, IDC_E911_USER2)) << "read back";
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
         })});
    std::string dns = std::to_string((10u << 24) | (11u << 16) | (12u << 8) | 14u);
    // The full list is compared, so a write from an untouched page would fail here too. The second
    // user number goes to phonebook entry 6, between the two set at the start.
    EXPECT_EQ((Strings{"VyxPstSetEvrcVoiceService(1, 1, 3, 3, 3; t=1000)", "VyxPstSetAutoRedial(1, 30; t=2000)",
                       "VyxPriSetDataWarningMask(0; t=5000)", "VyxPstSetPrimaryDns(" + dns + "; t=1000)",
                       "VyxPstSetDialPhonebook(6, 3, 3, \"110\", \"2\"; t=2000)"}),
              Writes());
    // The program must know the new number at once, without a restart.
    EXPECT_TRUE(g_pAppData->IsEmergencyNumber("110"));
}

// The answers run in order: the code, Save with a bad octet, the range message, and the same
// dialog again, now cancelled.
TEST_F(CfgTablePages, AnOctetAbove255KeepsTheDataPageAndWritesNothing)
{
    Strings seen = Run({Code(),
                        Dialog(
                            [](HWND dlg) {
                                HWND page = ShowPage(dlg, "Data");
                                // 256 is the lowest value out of range. The box takes it; the
                                // check comes with Save.
                                Type(page, IDC_DATA_DNS1_2, "256");
                            },
                            IDC_CFG_SAVE, true),
                        Box(IDOK, "config-data-octet"), Dialog([](HWND dlg) {
                            // The page is asked for, not switched to, so the test sees where the
                            // failed Save left the dialog.
                            HWND page = Page(dlg);
                            EXPECT_EQ(GetDlgItem(page, IDC_DATA_DNS1_2), Focus(dlg));
                            // The change is still unsaved, so Save must stay enabled for another
                            // try.
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_CFG_SAVE)));
                        }, IDCANCEL)});
    // The test stops here on a wrong count, since the third text is read next.
    ASSERT_EQ(4u, seen.size());
    EXPECT_NE(std::string::npos, seen[2].find("Please enter a number between 0 and 255.")) << seen[2];
    EXPECT_TRUE(Writes().empty());
}

// The main window's cancel may come while the range message is open: the
// dialog ends with the session abandoned, and nothing is written.
TEST_F(CfgTablePages, ACancelUnderTheRangeMessageEndsTheDialog)
{
    Answer box = Box(IDOK);
    // Posted, not sent, so the callback returns at once and the message box still gets its OK.
    box.look = [](HWND) { PostMessageA(FindWindowA("#32770", kDialog), WM_COMMAND, IDCANCEL, 0); };
    Run({Code(),
         Dialog([](HWND dlg) { Type(ShowPage(dlg, "Data"), IDC_DATA_DNS2_1, "300"); }, IDC_CFG_SAVE, true), box});
    EXPECT_EQ(nullptr, FindWindowA("#32770", kDialog));
    // The main window must also have let go of its pointer to the closed dialog.
    EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);
    EXPECT_TRUE(Writes().empty());
    // Both lock calls have 0 as their first argument, the mark of a session given up.
    EXPECT_EQ(2u, Calls("VyxPstLock(0, ").size());
}

TEST_F(CfgTablePages, CarrierTwoHasNoOneXBoxAndAnUnknownEmergencyIndexLocksTheUserNumbers)
{
    // Set before the run, because the page decides on the box while the dialog is open.
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    // The failure is used up by the first load, so the reload after Reset succeeds and unlocks the
    // numbers.
    ASSERT_TRUE(Control().Fail("VyxGetE911Info", 1, 1));
    Run({Code(), Dialog([this](HWND dlg) {
             HWND page = ShowPage(dlg, "Features/Alerts");
             EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_FEAT_DATA_WARNING)));
             Photo("config-features-carrier2", dlg);
             page = ShowPage(dlg, "E911");
             for (int id : {IDC_E911_USER1, IDC_E911_USER2, IDC_E911_USER3})
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
             EXPECT_EQ("911", Text(page, IDC_E911_CARRIER1)) << "the carrier's set read all the same";
             Photo("config-e911-unknown-index", dlg);
             // Reset as its button does, though nothing was changed.
             SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_RESET, BN_CLICKED), 0);
             EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_E911_USER1))) << "the next load read the index";
             EXPECT_EQ("112", Text(page, IDC_E911_USER1));
         })});
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
