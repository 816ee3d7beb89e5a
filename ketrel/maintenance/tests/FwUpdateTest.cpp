// The vehicle modem's firmware update dialog: its status codes, its bar, a
// real download against the simulated modem, and the user's other roads.
// Status codes come from a second thread, as the modem library sends them.
#include <gtest/gtest.h>

#include "DlgFwUpdate.h"
#include "ServiceTestEnv.h"
#include "UiTest.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"

using namespace servicetest;

namespace {

// An image whose header holds the version and build date texts.
std::string Image(const std::string& version, const std::string& date, size_t size)
{
    std::string data(size < 400 ? 400 : size, '\x5A');
    data.replace(284, version.size() + 1, version + '\0');
    data.replace(368, date.size() + 1, date + '\0');
    return data;
}

void Prepare(CDlgFwUpdate& dlg, const std::string& image, const std::string& path)
{
    dlg.SetNewFirmware(reinterpret_cast<const BYTE*>(image.data()), (DWORD)image.size(), path.c_str());
    dlg.SetCurrentFirmware("2004-01-05", "ZJV_2_1_7");
}

std::string LoadedText(UINT id)
{
    CString text;
    if (id)
        text.LoadString(id);
    return (LPCSTR)text;
}

}  // namespace

// Room for every step a whole download reports, so the bar ends full.
TEST(FwUpdateDialog, ProgressRangeIsOneStepPerBlockAndEightMore)
{
    const struct {
        DWORD size;
        int range;
    } cases[] = {{0, 8}, {1, 9}, {1400, 9}, {1401, 10}, {2800, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.range, FwUpdateProgressRange(c.size)) << c.size;
}

TEST(FwUpdateDialog, HeaderTextsAreCutToWhatTheBoxesKeep)
{
    const struct {
        std::string version, date, shownVersion, shownDate;
    } cases[] = {
        {"ZJV_3_0_0", "20261201", "ZJV_3_0_0", "20261201"},
        {std::string(100, 'V'), "2026-12-01", std::string(84, 'V'), "2026-12-"},
    };
    for (const auto& c : cases) {
        CDlgFwUpdate dlg("", NULL);
        std::string image = Image(c.version, c.date, 400);
        dlg.SetNewFirmware(reinterpret_cast<const BYTE*>(image.data()), 400, "x.bin");
        EXPECT_STREQ(c.shownVersion.c_str(), dlg.m_strNewVersion);
        EXPECT_STREQ(c.shownDate.c_str(), dlg.m_strNewBuildDate);
        EXPECT_EQ(CDlgFwUpdate::ChoiceNow, dlg.GetChoice());
        EXPECT_STREQ("ZJ Firmware Upgrade", dlg.m_strTitle);
    }
}

class FwUpdateTest : public ServiceModemTest {};

// Every code as the library sends it, into one open dialog: its text, and
// whether the push button and OK come back; 17 ends the dialog with IDOK.
TEST_F(FwUpdateTest, EachStatusCodeShowsItsTextAndOnlyFinalOnesGiveTheButtonsBack)
{
    const struct {
        DWORD code;
        const char* text;
        bool final;
    } cases[] = {
        {0, "Starting download", false},
        {1, "Error:  Can't open file", true},
        {2, "Performing a soft reset", false},
        {3, "Error in performing a soft reset", true},
        {4, "Sending a request to start firmware download", false},
        {5, "Error in sending a request to start firmware download - ", true},
        {6, "", false},
        {7, "Downloading firmware", false},
        {8, "Error downloading firmware", true},
        {9, "Verifying checksum", false},
        {10, "Error:  Checksum failed - ", true},
        {11, "Updating flash", false},
        {12, "Error:  Failed to update flash", true},
        {13, "Launching boot loader", false},
        {14, "Error launching boot loader", true},
        {15, "Rebooting device", false},
        {16, "Error resetting device", true},
        {18, "", false},
        {17, "Firmware download complete", false},
    };
    for (const auto& c : cases) {
        FwUpdateStatus status = FwUpdateStatusOf(c.code);
        EXPECT_EQ(c.text, LoadedText(status.nText)) << c.code;
        EXPECT_EQ(c.final, status.bFinal) << c.code;
    }
    CDlgFwUpdate dlg("", NULL);
    std::string path = WriteTestFile("codes.bin", Image("ZJV_3_0_0", "20261201", 1400));
    Prepare(dlg, Image("ZJV_3_0_0", "20261201", 1400), path);
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "ZJ Firmware Upgrade", [&](HWND dialog, std::string& p) {
        for (const auto& c : cases) {
            // The codes come as calls from the library's thread, or as
            // messages to the window: both ways take every other one.
            if (c.code % 2)
                ::SendMessageA(dialog, UM_CNS_FWUPDATE_INFO, 0, c.code);
            else
                dlg.OnFwUpdateInfo(0, c.code);
            std::string where = "code " + std::to_string(c.code) + ": ";
            if (Text(dialog, IDC_FW_STATUS) != c.text)
                p += where + Text(dialog, IDC_FW_STATUS) + "\n";
            if (Enabled(dialog, IDC_FW_DOWNLOAD) != c.final)
                p += where + "push button enabled wrongly\n";
            if (c.final && !(Visible(dialog, IDC_FW_DOWNLOAD) && Visible(dialog, IDCANCEL)))
                p += where + "push button or OK not shown\n";
            if (c.code == 10)
                uitest::Photograph("fw-update-failed", dialog);
        }
        p += AnswerBox(dialog, "fw-update-complete", "Device firmware has been updated", IDOK);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDOK, result);
}

TEST_F(FwUpdateTest, ADownloadRunsAgainstTheModemAndLeavesItsNewVersion)
{
    std::string image = Image("ZJV_3_0_0", "20261201", 3000);
    std::string path = WriteTestFile("new.bin", image);
    CDlgFwUpdate dlg("", NULL);
    Prepare(dlg, image, path);
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "ZJ Firmware Upgrade", [&](HWND dialog, std::string& p) {
        if (Text(dialog, IDC_FW_NEW_VERSION) != "ZJV_3_0_0" || Text(dialog, IDC_FW_CUR_VERSION) != "ZJV_2_1_7")
            p += "versions: " + Text(dialog, IDC_FW_NEW_VERSION) + " " + Text(dialog, IDC_FW_CUR_VERSION) + "\n";
        if (Text(dialog, IDC_FW_DOWNLOAD) != "Download" || Visible(dialog, IDCANCEL))
            p += "choosing: " + Text(dialog, IDC_FW_DOWNLOAD) + "\n";
        uitest::Photograph("fw-update-choosing", dialog);
        Click(dialog, IDC_FW_DOWNLOAD);
        p += AnswerBox(dialog, "fw-update-confirm", "Release: 20261201", IDYES);
        if (!uitest::WaitUntil([&] { return Text(dialog, IDC_FW_STATUS) == "Downloading firmware"; }, 10000))
            p += "never downloading: " + Text(dialog, IDC_FW_STATUS) + "\n";
        uitest::Photograph("fw-update-downloading", dialog);
        if (Visible(dialog, IDC_FW_UPDATE_NOW) || Visible(dialog, IDC_FW_QUESTION))
            p += "the choices still show while downloading\n";
        // Escape and the close box leave the window up while the device takes its firmware.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        // The last step fills the bar, and the box tells of the end.
        HWND done = uitest::WaitForOwnWindow(LoadedText(IDS_PRODUCT_NAME).c_str(), "#32770", dialog);
        HWND bar = GetDlgItem(dialog, IDC_FW_PROGRESS);
        int pos = (int)SendMessageA(bar, PBM_GETPOS, 0, 0);
        int top = (int)SendMessageA(bar, PBM_GETRANGE, FALSE, 0);
        if (!done || pos != top || top != FwUpdateProgressRange((DWORD)image.size()))
            p += "the bar ends at " + std::to_string(pos) + " of " + std::to_string(top) + "\n";
        p += AnswerBox(dialog, "fw-update-done", "Device firmware has been updated", IDOK);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDOK, result);
    VYX_ZJ_TEXT92 version = {};
    version.dwSize = sizeof version;
    ASSERT_EQ(VYX_RC_OK, VyxGetZjFwVersion(&version, 1000));
    EXPECT_STREQ("ZJV_3_0_0", version.szText);
    VYX_ZJ_TEXT16 date = {};
    date.dwSize = sizeof date;
    ASSERT_EQ(VYX_RC_OK, VyxGetZjFwBuildDate(&date, 1000));
    EXPECT_STREQ("20261201", date.szText);
}

// A failed download hands the choice back: No returns to the choices, OK
// closes as "later".
TEST_F(FwUpdateTest, AFailedDownloadAsksAgainAndNoReturnsToTheChoices)
{
    Set({"zj.fwdl.failCode", "10"});
    std::string image = Image("ZJV_3_0_0", "20261201", 2000);
    std::string path = WriteTestFile("bad.bin", image);
    CDlgFwUpdate dlg("", NULL);
    Prepare(dlg, image, path);
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "ZJ Firmware Upgrade", [&](HWND dialog, std::string& p) {
        Click(dialog, IDC_FW_DOWNLOAD);
        p += AnswerBox(dialog, "fw-update-confirm-again", "Version:   ZJV_3_0_0", IDYES);
        // The push button hides from the question on and shows again with
        // the failing code.
        // The library's thread shows the push button, then OK: wait for both.
        if (!uitest::WaitUntil([&] {
                return Visible(dialog, IDC_FW_DOWNLOAD) && Enabled(dialog, IDC_FW_DOWNLOAD) && Visible(dialog, IDCANCEL);
            }, 10000))
            p += "never failed\n";
        if (Text(dialog, IDC_FW_STATUS) != "Error:  Checksum failed - " || !Visible(dialog, IDCANCEL))
            p += "failed: " + Text(dialog, IDC_FW_STATUS) + "\n";
        Click(dialog, IDC_FW_DOWNLOAD);
        p += AnswerBox(dialog, "fw-update-confirm-no", "modem update", IDNO);
        uitest::WaitUntil([&] { return Visible(dialog, IDC_FW_UPDATE_NOW); }, 5000);
        if (!Visible(dialog, IDC_FW_UPDATE_NOW) || !Visible(dialog, IDC_FW_QUESTION) || Visible(dialog, IDC_FW_STATUS))
            p += "No did not return to the choices\n";
        uitest::Photograph("fw-update-back-to-choices", dialog);
        Click(dialog, IDCANCEL);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(CDlgFwUpdate::ChoiceLater, dlg.GetChoice());
    EXPECT_STREQ("ZJV_2_1_7", Get("zj.fwVersion").c_str());
}

// The program ends while the confirmation is up, and the user says Yes:
// nothing is handed to the modem whose session the exit closes.
TEST_F(FwUpdateTest, TheExitUnderTheConfirmationStartsNoDownload)
{
    std::string image = Image("ZJV_3_0_0", "20261201", 1500);
    std::string path = WriteTestFile("exit.bin", image);
    CDlgFwUpdate dlg("", NULL);
    Prepare(dlg, image, path);
    ASSERT_TRUE(Control().ClearLog());
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "ZJ Firmware Upgrade", [&](HWND dialog, std::string& p) {
        Click(dialog, IDC_FW_DOWNLOAD);
        HWND question = uitest::WaitForOwnWindow(LoadedText(IDS_PRODUCT_NAME).c_str(), "#32770", dialog);
        if (!question) {
            p += "no confirmation\n";
            return;
        }
        g_pAppData->m_bShuttingDown = true;
        PostMessageA(question, WM_COMMAND, IDYES, 0);
        uitest::WaitUntil([&] { return !IsWindow(question); });
        uitest::WaitForIdle(dialog);
        g_pAppData->m_bShuttingDown = false;
        // The exit's own close of the window, as the main window posts it.
        PostMessageA(dialog, WM_QUIT, 0, 0);
    }, &result);
    MSG msg;
    while (PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_EQ("", problems);
    for (const std::string& line : Control().Log())
        EXPECT_EQ(std::string::npos, line.find(" VyxZjFwDownload(")) << line;
}

TEST_F(FwUpdateTest, TheOtherChoicesCloseAndAskAgainDeletesTheImage)
{
    const struct {
        int radio;
        int button;
        const char* caption;
        INT_PTR result;
        bool imageKept;
    } cases[] = {
        {0, IDC_FW_UPDATE_LATER, "ZJ Firmware Upgrade", IDCANCEL, true},
        {0, IDC_FW_ASK_AGAIN, "ZJ Firmware Upgrade", IDCANCEL, false},
        {1, IDC_FW_UPDATE_NOW, "Radio Firmware Upgrade", IDOK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::string image = Image("ZJV_3_0_0", "20261201", 500);
        std::string path = WriteTestFile("choice.bin", image);
        CDlgFwUpdate dlg("", NULL);
        if (c.radio)
            dlg.SetVersions(path.c_str(), "R1_5_1_1LK", "R1_5_1_2LK");
        else
            Prepare(dlg, image, path);
        INT_PTR result = 0;
        std::string problems = RunDialog(dlg, c.caption, [&](HWND dialog, std::string& p) {
            std::string expected = c.button == IDC_FW_UPDATE_NOW ? "Download" : "Finish";
            Click(dialog, c.button);
            // The click is posted: a sent message would be answered before it.
            if (!uitest::WaitUntil([&] { return Text(dialog, IDC_FW_DOWNLOAD) == expected; }, 5000))
                p += "push button reads " + Text(dialog, IDC_FW_DOWNLOAD) + "\n";
            if (c.button == IDC_FW_ASK_AGAIN)
                uitest::Photograph("fw-update-ask-again", dialog);
            if (c.radio)
                uitest::Photograph("fw-update-radio", dialog);
            Click(dialog, IDC_FW_DOWNLOAD);
        }, &result);
        EXPECT_EQ("", problems);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.imageKept, uitest::FileExists(path));
    }
}
