// Releases, the firmware image header, the update programs in Bin\ (built
// in the tree with the version resources they carry) and what the main
// window makes of them, of an image file and of the update check's result.
#include <gtest/gtest.h>

#include <string>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/RegNames.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/FwImageHeader.h"
#include "mainwnd/UpdateToolScan.h"
#include "maintenance/DlgFwUpdate.h"
#include "maintenance/ReleaseName.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

TEST(ReleaseName, NewerByItsFourNumbers)
{
    // The first two rows are one pair in both orders, so an IsNewer that mixes up its arguments
    // fails. R1_10_0_0 against R1_9_0_0 fails a text comparison, where "1" sorts before "9".
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"R1_5_1_2LK_QRNX", "R1_5_1_1LK_QRNX", true},
        {"R1_5_1_1LK_QRNX", "R1_5_1_2LK_QRNX", false},
        {"R2_0_0_0LK_QRNX", "R1_9_9_9LK_QRNX", true},
        {"R1_10_0_0LK_QRNX", "R1_9_0_0LK_QRNX", true},  // numbers, not text
        {"R1_5_2_0", "R1_5_1_9", true},
        {"r1_5_1_1lk_qrnx", "R1_5_1_1LK_QRNX", false},  // the same, case ignored
        {"R1_5_1_1LK-1_QRNX", "R1_5_1_1LK_QRNX", true}, // the hotfix of that release
        {"R1_5_1_1LK_QRNY", "R1_5_1_1LK_QRNX", true},   // same numbers, a suffix after them
        {"R1_5_1_1", "R1_5_1_1LK_QRNX", false},          // same numbers, nothing after them
        {"B1_2_0_4LK_QRNX", "", true},                   // nothing known counts as oldest
        {"", "R1_5_1_1LK_QRNX", false},
        {"", "", false},
        {"R99999999999999_0_0_0", "R1_0_0_0", true},     // a long number stays large
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(c.newer, CReleaseName::IsNewer(c.a, c.b));
    }
}

// A header with the release and build date written at their places; a
// field given as long as itself has no zero.
std::string Header(const std::string& release, const std::string& date, size_t size = CFwImageHeader::kSize)
{
    // The first 284 bytes become letters and the rest stays zero. The texts are written without a
    // zero of their own, so a short one placed in the zero part ends at this fill.
    std::string data(size, '\0');
    for (size_t i = 0; i < data.size() && i < 284; i++)
        data[i] = (char)('a' + i % 26);
    // Replacing as many bytes as the text is long keeps the file size unchanged. The date is
    // written only if it fits whole, because replace would otherwise append what goes past the end
    // and a file meant to be short would grow.
    data.replace(CFwImageHeader::kReleaseOffset, release.size(), release);
    if (CFwImageHeader::kBuildDateOffset + date.size() <= data.size())
        data.replace(CFwImageHeader::kBuildDateOffset, date.size(), date);
    return data;
}

