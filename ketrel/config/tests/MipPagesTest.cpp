// The M.IP and M.IP-2 pages of the Modem Configuration dialog under Wine,
// with Mobile IP in use, on the simulated modem's profiles and settings:
// what they show, what Save writes (from the modem's call log), their
// checks and the MN authenticator's reset.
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
#include "config/PPCfgMIP1.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;
using namespace uitest::sheet;

// Window captions: kDialog is what the scripted user matches the dialog by, kMip1 and kMip2 are
// what ShowPage looks for to bring a page forward.
const char kDialog[] = "Modem Configuration";
const char kMip1[] = "M.IP", kMip2[] = "M.IP-2";

HWND Item(HWND page, int id)
{
    return GetDlgItem(page, id);
}

// A row selected and the page told, as the list tells it of a click or a
// double click: by a message numbered with the list's id (sent here, so
// the page has acted when this returns).
void ClickRow(HWND page, int row, bool twice = false)
{
    // Setting the item state alone only moves the selection. The page acts on the second message,
    // whose wParam is the list view's NM_CLICK (-2) or NM_DBLCLK (-3) and whose lParam is the row.
    HWND list = Item(page, IDC_MIP1_LIST);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM)&item);
    SendMessageA(page, IDC_MIP1_LIST, (WPARAM)(twice ? -3 : -2), row);
}

std::string Cell(HWND page, int row, int column)
{
    // The text of one cell, row and column both counted from 0. The buffer holds 127 characters
    // and the ending zero, so a longer cell comes back cut.
    char text[128] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(Item(page, IDC_MIP1_LIST), LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return text;
}

bool SaveEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDC_CFG_SAVE)) != FALSE;
}

// What the tests' profile editor was given and gives back.
MipProfile s_given;
// FakeEditor's answer: true stands for a confirmed editor, false for a cancelled one. The page's
// buttons read it at the moment of the press, so a test may switch it while the dialog is open.
bool s_confirm = false;
std::function<void(MipProfile&)> s_edit;

// Stands in for the page's profile editor. The edit is applied even when the answer will be false,
// which is what lets a test show that an unconfirmed change is dropped by the page and not merely
// never made.
bool FakeEditor(CWnd*, MipProfile& profile)
{
    s_given = profile;
    if (s_edit)
        s_edit(profile);
    return s_confirm;
}

class MipPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bMobileIp = 1;
        pri.m_bDmu = 1;
        s_dlg->m_pConnMgr->m_bInService = 1;
        // The real editor is kept before the fake replaces it: TearDown puts it back, and one test
        // reinstates it for its own run.
        m_pfnSavedEditor = CPPCfgMIP1::s_pfnEditProfile;
        CPPCfgMIP1::s_pfnEditProfile = FakeEditor;
        s_confirm = false;
        s_edit = nullptr;
        s_given = MipProfile();
        Profile(1, "ann@corp.example", true, "2130706433" /* 127.0.0.1 */);
        Profile(2, "bob@corp.example", false, "0");
        ASSERT_TRUE(Control().Set("mip1.haSpiEnabled", "1"));
        ASSERT_TRUE(Control().Set("mip1.haSpi", "1234"));
        ASSERT_TRUE(Control().Set("mip1.primaryHa", "3232235777" /* 192.168.1.1 */));
        // The secret is held as hex text: 61 6e 6e is "ann", which is how the editor is expected
        // to receive it.
        ASSERT_TRUE(Control().Set("mip1.aaaSecret", "616e6e"));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        ASSERT_TRUE(Control().Set("mip.numProfiles", "3"));
    }
    void TearDown() override
    {
        // The hook is static and outlives the fixture, so it has to be put back here or later
        // tests would still reach FakeEditor.
        CPPCfgMIP1::s_pfnEditProfile = m_pfnSavedEditor;
        s_edit = nullptr;
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bMobileIp = 0;
        pri.m_bDmu = 0;
        MainWindowTest::TearDown();
    }

    void Profile(int n, const char* nai, bool enabled, const char* homeAddress)
    {
        std::string p = "mip" + std::to_string(n) + ".";
        ASSERT_TRUE(Control().Set(p + "nai", nai));
        ASSERT_TRUE(Control().Set(p + "enabled", enabled ? "1" : "0"));
        ASSERT_TRUE(Control().Set(p + "homeAddress", homeAddress));
    }

    // Answers the code prompt that comes up before the configuration dialog, so every answer list
    // given to Run starts with it.
    static Answer Code()
    {
        Answer spc;
        spc.caption = "Authentication";
        spc.entry = "000000";
        return spc;
    }
    // The look function does the test's work on the open dialog, then the button is pressed. Tests
    // pass stays as true where that press, or one posted by look, brings up another window over
    // the dialog; a later Dialog entry then picks the same dialog up again.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDC_CFG_CLOSE, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // A message box, recognised by the application's name as its caption. A photo name is given
    // where the box is worth a picture.
    static Answer Box(int button = IDOK, const char* photo = "")
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    Strings Run(std::vector<Answer> answers)
    {
        // The user must be in place before the command, because the windows it answers open while
        // the command runs. The log is cleared in between, so that Calls sees this run alone,
        // without the calls of an earlier Run in the same test.
        User user(std::move(answers));
        Control().ClearLog();
        Command(ID_ADV_MODEM_CONFIG);
        // One text per answered window, in the order of the answers: the first box after Code and
        // Dialog is at index 2.
        return user.Finish();
    }
    // The calls of the log whose names start with the prefix, without
    // their results.
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // The name may stand anywhere in the line and what precedes it is dropped. The cut at
            // " ->" leaves the name with its arguments, as in "VyxPstSetDsMipRetries(65535;
            // t=2000)"; without an arrow the rest of the line is kept.
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // The writes of Mobile IP profiles, by name only.
    Strings ProfileWrites()
    {
        Strings names;
        // The prefix also covers the M.IP-2 settings, such as the retries and the profile count,
        // so an empty result means that neither page wrote anything through these calls.
        for (const std::string& call : Calls("VyxPstSetDsMip"))
            names.push_back(call.substr(0, call.find('(')));
        return names;
    }

    CPPCfgMIP1::EditProfileFunc m_pfnSavedEditor = nullptr;
};

TEST_F(MipPages, TheListShowsTheProfilesAndANewActiveUserAloneWritesNoProfile)
{
    Run({Code(), Dialog([](HWND dlg) {
             Strings captions = Captions(dlg);
             EXPECT_NE(captions.end(), std::find(captions.begin(), captions.end(), kMip1));
             EXPECT_NE(captions.end(), std::find(captions.begin(), captions.end(), kMip2));
             HWND page = ShowPage(dlg, kMip1);
             EXPECT_EQ("1", Selected(page, IDC_MIP1_ACTIVE_USER));
             // Six rows although mip.numProfiles is 3: the list doesn't follow the profile count.
             // Row n is profile n, counted from 0, hence row 1 for "ann".
             EXPECT_EQ(6, (int)SendMessageA(Item(page, IDC_MIP1_LIST), LVM_GETITEMCOUNT, 0, 0));
             EXPECT_EQ((Strings{"1", "yes", "ann@corp.example", "1234", "not set", "no", "127.0.0.1", "192.168.1.1",
                                "0.0.0.0"}),
                       (Strings{Cell(page, 1, 0), Cell(page, 1, 1), Cell(page, 1, 2), Cell(page, 1, 3),
                                Cell(page, 1, 4), Cell(page, 1, 5), Cell(page, 1, 6), Cell(page, 1, 7),
                                Cell(page, 1, 8)}));
             EXPECT_EQ("no", Cell(page, 2, 1));
             EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_MIP1_EDIT))) << "no row selected";
             EXPECT_FALSE(SaveEnabled(dlg));
             uitest::Photograph("config-mip1", dlg);
             Choose(page, IDC_MIP1_ACTIVE_USER, 2);
             EXPECT_TRUE(SaveEnabled(dlg));
             uitest::Photograph("config-mip1-active-2", dlg);
             // Save leaves the dialog open, so the same page can be checked afterwards for the
             // value it shows and for Save going grey again.
             Click(dlg, IDC_CFG_SAVE);
             EXPECT_EQ("2", Selected(page, IDC_MIP1_ACTIVE_USER)) << "read back";
             EXPECT_FALSE(SaveEnabled(dlg));
         })});
    EXPECT_EQ((Strings{"VyxPstSetDsMipActiveProf"}), ProfileWrites());
    EXPECT_EQ((Strings{"VyxPstSetDsMipActiveProf(2; t=2000)"}), Calls("VyxPstSetDsMipActiveProf"));
    EXPECT_EQ("2", Control().Get("mip.activeProfile"));
}

