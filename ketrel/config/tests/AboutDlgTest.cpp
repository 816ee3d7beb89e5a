// The About dialog, its pages and Return Info: their values read from a
// simulated modem whose state the test sets, without windows, then the
// dialog under Wine opened by the main window's About command.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "config/AboutModel.h"
#include "config/AboutSettings.h"
#include "config/DlgAbout.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

// Checks the About values in two ways: CAboutModel's results are compared as strings, and the real
// dialog is driven through the main window. The value tests set the simulated modem through
// Control() and then read it through the model. The window tests prepare one Answer for each
// dialog expected, hand them to a User, send the About command and call Finish, whose result tells
// how many were met. What the look functions note down is compared after that.
std::string S(const CString& text)
{
    return (LPCSTR)text;
}

class About : public MainWindowTest {};

TEST_F(About, DurationsInDaysHoursMinutesAndSeconds)
{
    // The first row is 90000 seconds, one day of 86400 and one hour of 3600. The last is the
    // largest DWORD: 49710 days take 4294944000 seconds and leave 23295, which is 6 hours, 28
    // minutes and 15 seconds. A signed 32-bit step would turn it negative.
    const struct {
        DWORD seconds;
        const char* text;
    } rows[] = {
        {1500 * 60, "1 day(s), 1 hour(s), 0 min, 0 sec"},
        {3661, "0 day(s), 1 hour(s), 1 min, 1 sec"},
        {0, "0 day(s), 0 hour(s), 0 min, 0 sec"},
        {4294967295u, "49710 day(s), 6 hour(s), 28 min, 15 sec"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.text, S(CAboutModel::Duration(r.seconds))) << r.seconds;
}

TEST_F(About, TextsCutOrKeptWhole)
{
    // The text ends before its first blank. With keepLeading a blank at the very start does not
    // count as that end and stays in the result.
    const struct {
        const char* text;
        BOOL keepLeading;
        const char* cut;
    } blanks[] = {
        {"R1_5_1_1LK_QRNX 2004/01/05", FALSE, "R1_5_1_1LK_QRNX"},
        {"R1_5_1_1LK_QRNX", FALSE, "R1_5_1_1LK_QRNX"},
        {" ZJV_2_1_7", TRUE, " ZJV_2_1_7"},
        {"ZJV_2_1_7 beta", TRUE, "ZJV_2_1_7"},
    };
    for (const auto& r : blanks)
        EXPECT_EQ(r.cut, S(CAboutModel::BeforeBlank(r.text, r.keepLeading))) << r.text;
    // The cut falls at "Solaris" and keeps the blank before it; a text that begins with the word,
    // or lacks it, stays whole.
    const struct {
        const char* text;
        const char* cut;
    } boots[] = {{"ZJB_1_0_4 Solaris", "ZJB_1_0_4 "}, {"Solaris boot", "Solaris boot"}, {"ZJB_1_0_4", "ZJB_1_0_4"}};
    for (const auto& r : boots)
        EXPECT_EQ(r.cut, S(CAboutModel::BootRelease(r.text))) << r.text;
}

TEST_F(About, TitleByRemoteAccessMode)
{
    // The mode matters only with remote access: the first row has mode 2 and still gets the
    // product title, as does mode 0 in the second.
    const struct {
        BOOL remote;
        int mode;
        const char* title;
    } rows[] = {
        {FALSE, 2, "About ZJ Vesta GPS Ketrel"},
        {TRUE, 0, "About ZJ Vesta GPS Ketrel"},
        {TRUE, 1, "Data Link Mode: Multi-user"},
        {TRUE, 2, "Data Link Mode: Single-user (save NAI)"},
        {TRUE, 3, "Data Link Mode: One-user (save NAI/pwd)"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.title, S(CAboutModel::Title("ZJ Vesta GPS Ketrel", r.remote, r.mode))) << r.mode;
}

TEST_F(About, ReturnInfoFromTheModem)
{
    // The up time is set in minutes and the call time in seconds, yet both come out in the same
    // form: 1500 minutes are 90000 seconds.
    ASSERT_TRUE(Control().Set("stats.upTimeMinutes", "1500"));
    ASSERT_TRUE(Control().Set("stats.callSeconds", "3661"));
    ASSERT_TRUE(Control().Set("pri.checksum", "4660"));
    ASSERT_TRUE(Control().Set("esn", "2668239660"));
    ASSERT_TRUE(Control().Set("prl.version", "52"));
    ASSERT_TRUE(Control().Set("tech.hwVersion", "RF 3.2"));
    AboutFacts facts;
    RetInfo info = CAboutModel::ReadRetInfo(facts);
    // The ESN is 0x9F0A1B2C: the top byte 0x9F gives 159, and the lower 24 bits 0x0A1B2C give
    // 662316, padded to eight digits. Each value here begins with a blank.
    EXPECT_EQ(" 159-00662316 (9F0A1B2C)", S(info.strEsn));
    EXPECT_EQ(" RF 3.2", S(info.strHardware));
    EXPECT_EQ(" R1_5_1_1LK_QRNX 2004/01/05", S(info.strFirmware)) << "kept whole here";
    EXPECT_EQ(" 52", S(info.strRoamlist));
    EXPECT_EQ(" 1 day(s), 1 hour(s), 0 min, 0 sec", S(info.strUpTime));
    EXPECT_EQ(" 0 day(s), 1 hour(s), 1 min, 1 sec", S(info.strCallDuration));
    EXPECT_EQ(" 4660", S(info.strPriChecksum));
}

TEST_F(About, PagesShowTheModemOnlyWhileItCanBeRead)
{
    ASSERT_TRUE(Control().Set("zj.fwVersion", "ZJV_3_0_1 build7"));
    ASSERT_TRUE(Control().Set("zj.bootVersion", "ZJB_1_0_9 Solaris"));
    ASSERT_TRUE(Control().Set("zj.hwVersion", "HW 3"));
    ASSERT_TRUE(Control().Set("zj.deviceName", "Unit 12"));
    ASSERT_TRUE(Control().Set("zj.fsn", "0451A0099999"));
    ASSERT_TRUE(Control().Set("zj.batch", "B12"));
    ASSERT_TRUE(Control().Set("zj.testHistory", "7"));
    ASSERT_TRUE(Control().Set("fw.version", "R2_0_0_1LK_QRNX"));
    const struct {
        BOOL readable;
        const char* firmware;
        const char* boot;
        const char* fsn;
        const char* batch;
        const char* history;
    } rows[] = {
        {TRUE, "ZJV_3_0_1", "ZJB_1_0_9 ", "0451A0099999", " B12", " 7"},
        {FALSE, "", "", "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.readable);
        AboutFacts facts;
        // The simulated modem answers in both rows, so the empty texts of the second come from
        // this flag alone.
        facts.bModemReadable = r.readable;
        AboutZj zj = CAboutModel::ReadZj(facts);
        EXPECT_EQ(r.firmware, S(zj.strFirmware));
        EXPECT_EQ(r.boot, S(zj.strBootLoader));
        EXPECT_EQ(r.fsn, S(zj.strFsn));
        EXPECT_EQ(r.readable ? "HW 3" : "", S(zj.strHardware));
        EXPECT_EQ(r.readable ? "Unit 12" : "", S(zj.strDeviceName));
        AboutGeneral general = CAboutModel::ReadGeneral(facts);
        // Batch and test history carry a leading blank, the FSN does not.
        EXPECT_EQ(r.batch, S(general.strBatch));
        EXPECT_EQ(r.history, S(general.strTestHistory));
        EXPECT_EQ(r.readable, !general.strEsn.IsEmpty());
        EXPECT_FALSE(general.strVersion.IsEmpty()) << "the program's own";
        EXPECT_FALSE(general.strBuildDate.IsEmpty()) << "the program's own";
    }
    // Fresh facts, untouched by the loop's last row, which had reading switched off.
    AboutRadio radio = CAboutModel::ReadRadio(AboutFacts());
    EXPECT_EQ("R2_0_0_1LK_QRNX", S(radio.strFirmware)) << "no blank: whole";
    EXPECT_EQ("B1_2_0_3LK_QRNX", S(radio.strBootLoader));
}

// The window.
std::vector<std::string> s_opened;

BOOL RecordAddress(LPCSTR lpszAddress)
{
    // Takes the place of opening a browser; the TRUE below reports success to the dialog.
    s_opened.push_back(lpszAddress);
    return TRUE;
}

HWND Sheet(HWND dialog)
{
    // The pages sit in a property sheet that is a child of the dialog; "#32770" is the Windows
    // class name of dialogs, and the first such child is taken.
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

class AboutWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The main window outlives a single test, so its two switches are saved here and put back
        // in TearDown.
        m_bDebug = s_dlg->m_bDebugSwitch;
        m_bAdvanced = s_dlg->m_bAdvancedItems;
        s_opened.clear();
        CDlgAbout::s_pfnOpenWebSite = RecordAddress;
    }
    void TearDown() override
    {
        s_dlg->m_bDebugSwitch = m_bDebug;
        s_dlg->m_bAdvancedItems = m_bAdvanced;
        MainWindowTest::TearDown();
    }
    BOOL m_bDebug = FALSE;
    bool m_bAdvanced = false;
};

TEST_F(AboutWindow, EveryPageAndTheWebSiteButton)
{
    s_dlg->m_bDebugSwitch = FALSE;
    s_dlg->m_bAdvancedItems = false;
    std::string title, button;
    // Starts as true so that the check below fails if the look function never ran.
    bool retInfo = true;
    Answer about;
    about.caption = "About ZJ Vesta GPS Ketrel";
    about.button = IDOK;
    about.look = [&](HWND dlg) {
        char text[128] = "";
        GetWindowTextA(dlg, text, sizeof text);
        title = text;
        retInfo = IsWindowVisible(GetDlgItem(dlg, 1128)) != FALSE;
        GetDlgItemTextA(dlg, 3, text, sizeof text);
        button = text;
        const char* names[] = {"about-general", "about-zjvesta", "about-radio"};
        for (int i = 0; i < 3; ++i) {
            // Selects each page in turn, so that each is created and shown before its picture is
            // taken.
            SendMessageA(Sheet(dlg), PSM_SETCURSEL, i, 0);
            uitest::Photograph(names[i], dlg);
        }
        // Sent, not posted: the click is handled before the look function returns, so the address
        // is recorded while the dialog is still open.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 3));
    };
    User user({about});
    Command(ID_HELP_ABOUT);
    ASSERT_EQ(1u, user.Finish().size());
    EXPECT_EQ("About ZJ Vesta GPS Ketrel", title);
    EXPECT_FALSE(retInfo) << "no debug switch";
    EXPECT_EQ(CAboutSettings::kWebCaptionDefault, button);
    EXPECT_EQ((Strings{CAboutSettings::kWebAddressDefault}), s_opened);
}

TEST_F(AboutWindow, ReturnInfoWithADebugSwitch)
{
    ASSERT_TRUE(Control().Set("stats.upTimeMinutes", "1500"));
    // Set before the command, since the dialog shows the Return Info button only with this switch.
    s_dlg->m_bDebugSwitch = TRUE;
    std::string upTime;
    Answer about;
    about.caption = "About ZJ Vesta GPS Ketrel";
    // No button is pressed, so About stays open beneath Return Info until the third answer closes
    // it.
    about.button = 0;
    about.stays = true;
    about.look = [](HWND dlg) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, 1128)));
        // Posted, not sent: the button opens a modal dialog, and a sent message would hold this
        // function until that dialog had closed.
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(1128, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1128));
    };
    Answer ret;
    ret.caption = "Return Info";
    ret.photo = "return-info";
    ret.button = IDOK;
    ret.stays = true;
    ret.look = [&](HWND dlg) {
        char text[128] = "";
        GetDlgItemTextA(dlg, 1161, text, sizeof text);
        upTime = text;
    };
    Answer close;
    close.caption = "About ZJ Vesta GPS Ketrel";
    close.button = IDOK;
    User user({about, ret, close});
    Command(ID_HELP_ABOUT);
    // Three answers for two dialogs, because About is met again after Return Info closes.
    EXPECT_EQ(3u, user.Finish().size());
    EXPECT_EQ(" 1 day(s), 1 hour(s), 0 min, 0 sec", upTime);
}

}  // namespace