TEST(FwImageHeader, TextsEndAtTheirZeroOrAtTheirField)
{
    // These fill their fields to the last byte, 84 for the release and 32 for the date, so no zero
    // ends them. A nullptr in the table below stands for the long text, since a row cannot hold
    // its pointer as a literal.
    const std::string longRelease(84, 'R');
    const std::string longDate(32, 'D');
    const struct {
        const char* name;
        std::string data;
        bool read;
        const char* release;
        const char* date;
    } cases[] = {
        {"plain", Header("ZJV_2_1_7", "2004-01-05"), true, "ZJV_2_1_7", "2004-01-05"},
        {"release without zero", Header(longRelease + "2004-XX", "2004-01-05"), true, nullptr, "2004-01-05"},
        {"date without zero", Header("ZJV_2_1_7", longDate), true, "ZJV_2_1_7", nullptr},
        {"empty texts", Header("", ""), true, "", ""},
        {"longer file", Header("ZJV_3", "2005-02-02") + std::string(5000, 'x'), true, "ZJV_3", "2005-02-02"},
        {"one byte short", Header("ZJV_2_1_7", "", 399), false, "", ""},
        {"empty file", std::string(), false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = uitest::ProgramFolder() + "header-test.bin";
        // The file is written anew for each case, and it is deleted before the texts are compared,
        // so a wrong text leaves nothing behind.
        ASSERT_TRUE(uitest::WriteWholeFile(path, c.data));
        BYTE header[CFwImageHeader::kSize];
        DWORD length = 0;
        ASSERT_EQ(c.read, CFwImageHeader::Read(path.c_str(), header, &length) != FALSE);
        DeleteFileA(path.c_str());
        if (!c.read)
            continue;
        // The length is that of the whole file, not of the header read from it: the "longer file"
        // case must report kSize + 5000 although the buffer holds kSize bytes.
        EXPECT_EQ(c.data.size(), length);
        EXPECT_STREQ(c.release ? c.release : longRelease.c_str(), CFwImageHeader::Release(header));
        EXPECT_STREQ(c.date ? c.date : longDate.c_str(), CFwImageHeader::BuildDate(header));
    }
    BYTE header[CFwImageHeader::kSize];
    DWORD length = 0;
    EXPECT_FALSE(CFwImageHeader::Read((uitest::ProgramFolder() + "no-such.bin").c_str(), header, &length));
}

TEST(UpdateToolScan, CommentsNameTheKindAndTheRelease)
{
    // A release ends at a blank, a carriage return or a line feed: "B1_2_0_4LK_QRNX 2004/02/01"
    // gives the part before the date, and "R2\r\nmore" gives R2. Comments without a usable kind
    // and version leave the release empty.
    const struct {
        const char* comments;
        CUpdateToolScan::Kind kind;
        const char* release;
    } cases[] = {
        {"BOOT: card\r\nVersion: B1_2_0_4LK_QRNX 2004/02/01", CUpdateToolScan::KindBoot, "B1_2_0_4LK_QRNX"},
        {"FIRMWARE: x\nVersion: R1_5_1_2LK_QRNX", CUpdateToolScan::KindFirmware, "R1_5_1_2LK_QRNX"},
        {"FIRMWARE:Version: R2\r\nmore", CUpdateToolScan::KindFirmware, "R2"},
        {"Version: R2 FIRMWARE:", CUpdateToolScan::KindNone, ""},  // the version comes after the kind
        {"FIRMWARE: Version:R2", CUpdateToolScan::KindNone, ""},   // a blank follows "Version:"
        {"FIRMWARE: Version: ", CUpdateToolScan::KindNone, ""},
        {"Installs things", CUpdateToolScan::KindNone, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comments);
        // A fresh string per case keeps a release found earlier from showing up in a case that
        // expects none.
        CString release;
        EXPECT_EQ(c.kind, CUpdateToolScan::ParseComments(c.comments, &release));
        EXPECT_STREQ(c.release, release);
    }
}

TEST(UpdateToolScan, KeepsTheNewestOfEachKindAmongTheUpdatePrograms)
{
    // The closing backslash belongs to the folder argument, as the expected paths are the folder
    // with the file name put straight after it.
    std::string folder = uitest::ProgramFolder() + "updaters\\";
    CUpdateToolScan scan;
    ASSERT_TRUE(scan.Scan(folder.c_str()));
    EXPECT_STREQ("R1_5_1_2LK_QRNX", scan.m_firmware.strRelease);
    EXPECT_STREQ((folder + "UpdaterFirmwareNew.exe").c_str(), scan.m_firmware.strPath);
    EXPECT_STREQ("B1_2_0_4LK_QRNX", scan.m_boot.strRelease);
    EXPECT_STREQ((folder + "UpdaterBootNew.exe").c_str(), scan.m_boot.strPath);
    // A folder that does not exist makes Scan return false. A second object is used so that the
    // results checked above play no part.
    CUpdateToolScan none;
    EXPECT_FALSE(none.Scan((uitest::ProgramFolder() + "no-such-folder\\").c_str()));
}

// Fixture for tests whose outcome depends on three things that outlast a single check: the tool
// path kept in the main window, the two "Last ... Upgrade" values in the registry and the Bin
// folder beside the program. They are cleared before each test, and the registry and folder again
// afterwards, so a test sees only what it put there through SetLast and Install.
class Updates : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the clearing runs while its
        // set-up is in force.
        MainWindowTest::SetUp();
        s_dlg->m_strUpdateToolPath.Empty();
        ClearLastUpgrades();
        RemoveFolder("Bin\\");
    }
    void TearDown() override
    {
        ClearLastUpgrades();
        RemoveFolder("Bin\\");
        MainWindowTest::TearDown();
    }

    static std::string GlobalKey() { return std::string((LPCSTR)g_pAppData->m_strRegBase) + "\\" + kRegGlobal; }

    static void ClearLastUpgrades()
    {
        HKEY key;
        // No key means no recorded release, so there is nothing to clear. A value that is absent
        // merely makes its delete call fail, which is ignored.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, GlobalKey().c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueA(key, "Last Boot Upgrade");
        RegDeleteValueA(key, "Last Firmware Upgrade");
        RegCloseKey(key);
    }

    // Creates the key if it is not there yet, and opens it otherwise. A failed assertion leaves
    // this helper only; the calling test goes on.
    static void SetLast(const char* name, const char* value)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, GlobalKey().c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                                 NULL, &key, NULL));
        // The size of a REG_SZ value counts the closing zero, hence the + 1.
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
        RegCloseKey(key);
    }

    // Returns an empty text when the key or the value is missing, because the buffer starts out
    // zeroed. It has room for releases of up to 63 characters.
    static std::string Last(const char* name)
    {
        char text[64] = "";
        DWORD size = sizeof text;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, GlobalKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "";
        RegQueryValueExA(key, name, NULL, NULL, (BYTE*)text, &size);
        RegCloseKey(key);
        return text;
    }

    // Bin\ beside the program holding these update programs.
    static void Install(std::initializer_list<const char*> programs)
    {
        // The result is ignored because the call also fails when the folder is already there,
        // which is fine.
        CreateDirectoryA(Here("Bin").c_str(), NULL);
        // FALSE lets the copy replace a program of the same name.
        for (const char* program : programs)
            ASSERT_TRUE(CopyFileA(Here(std::string("updaters\\") + program).c_str(),
                                  Here(std::string("Bin\\") + program).c_str(), FALSE));
    }

    // The folder must be given with its closing backslash, since "*" and the file names are
    // appended directly. Only files are deleted, one level deep: DeleteFileA fails on "." and ".."
    // and on subfolders, and a folder that still holds something is not removed.
    static void RemoveFolder(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(Here(folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA(Here(folder + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            // The search has to be closed before the folder is removed, as it keeps a handle open
            // on that folder.
            FindClose(search);
        }
        RemoveDirectoryA(Here(folder).c_str());
    }
};

TEST_F(Updates, TheFirmwareUpdaterGoesBeforeTheBootUpdater)
{
    // Both new updaters would be worth offering, so the path checked below shows which kind wins.
    // The other two programs lie beside them and must not change that choice.
    Install({"UpdaterBootNew.exe", "UpdaterFirmwareNew.exe", "UpdaterNoVersion.exe", "UpdaterTwoLanguages.exe"});
    CString text;
    EXPECT_EQ(1, s_dlg->CheckUpdateTools(text));
    EXPECT_STREQ(Here("Bin\\UpdaterFirmwareNew.exe").c_str(), s_dlg->m_strUpdateToolPath);
    EXPECT_STREQ("R1_5_1_1LK_QRNX", s_dlg->m_strModemFwVersion);
    EXPECT_STREQ("R1_5_1_2LK_QRNX", s_dlg->m_strNewFwVersion);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(Updates, AFailedVersionReadOffersNoUpdateOfThatKind)
{
    Install({"UpdaterBootNew.exe", "UpdaterFirmwareNew.exe"});
    // With the modem's release unknown there is nothing to compare the firmware updater with, so
    // the choice falls to the boot updater although the firmware one goes first otherwise.
    ASSERT_TRUE(Control().Fail("VyxGetFirmwareVersion", 4));
    CString text;
    EXPECT_EQ(1, s_dlg->CheckUpdateTools(text));
    EXPECT_STREQ(Here("Bin\\UpdaterBootNew.exe").c_str(), s_dlg->m_strUpdateToolPath);
    EXPECT_NE(std::string::npos, Log().find("Get FirmwareVersion failed: 4"));

    ASSERT_TRUE(Control().Fail("VyxGetBootVersion", 4));
    // Emptied by hand, because the first check left the boot updater's path here. The result 0
    // below also relies on the firmware read still failing from before.
    s_dlg->m_strUpdateToolPath.Empty();
    EXPECT_EQ(0, s_dlg->CheckUpdateTools(text));
    EXPECT_TRUE(s_dlg->m_strUpdateToolPath.IsEmpty());
}

TEST_F(Updates, OlderUpdatersRaiseTheRecordedReleases)
{
    // R1_4_9_7 is older than the modem's R1_5_1_1, so nothing is offered, yet the release is
    // recorded. SetUp removed the firmware value, so what is read back was written by the check.
    Install({"UpdaterFirmwareOld.exe"});
    // No boot updater is installed, so this value has to come through the check unchanged.
    SetLast("Last Boot Upgrade", "B1_0_0_0LK_QRNX");
    CString text;
    EXPECT_EQ(0, s_dlg->CheckUpdateTools(text));
    EXPECT_TRUE(s_dlg->m_strUpdateToolPath.IsEmpty());
    EXPECT_EQ("R1_4_9_7LK_QRNX", Last("Last Firmware Upgrade"));
    EXPECT_EQ("B1_0_0_0LK_QRNX", Last("Last Boot Upgrade"));
}

TEST_F(Updates, WithoutUpdatersARecordedNewerReleaseIsTold)
{
    // Nothing is installed in Bin here. Result 2 needs a recorded release above the modem's
    // R1_5_1_1: R1_6_0_0 gives it, the same release gives 0, and so does a newer one when the
    // modem's version cannot be read.
    const struct {
        const char* lastFirmware;
        bool failRead;
        int result;
    } cases[] = {{"R1_6_0_0LK_QRNX", false, 2}, {"R1_5_1_1LK_QRNX", false, 0}, {"R1_6_0_0LK_QRNX", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastFirmware << " " << c.failRead);
        SetLast("Last Firmware Upgrade", c.lastFirmware);
        if (c.failRead) {
            ASSERT_TRUE(Control().Fail("VyxGetFirmwareVersion", 4, 1));
        }
        CString text;
        EXPECT_EQ(c.result, s_dlg->CheckUpdateTools(text));
        if (c.result == 2) {
            std::string told = (LPCSTR)text;
            EXPECT_EQ(0u, told.find("There is a new update for your modem.\r\n"));
            const std::string last = "Firmware: R1_6_0_0LK_QRNX\r\n";
            // Finding the line at size minus its own length proves that the text ends with it, so
            // no boot line or other text may follow.
            EXPECT_EQ(told.size() - last.size(), told.rfind(last));
        } else {
            EXPECT_TRUE(text.IsEmpty());
        }
    }
}

TEST_F(Updates, AnImageDifferentFromTheModemsFirmwareIsPrepared)
{
    // The modem's own values are the base of the cases, so the first row is an exact match. The
    // other two differ in the date alone and in the release alone, and either is enough for an
    // offer.
    std::string version = Control().Get("zj.fwVersion");
    std::string date = Control().Get("zj.fwBuildDate");
    CreateDirectoryA(Here("ZJBin").c_str(), NULL);
    const struct {
        std::string release, date;
        bool offered;
    } cases[] = {{version, date, false}, {version, "2004-02-01", true}, {"ZJV_9_9_9", date, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release + " " + c.date);
        // At 1024 bytes the image is longer than its header, so the size checked below must come
        // from the file.
        ASSERT_TRUE(uitest::WriteWholeFile(Here("ZJBin\\zjvesta.bin"), Header(c.release, c.date, 1024)));
        CString path;
        EXPECT_EQ(c.offered, s_dlg->CheckFirmwareImage(path));
        // The path is filled in even when the image matches the modem and is not offered.
        EXPECT_STREQ(Here("ZJBin\\zjvesta.bin").c_str(), path);
        if (c.offered) {
            // This stops the test if there is no dialog, as the lines below reach through the
            // pointer.
            ASSERT_NE(nullptr, s_dlg->m_pFwUpdateDlg);
            EXPECT_EQ(1024u, s_dlg->m_pFwUpdateDlg->m_dwImageSize);
            EXPECT_STREQ(version.c_str(), s_dlg->m_pFwUpdateDlg->m_strCurrentVersion);
            EXPECT_STREQ(c.release.c_str(), s_dlg->m_pFwUpdateDlg->m_strNewVersion);
        }
    }
    RemoveFolder("ZJBin\\");
    CString path;
    EXPECT_FALSE(s_dlg->CheckFirmwareImage(path));
}

TEST_F(Updates, CheckResultsTellTheUserOnlyWhenAsked)
{
    // Cookie 1 marks a check the user asked for, 0 one that ran by itself. The same results -1 and
    // 0 appear with both, so only the cookie decides whether a box is shown.
    const struct {
        int result;
        LPARAM cookie;
        const char* text;
    } cases[] = {
        {-1, 1, "You are not connected to the Internet"},
        {-2, 1, "There is no update at this time."},
        {0, 1, "There is no update at this time."},
        {-1, 0, nullptr},
        {0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " " << c.cookie);
        std::vector<Answer> answers;
        if (c.text) {
            Answer box;
            box.caption = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
            answers.push_back(box);
        }
        // The answers must be in place before the message is sent: SendMessage returns only after
        // the window has handled it, including a box it waits on.
        User user(answers);
        s_dlg->SendMessage(UM_VIF_CHECK_RESULT, (WPARAM)c.result, c.cookie);
        std::vector<std::string> seen = user.Finish();
        // Stopping here on a wrong count keeps seen[0] from being read out of an empty list.
        ASSERT_EQ(c.text ? 1u : 0u, seen.size());
        if (c.text) {
            EXPECT_NE(std::string::npos, seen[0].find(c.text));
        }
    }
}

TEST_F(Updates, NoToAFoundUpdateDeletesTheVersionFileAndKeepsTheChoice)
{
    CreateDirectoryA(Here("bin2").c_str(), NULL);
    ASSERT_TRUE(uitest::WriteWholeFile(Here("bin2\\build.vif"), "[vif]\r\n"));
    // The choice starts at 0 and the box is ticked while the prompt is open, so a 1 afterwards can
    // only come from the prompt, even though it was answered with No.
    g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck = 0;
    Answer prompt;
    prompt.caption = "Software Update";
    prompt.button = IDNO;
    prompt.photo = "software-update-found";
    prompt.look = [](HWND dlg) { SendDlgItemMessageA(dlg, IDC_UPDATE_AUTO_CHECK, BM_SETCHECK, BST_CHECKED, 0); };
    User user({prompt});
    // Result 1 brings up the prompt even with cookie 0, unlike the results that find no update.
    s_dlg->SendMessage(UM_VIF_CHECK_RESULT, 1, 0);
    ASSERT_EQ(1u, user.Finish().size());
    EXPECT_FALSE(uitest::FileExists(Here("bin2\\build.vif")));
    EXPECT_EQ(1, g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck);
    EXPECT_EQ(nullptr, s_dlg->m_pUpdateResultDlg);
    // TearDown clears Bin only, so this folder is removed here.
    RemoveFolder("bin2\\");
}

TEST_F(Updates, OnlyAnUpdaterOfTheProgramsOwnBinFolderIsStarted)
{
    Install({"UpdaterFirmwareNew.exe"});
    // The third path begins with the Bin folder as text but leads out of it through "..", so
    // comparing the start of the unresolved path would wrongly accept it. An empty path shows no
    // dialog at all.
    const struct {
        std::string path;
        int answer;
        bool started;
        bool refused;
    } cases[] = {
        {Here("Bin\\UpdaterFirmwareNew.exe"), IDCANCEL, false, false},
        {Here("updaters\\UpdaterFirmwareNew.exe"), IDOK, false, true},
        {Here("Bin\\..\\updaters\\UpdaterFirmwareNew.exe"), IDOK, false, true},
        {Here("Bin\\UpdaterFirmwareNew.exe"), IDOK, true, false},
        {"", IDOK, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so that the flag tells about this launch and not an earlier one.
        s_dlg->m_bUpdaterStarted = false;
        std::vector<Answer> answers;
        if (!c.path.empty()) {
            Answer offer;
            offer.caption = "Radio Firmware Upgrade";
            // Agreeing is the dialog's Download button.
            offer.button = c.answer == IDOK ? IDC_FW_DOWNLOAD : c.answer;
            answers.push_back(offer);
        }
        // The refusal comes after the user has agreed to the offer, so its answer is queued second
        // and its text is the last one seen.
        if (c.refused) {
            Answer box;
            box.caption = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
            box.photo = "update-tool-refused";
            answers.push_back(box);
        }
        User user(answers);
        EXPECT_EQ(c.started, s_dlg->LaunchUpdateTool(c.path.c_str()));
        std::vector<std::string> seen = user.Finish();
        EXPECT_EQ(answers.size(), seen.size());
        if (c.refused) {
            EXPECT_NE(std::string::npos, seen.back().find("Cannot open Update Tool!"));
        }
        EXPECT_EQ(c.started, s_dlg->m_bUpdaterStarted);
    }
    // TearDown does not reset this flag, so it is cleared by hand.
    s_dlg->m_bUpdaterStarted = false;
}

}  // namespace