// This page shows the modem's own active number: 0 stays 0.
TEST_F(MipPages, ActiveProfileZeroIsShownAsZero)
{
    ASSERT_TRUE(Control().Set("mip.activeProfile", "0"));
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, kMip1);
             EXPECT_EQ("0", Selected(page, IDC_MIP1_ACTIVE_USER));
         })});
    EXPECT_TRUE(ProfileWrites().empty());
    EXPECT_EQ("0", Control().Get("mip.activeProfile"));
}

TEST_F(MipPages, EnableOnAnEnabledProfileStillWritesIt)
{
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, kMip1);
             ClickRow(page, 1);
             EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_MIP1_ENABLE)));
             // Profile 1 is enabled already, yet pressing Enable counts as a change and makes Save
             // available.
             Click(page, IDC_MIP1_ENABLE);
             EXPECT_TRUE(SaveEnabled(dlg));
             ClickRow(page, 2);
             Click(page, IDC_MIP1_ENABLE);
             EXPECT_EQ("yes", Cell(page, 2, 1));
             Click(dlg, IDC_CFG_SAVE);
         })});
    // Two writes for each touched profile, then a single enable call at the end. The edit of one
    // profile below gives one such pair and the same closing call.
    EXPECT_EQ((Strings{"VyxPstSetDsMipGenUser", "VyxPstSetDsMipSsUserProf", "VyxPstSetDsMipGenUser",
                       "VyxPstSetDsMipSsUserProf", "VyxPstSetDsMipEnableProf"}),
              ProfileWrites());
    EXPECT_EQ("1", Control().Get("mip1.enabled"));
    EXPECT_EQ("1", Control().Get("mip2.enabled"));
    EXPECT_EQ("616e6e", Control().Get("mip1.aaaSecret")) << "the secret written back as read";
}

TEST_F(MipPages, EditGoesThroughTheEditorAndOnlyAChangeCounts)
{
    // Confirmed without a change: nothing to save.
    s_confirm = true;
    // s_edit is still empty here, so the editor confirms exactly what it was given. The double
    // click alone opens it.
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, kMip1);
             ClickRow(page, 1, true);
             EXPECT_FALSE(SaveEnabled(dlg));
         })});
    EXPECT_EQ("ann@corp.example", std::string(s_given.szNai));
    EXPECT_EQ(1, s_given.uProfile);
    EXPECT_EQ("ann", std::string(s_given.szMnAaaSsd)) << "the editor gets the whole profile";
    EXPECT_TRUE(ProfileWrites().empty());

    // A change not confirmed is dropped; a confirmed one is written.
    s_edit = [](MipProfile& p) { p.szNai = "carol@corp.example"; };
    s_confirm = false;
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, kMip1);
             ClickRow(page, 1);
             // The same edit twice in one dialog: refused the first time, so Save stays grey, then
             // confirmed. Only the second may reach the list and the modem.
             Click(page, IDC_MIP1_EDIT);
             EXPECT_FALSE(SaveEnabled(dlg));
             s_confirm = true;
             Click(page, IDC_MIP1_EDIT);
             EXPECT_EQ("carol@corp.example", Cell(page, 1, 2));
             EXPECT_TRUE(SaveEnabled(dlg));
             Click(dlg, IDC_CFG_SAVE);
         })});
    EXPECT_EQ((Strings{"VyxPstSetDsMipGenUser", "VyxPstSetDsMipSsUserProf", "VyxPstSetDsMipEnableProf"}),
              ProfileWrites());
    EXPECT_EQ("carol@corp.example", Control().Get("mip1.nai"));
}

// Until the profile editor is built, its window says so and confirms nothing.
TEST_F(MipPages, TheEditorNotBuiltYetConfirmsNothing)
{
    // Undoes SetUp's replacement for this test, so that the page opens its own editor window.
    CPPCfgMIP1::s_pfnEditProfile = m_pfnSavedEditor;
    Answer editor;
    editor.caption = "Mobile IP Profile";
    editor.photo = "config-mip-profile-not-yet";
    Run({Code(), Dialog([](HWND dlg) {
                     HWND page = ShowPage(dlg, kMip1);
                     ClickRow(page, 1);
                     // Posted, not clicked: the press opens a window that the next answer has to
                     // close, so this function must return first. Button 0 goes with it, as the
                     // press is already on its way.
                     PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MIP1_EDIT, BN_CLICKED), 0);
                 },
                 0, true),
         editor, Dialog([](HWND dlg) { EXPECT_FALSE(SaveEnabled(dlg)); })});
    EXPECT_TRUE(ProfileWrites().empty());
}

TEST_F(MipPages, TheProfileCountIsCheckedOnlyWhenChangedAndRetriesKeepSixteenBits)
{
    // Outside the accepted 2 to 6 on purpose, as a value the modem already holds.
    ASSERT_TRUE(Control().Set("mip.numProfiles", "9"));
    Strings seen = Run({Code(), Dialog(
                                    [](HWND dlg) {
                                        HWND page = ShowPage(dlg, kMip2);
                                        EXPECT_EQ("9", uitest::GetText(Item(page, IDC_MIP2_NUM_PROFILES)));
                                        EXPECT_EQ("2", uitest::GetText(Item(page, IDC_MIP2_RETRIES)));
                                        EXPECT_EQ("1000", Selected(page, IDC_MIP2_RETRY_INTERVAL));
                                        EXPECT_EQ("Simple IP Only", Selected(page, IDC_MIP2_BEHAVIOUR));
                                        uitest::Photograph("config-mip2", dlg);
                                        // Left at 9, only the box changes: no range test.
                                        Click(page, IDC_MIP2_QC_DRS_OPT);
                                        Click(dlg, IDC_CFG_SAVE);
                                        EXPECT_FALSE(SaveEnabled(dlg));
                                        // Now the count itself is changed, so the Save that
                                        // follows tests it and refuses 7.
                                        Type(page, IDC_MIP2_NUM_PROFILES, "7");
                                    },
                                    IDC_CFG_SAVE, true),
                        Box(IDOK, "config-mip2-count-refused"), Dialog(
                                                                    [](HWND dlg) {
                                                                        HWND page = Page(dlg);
                                                                        // The count is good this time and the retries are
                                                                        // not: 70000 doesn't fit sixteen bits and would be
                                                                        // cut to 70000 - 65536 = 4464. The refusal must come
                                                                        // before anything is written.
                                                                        Type(page, IDC_MIP2_NUM_PROFILES, "6");
                                                                        Type(page, IDC_MIP2_RETRIES, "70000");
                                                                    },
                                                                    IDC_CFG_SAVE, true),
                        Box(IDOK), Dialog([](HWND dlg) {
                            HWND page = Page(dlg);
                            // A refused value gets the focus, so the user lands on the field to
                            // correct. 65535 is the largest that passes.
                            EXPECT_EQ(Focus(dlg), Item(page, IDC_MIP2_RETRIES));
                            Type(page, IDC_MIP2_RETRIES, "65535");
                            Click(dlg, IDC_CFG_SAVE);
                        })});
    ASSERT_EQ(6u, seen.size());
    EXPECT_NE(std::string::npos, seen[2].find("Value must be between 2 and 6")) << seen[2];
    EXPECT_NE(std::string::npos, seen[4].find("Value must be between 0 and 65535")) << seen[4];
    // The first Save wrote only the box. The count of 6 appears once, after the retries, which
    // shows that the refused Save in between didn't write it.
    EXPECT_EQ((Strings{"VyxPstSetDsMipQcDrsOpt(0; t=2000)", "VyxPstSetDsMipRetries(65535; t=2000)",
                       "VyxPstSetDsMipNumProf(6; t=2000)"}),
              Calls("VyxPstSetDsMip"));
    EXPECT_EQ("6", Control().Get("mip.numProfiles"));
}

TEST_F(MipPages, WithoutDmuTheKeyIndexIsHiddenYetRead)
{
    g_pAppData->m_prefs.m_pri.m_bDmu = 0;
    Run({Code(), Dialog([](HWND dlg) {
             HWND page = ShowPage(dlg, kMip2);
             // IsWindowVisible is also false for a control on a hidden page, so this says
             // something only because ShowPage has brought the page up.
             for (int id : {IDC_MIP2_PUBLIC_KEY_INDEX, IDC_MIP2_PKI_LABEL, IDC_MIP2_MN_AUTH, IDC_MIP2_MN_AUTH_LABEL,
                            IDC_MIP2_RESET_MN_AUTH})
                 EXPECT_FALSE(IsWindowVisible(Item(page, id))) << id;
             uitest::Photograph("config-mip2-no-dmu", dlg);
         })});
    // The key index is read even though its field is hidden, while the authenticator isn't read at
    // all.
    EXPECT_EQ(1u, Calls("VyxGetDMUPublicKeyIndex").size());
    EXPECT_TRUE(Calls("VyxGetDMUMnAuth").empty());
    EXPECT_TRUE(Calls("VyxSetDMUPublicKeyIndex").empty());
}

TEST_F(MipPages, TheMnAuthenticatorResetAsksAndNeedsService)
{
    // Posted for the same reason as the Edit press above: the warning box has to be answered after
    // look returns.
    auto pressReset = [](HWND dlg) {
        PostMessageA(Page(dlg), WM_COMMAND, MAKEWPARAM(IDC_MIP2_RESET_MN_AUTH, BN_CLICKED), 0);
    };
    std::string before, after;
    Strings seen = Run({Code(), Dialog(
                                    [&](HWND dlg) {
                                        HWND page = ShowPage(dlg, kMip2);
                                        before = uitest::GetText(Item(page, IDC_MIP2_MN_AUTH));
                                        pressReset(dlg);
                                    },
                                    0, true),
                        Box(IDCANCEL, "config-mip2-reset-warning"), Dialog(
                                                                         [&](HWND dlg) {
                                                                             // Service is dropped between the presses. The
                                                                             // warning still comes first, and only after its OK
                                                                             // does the second box turn the reset down, which is
                                                                             // why two boxes follow.
                                                                             s_dlg->m_pConnMgr->m_bInService = 0;
                                                                             pressReset(dlg);
                                                                         },
                                                                         0, true),
                        Box(IDOK), Box(IDOK), Dialog(
                                                  [&](HWND dlg) {
                                                      s_dlg->m_pConnMgr->m_bInService = 1;
                                                      pressReset(dlg);
                                                  },
                                                  0, true),
                        Box(IDOK), Dialog([&](HWND dlg) {
                            after = uitest::GetText(Item(Page(dlg), IDC_MIP2_MN_AUTH));
                        })});
    // The texts are indexed below, so a wrong number of windows must end the test here. Index 2 is
    // the first warning, index 5 the refusal without service.
    ASSERT_EQ(9u, seen.size());
    EXPECT_FALSE(before.empty());
    EXPECT_NE(std::string::npos, seen[2].find("WARNING - You are about to reset the MN Authenticator"));
    EXPECT_NE(std::string::npos, seen[5].find("Please try again when service is available")) << seen[5];
    // Three presses, one call: the cancelled one and the one without service never reach the
    // modem.
    EXPECT_EQ((Strings{"VyxResetDMUMnAuth(; t=1000)"}), Calls("VyxResetDMUMnAuth"));
    // std::stoul throws on empty text, so the test has to stop before it.
    ASSERT_FALSE(before.empty());
    uint32_t was = (uint32_t)std::stoul(before);
    // The sum wraps at 32 bits and is shown signed. From 1 it gives 1103527590; from 2 it gives
    // 2207042835, shown as -2087924461.
    EXPECT_EQ(std::to_string((int)(was * 1103515245u + 12345u)), after) << "the new value shown";
}

}  // namespace
