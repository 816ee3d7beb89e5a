// The update windows and the launch of a downloaded update: the download
// window against the canned server with programs signed at test time
// (make_signed_updates.py), the Software Update window in both modes, and
// the start of an accepted program. Every window is photographed.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "HttpTestServer.h"
#include "MaintenanceTestEnv.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DlgUpdate.h"
#include "maintenance/DlgUpdateDL.h"
#include "maintenance/UpdateSignature.h"
#include "maintenance/VIFMgr.h"
#include "resource.h"

using namespace maintest;

namespace {

const char kPriKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\PRI";

std::string Signed(const char* name)
{
    return ProgramFolder() + "signed\\" + name;
}

// The outcome of the read is dropped, so a caller that depends on the bytes checks them itself, as
// SetUp does with the signer's 64 characters.
std::string ReadFile(const std::string& path)
{
    std::string data;
    ReadWholeFile(path, data);
    return data;
}

// Writes the expected signer where the program looks for it, or removes the value when the pointer
// is null. The key is under HKEY_LOCAL_MACHINE, so the tests need the right to write there. A
// failed ASSERT leaves only this function; the calling test goes on.
void SetSigner(const std::string* hex)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPriKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                                             NULL));
    // The size counts the terminating zero, which REG_SZ data has to include.
    if (hex)
        RegSetValueExA(key, "Update Signer", 0, REG_SZ, (const BYTE*)hex->c_str(), (DWORD)hex->size() + 1);
    else
        RegDeleteValueA(key, "Update Signer");
    RegCloseKey(key);
}

// What a user does with a window of this thread's that shows up: look at
// it, photograph it and press a button, from a thread of its own while the
// test's thread runs the window.
class User {
public:
    // The thread starts in the initializer list and keeps its own copies of the caption and of the
    // look function. Whatever that function captured by reference must live until Finish has
    // joined the thread.
    User(std::string caption, const char* photo, int button, std::function<void(HWND)> look = nullptr)
        : m_thread([=] {
              // With no such window after 15 seconds the thread ends without setting m_found,
              // which is how Finish comes to return false.
              HWND window = uitest::WaitForOwnWindow(caption.c_str(), nullptr, nullptr, 15000);
              if (!window)
                  return;
              m_text = uitest::StaticTexts(window);
              if (look)
                  look(window);
              if (photo)
                  m_photographed = uitest::Photograph(photo, window);
              if (button)
                  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
              // Set last, so that a true value means the texts were read, the look was taken and
              // the button's click was posted.
              m_found = true;
          })
    {
    }
    // Runs this thread's messages until the user is done.
    bool Finish()
    {
        // The wait of 20 seconds outlasts the thread's own 15 seconds of looking. Messages have to
        // run meanwhile, because the window being driven belongs to the calling thread.
        uitest::WaitUntil([&] { return m_found.load(); }, 20000);
        // After the join m_text and m_photographed can be read without a lock. Finish has to be
        // called once before the object goes, since destroying a std::thread that was not joined
        // ends the process.
        m_thread.join();
        return m_found;
    }
    std::string m_text;
    bool m_photographed = false;

private:
    // Declared before m_thread because members are initialized in order of declaration: the thread
    // may set the flag as soon as it starts, so the flag, the text and the photograph mark must
    // exist by then.
    std::atomic<bool> m_found{false};
    std::thread m_thread;
};

// Stands for the main window: records what the update windows post to it.
class MainStandIn : public CWnd {
public:
    // Created without WS_VISIBLE and with an empty rectangle, so it receives messages but never
    // shows among the photographed windows.
    MainStandIn() { CreateEx(0, "STATIC", "main stand-in", 0, CRect(0, 0, 0, 0), NULL, 0); }
    ~MainStandIn() override { DestroyWindow(); }
    std::vector<UINT> m_seen;
    std::vector<std::pair<WPARAM, LPARAM>> m_results;

protected:
    // Notes the messages of interest in order of arrival and still passes each one on. The two
    // download messages share one list, so a test can compare their order as well as their number;
    // check results keep both parameters.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_UPDATE_DL_DONE || message == UM_CLOSE_UPDATE_DL)
            m_seen.push_back(message);
        if (message == UM_VIF_CHECK_RESULT)
            m_results.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class UpdateWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        m_signer = ReadFile(Signed("signer.sha256"));
        // 64 hexadecimal digits make the 32 bytes of a SHA-256 value. The check also stops the
        // test when the file is missing or has a line end after the digits.
        ASSERT_EQ(64u, m_signer.size());
        SetSigner(&m_signer);
        m_target = ProgramFolder() + "bin2\\update.exe";
        CreateDirectoryA((ProgramFolder() + "bin2").c_str(), NULL);
        DeleteFileA(m_target.c_str());
        DeleteFileA((ProgramFolder() + "update-ran.txt").c_str());
        // Kept so that TearDown can put it back; otherwise the application would go on pointing at
        // m_main after the fixture is destroyed.
        m_previousMain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &m_main;
        CVIFMgr& mgr = *g_pAppData->m_vifMgr;
        // The manager belongs to the application data and outlives a single test, so its window is
        // created only when there is none yet.
        if (!mgr.GetSafeHwnd()) {
            ASSERT_TRUE(mgr.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), CWnd::GetDesktopWindow(), 643));
        }
        // A value that cannot be mistaken for a result: Download expects SetSource to have emptied
        // it before any transfer starts.
        g_pAppData->m_prefs.m_global.m_strUpdateFile = "left from before";
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = m_previousMain;
        g_pAppData->m_prefs.m_pri.m_bWebUpdate = 0;
        SetSigner(nullptr);
    }

    // Opens the download window on the server's path and runs it until it
    // asks to be closed; a box it shows is answered (and photographed).
    void Download(const std::string& path, const char* boxPhoto, std::string* boxText)
    {
        // The window is created modeless and lives only for this call. The messages it posts stay
        // in m_main, so callers clear m_seen beforehand and examine it afterwards.
        CDlgUpdateDL window;
        ASSERT_EQ(1, window.SetSource(m_server.Url(path).c_str(), m_target.c_str()));
        EXPECT_STREQ("", g_pAppData->m_prefs.m_global.m_strUpdateFile);
        // The user starts before the window is created and is therefore already looking when a box
        // comes up. Without a photograph name no box is expected and nobody would answer one.
        std::unique_ptr<User> box;
        if (boxPhoto)
            box.reset(new User((LPCSTR)CUtility::GetAppTitle(), nullptr, IDOK, [&](HWND) {
                uitest::Screenshot(boxPhoto);
            }));
        ASSERT_TRUE(window.Create(CDlgUpdateDL::IDD, CWnd::GetDesktopWindow()));
        window.ShowWindow(SW_SHOW);
        // Waits for the close request to be the latest message, so a UM_UPDATE_DL_DONE that comes
        // first does not end the wait.
        EXPECT_TRUE(uitest::WaitUntil([&] { return !m_main.m_seen.empty() && m_main.m_seen.back() == UM_CLOSE_UPDATE_DL; },
                                      20000));
        if (box) {
            // Joined before the text is copied, and before the function returns, because the look
            // function refers to the boxPhoto parameter.
            EXPECT_TRUE(box->Finish());
            if (boxText)
                *boxText = box->m_text;
        }
        window.DestroyWindow();
    }

    HttpTestServer m_server;
    std::string m_signer;
    std::string m_target;
    MainStandIn m_main;
    CWnd* m_previousMain = nullptr;
};

}  // namespace

// Runs one download per row and compares four traces of the outcome: the messages, the file, the
// stored path and the box. The last row serves the properly signed program with no signer set, to
// show that a missing setting refuses it rather than letting it through.
TEST_F(UpdateWindowsTest, OnlyTheExpectedSignersProgramIsKept)
{
    const struct {
        const char* file;
        bool signerSet;
        bool accepted;
    } rows[] = {
        {"signer.exe", true, true},
        {"unsigned.exe", true, false},
        {"changed.exe", true, false},
        {"other.exe", true, false},
        {"signer.exe", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.signerSet ? "" : " without a signer setting"));
        SetSigner(row.signerSet ? &m_signer : nullptr);
        // Without this the close request of the row before would satisfy the wait in Download at
        // once.
        m_main.m_seen.clear();
        m_server.SetReply("/zj/update.exe", {200, ReadFile(Signed(row.file))});
        std::string boxText;
        Download("/zj/update.exe", row.accepted ? nullptr : "update-download-refused", &boxText);
        // An accepted program gives UM_UPDATE_DL_DONE and then UM_CLOSE_UPDATE_DL; a refused one
        // gives the close request alone.
        std::vector<UINT> expected = {UM_CLOSE_UPDATE_DL};
        if (row.accepted)
            expected.insert(expected.begin(), UM_UPDATE_DL_DONE);
        EXPECT_EQ(expected, m_main.m_seen);
        // The target is not deleted between rows, so the second row also shows that the program
        // accepted in the first does not stay behind after a refusal.
        EXPECT_EQ(row.accepted, FileExists(m_target));
        EXPECT_STREQ(row.accepted ? m_target.c_str() : "", g_pAppData->m_prefs.m_global.m_strUpdateFile);
        if (!row.accepted) {
            EXPECT_NE(std::string::npos, boxText.find("An error occured while downloading the software update."))
                << boxText;
        }
    }
}

// Asks the signature check directly for its reason, which the download window's box does not tell
// apart. A program changed after signing counts as NotSigned, like one that never had a signature,
// and not as OtherSigner.
TEST_F(UpdateWindowsTest, SignatureCheckReasons)
{
    const struct {
        const char* file;
        CUpdateSignature::Result result;
    } rows[] = {
        {"signer.exe", CUpdateSignature::Accepted},
        {"other.exe", CUpdateSignature::OtherSigner},
        {"unsigned.exe", CUpdateSignature::NotSigned},
        {"changed.exe", CUpdateSignature::NotSigned},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(row.result, CUpdateSignature::Check(Signed(row.file).c_str(), m_signer.c_str()));
    }
    EXPECT_EQ(CUpdateSignature::NoSignerSetting, CUpdateSignature::Check(Signed("signer.exe").c_str(), ""));
    // 62 of the 64 digits: the beginning matches the real signer, yet a value cut short counts as
    // no setting instead of being compared in part.
    EXPECT_EQ(CUpdateSignature::NoSignerSetting,
              CUpdateSignature::Check(Signed("signer.exe").c_str(), m_signer.substr(0, 62).c_str()));
}

// Both failures must end alike, with a box, a single close request and no stored path; only the
// wording differs. An empty url in a row selects the case without a server.
TEST_F(UpdateWindowsTest, ErrorsCloseTheWindowAfterTellingTheUser)
{
    const struct {
        const char* name;
        std::string url;
        const char* text;
    } rows[] = {
        {"update-download-read-error", "/missing", "An error occured while downloading"},
        {"update-download-no-server", "", "You are not connected to the Internet"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_main.m_seen.clear();
        std::string boxText;
        if (row.url.empty()) {
            CDlgUpdateDL window;
            // This address is not one of the test server's, so Download, which builds its address
            // from m_server, cannot be used here. Port 1 of the local machine is expected to have
            // no listener.
            ASSERT_EQ(1, window.SetSource("http://127.0.0.1:1/u.exe", m_target.c_str()));
            User box((LPCSTR)CUtility::GetAppTitle(), nullptr, IDOK, [&](HWND) { uitest::Screenshot(row.name); });
            ASSERT_TRUE(window.Create(CDlgUpdateDL::IDD, CWnd::GetDesktopWindow()));
            window.ShowWindow(SW_SHOW);
            // The box is answered first and the close request awaited after it, as the window asks
            // to be closed only once the user has been told.
            EXPECT_TRUE(box.Finish());
            boxText = box.m_text;
            EXPECT_TRUE(uitest::WaitUntil([&] { return !m_main.m_seen.empty(); }));
            window.DestroyWindow();
        } else {
            Download(row.url, row.name, &boxText);
        }
        EXPECT_NE(std::string::npos, boxText.find(row.text)) << boxText;
        EXPECT_EQ(std::vector<UINT>{UM_CLOSE_UPDATE_DL}, m_main.m_seen);
        EXPECT_STREQ("", g_pAppData->m_prefs.m_global.m_strUpdateFile);
    }
}

TEST_F(UpdateWindowsTest, ShowsProgressOfASlowTransferAndCancels)
{
    std::string body = ReadFile(Signed("signer.exe"));
    // Doubling stops at 600000 bytes or more. In chunks of 4096 that is at least 147 chunks, and
    // with 40 ms for each close to six seconds, long enough to look at the window and cancel. The
    // doubled bytes need not be a valid program, because the transfer never reaches its end.
    while (body.size() < 600000)
        body += body;
    CannedReply slow{200, body};
    slow.chunkSize = 4096;
    slow.pauseMs = 40;
    m_server.SetReply("/slow.exe", slow);
    CDlgUpdateDL window;
    ASSERT_EQ(1, window.SetSource(m_server.Url("/slow.exe").c_str(), m_target.c_str()));
    ASSERT_TRUE(window.Create(CDlgUpdateDL::IDD, CWnd::GetDesktopWindow()));
    window.ShowWindow(SW_SHOW);
    HWND hwnd = window.GetSafeHwnd();
    // Cancel before the download reports anything does nothing.
    window.SendMessage(WM_COMMAND, IDCANCEL, 0);
    // SendMessage returns after the command has been handled, so a window closed by the early
    // cancel would already be gone here.
    EXPECT_TRUE(IsWindow(hwnd));
    // The rate stays blank until progress is reported, so text in it means the transfer is under
    // way and a cancel now counts.
    ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::GetText(GetDlgItem(hwnd, IDC_UPDATE_DL_RATE)) != ""; },
                                  15000));
    EXPECT_TRUE(window.IsDownloading());
    std::string bytes = uitest::GetText(GetDlgItem(hwnd, IDC_UPDATE_DL_BYTES));
    EXPECT_NE(std::string::npos, bytes.find(" / ")) << bytes;
    int percent = (int)SendDlgItemMessageA(hwnd, IDC_UPDATE_DL_PROGRESS, PBM_GETPOS, 0, 0);
    // Both bounds are strict: 0 would mean that no progress reached the bar, 100 that the transfer
    // ended before the cancel could be tried.
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_EQ("Downloading update ...", uitest::GetText(GetDlgItem(hwnd, IDC_UPDATE_DL_STATUS)));
    EXPECT_TRUE(uitest::Photograph("update-download-progress", hwnd));
    window.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !m_main.m_seen.empty(); }, 15000));
    // A cancelled transfer asks to be closed without UM_UPDATE_DL_DONE, and the part already
    // written must not remain at the target.
    EXPECT_EQ(std::vector<UINT>{UM_CLOSE_UPDATE_DL}, m_main.m_seen);
    EXPECT_FALSE(window.IsDownloading());
    EXPECT_FALSE(FileExists(m_target));
    window.DestroyWindow();
}

// Needs neither server nor main window, hence no fixture. A total of 0 gives 0 instead of a
// division by zero, and more bytes than the total stay at 100.
TEST(UpdateDownloadWindow, WorksOutLargeProgressIn64Bits)
{
    EXPECT_EQ(0, CDlgUpdateDL::Percent(0, 0));
    EXPECT_EQ(0, CDlgUpdateDL::Percent(5000, 0));
    // 50000000 times 100 is 5000000000, above the 4294967295 that 32 bits hold, so a 32-bit
    // product would give a wrong share.
    EXPECT_EQ(50, CDlgUpdateDL::Percent(50000000, 100000000));
    // One byte short of the total is 99.99 percent and is cut to 99, so 100 shows only when
    // everything has arrived.
    EXPECT_EQ(99, CDlgUpdateDL::Percent(4000000000u, 4000000001u));
    EXPECT_EQ(100, CDlgUpdateDL::Percent(20, 10));
    // 3665 seconds are 3600 + 60 + 5: one hour, one minute and five seconds.
    EXPECT_STREQ("01:01:05", CDlgUpdateDL::FormatTimeLeft(3665));
    CDlgUpdateDL window;
    EXPECT_EQ(-2, window.SetSource("", "x"));
    EXPECT_EQ(-2, window.SetSource("http://h/u.exe", ""));
}

TEST_F(UpdateWindowsTest, SoftwareUpdateWindowInBothModes)
{
    // Prompt mode, after a check found an update at this address.
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "bin2\\build.vif",
                               MakeVif(VifIni(50, "http://updates.example/zj/update.exe"))));
    // The return value is not needed; the dialog below must show the address that was just written
    // into bin2\build.vif.
    g_pAppData->m_vifMgr->IsUpdateNewer();
    {
        CDlgUpdate dlg;
        dlg.SetPromptMode(1, 0);
        // Each flag starts as the opposite of what is expected, so the checks fail if the look
        // function never ran.
        bool noVisible = false, okVisible = true, checkNowVisible = true;
        User user("Software Update", "software-update-prompt", IDNO, [&](HWND window) {
            noVisible = IsWindowVisible(GetDlgItem(window, IDNO));
            okVisible = IsWindowVisible(GetDlgItem(window, IDOK));
            checkNowVisible = IsWindowVisible(GetDlgItem(window, IDC_UPDATE_CHECK_NOW));
            SendDlgItemMessageA(window, IDC_UPDATE_AUTO_CHECK, BM_SETCHECK, BST_CHECKED, 0);
        });
        EXPECT_EQ(IDNO, dlg.DoModal());
        ASSERT_TRUE(user.Finish());
        EXPECT_TRUE(user.m_photographed);
        // The box was ticked by the user's thread and the window then closed with No, so the
        // choice about automatic checks must survive a declined download.
        EXPECT_TRUE(dlg.m_bAutoCheck);
        EXPECT_TRUE(noVisible);
        EXPECT_FALSE(okVisible);
        EXPECT_FALSE(checkNowVisible);
        EXPECT_NE(std::string::npos, user.m_text.find("please visit http://updates.example/zj/update.exe to download"))
            << user.m_text;
        EXPECT_NE(std::string::npos, user.m_text.find("Would you like to download the update now?"));
    }
    // Settings mode: Check Now starts a check the user asked for.
    m_server.SetReply("/zj/build.vif", {200, MakeVif(VifIni(50, "http://updates.example/zj/update.exe"))});
    // Points the check at the test server, whose reply was set just before; the address inside
    // that reply is only data and is not fetched here.
    g_pAppData->m_prefs.m_pri.m_strUpdateUrl = m_server.Url("/zj/build.vif").c_str();
    {
        CDlgUpdate dlg;
        dlg.SetPromptMode(0, 1);
        bool questionVisible = true, yesVisible = true;
        User user("Software Update", "software-update-settings", IDC_UPDATE_CHECK_NOW, [&](HWND window) {
            questionVisible = IsWindowVisible(GetDlgItem(window, IDC_UPDATE_QUESTION));
            yesVisible = IsWindowVisible(GetDlgItem(window, IDYES));
            SendDlgItemMessageA(window, IDC_UPDATE_AUTO_CHECK, BM_SETCHECK, BST_UNCHECKED, 0);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        ASSERT_TRUE(user.Finish());
        EXPECT_TRUE(user.m_photographed);
        EXPECT_FALSE(dlg.m_bAutoCheck);
        EXPECT_FALSE(questionVisible);
        EXPECT_FALSE(yesVisible);
        EXPECT_NE(std::string::npos, user.m_text.find("From time to time, updates for your")) << user.m_text;
        EXPECT_TRUE(uitest::WaitUntil([&] { return !m_main.m_results.empty(); }, 20000));
        ASSERT_EQ(1u, m_main.m_results.size());
        EXPECT_EQ(1, (int)m_main.m_results[0].second);
    }
}

// Each row breaks one condition of the launch and the last breaks none. The order matters: the
// final check after the loop relies on the accepted row having just started the program.
TEST_F(UpdateWindowsTest, LaunchStartsOnlyAnAcceptedProgramOfOurOwnFolder)
{
    std::string local = ProgramFolder() + "build.vif";
    ASSERT_TRUE(WriteWholeFile(local, MakeVif(VifIni(12, "u"))));
    ASSERT_TRUE(g_pAppData->m_vifMgr->LoadLocalVIF(local.c_str()));
    // The program's own build.vif carries 12 and the one in bin2 carries 13, so the downloaded one
    // is the higher.
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "bin2\\build.vif", MakeVif(VifIni(13, "u"))));
    std::string other = ProgramFolder() + "other-update.exe";
    // A properly signed program outside bin2, so that its refusal can only come from where it
    // lies. The launch must not delete it either.
    ASSERT_TRUE(CopyFileA(Signed("signer.exe").c_str(), other.c_str(), FALSE));
    const std::string marker = ProgramFolder() + "update-ran.txt";
    const struct {
        const char* name;
        BYTE webUpdate;
        const char* placed;  // copied to bin2\update.exe first, or nothing
        std::string updateFile;
        bool started;
        // Whether the stored path still equals updateFile afterwards. It does only with web
        // updates off; in the other rows the path is emptied, whether or not the program was
        // started.
        bool keptValue;
        bool fileLeft;
    } rows[] = {
        {"web update off", 0, "signer.exe", m_target, false, true, true},
        {"another file named", 1, "signer.exe", other, false, false, true},
        {"unsigned", 1, "unsigned.exe", m_target, false, false, false},
        {"accepted", 1, "signer.exe", m_target, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteFileA(marker.c_str());
        // Reset for each row, because a launch already made would hold back the next one.
        g_pAppData->m_bUpdateLaunched = FALSE;
        ASSERT_TRUE(CopyFileA(Signed(row.placed).c_str(), m_target.c_str(), FALSE));
        g_pAppData->m_prefs.m_pri.m_bWebUpdate = row.webUpdate;
        g_pAppData->m_prefs.m_global.m_strUpdateFile = row.updateFile.c_str();
        std::unique_ptr<User> box;
        // Only the unsigned row brings up a box. Without a user to press OK it would keep
        // LaunchPendingUpdate from returning.
        if (!strcmp(row.placed, "unsigned.exe"))
            box.reset(new User((LPCSTR)CUtility::GetAppTitle(), nullptr, IDOK));
        EXPECT_EQ(row.started, g_pAppData->LaunchPendingUpdate(FALSE) != FALSE);
        if (box) {
            EXPECT_TRUE(box->Finish());
        }
        EXPECT_STREQ(row.keptValue ? row.updateFile.c_str() : "", g_pAppData->m_prefs.m_global.m_strUpdateFile);
        EXPECT_EQ(row.fileLeft, FileExists(m_target));
        EXPECT_TRUE(FileExists(other));
        if (row.started) {
            ASSERT_TRUE(uitest::WaitUntil([&] { return FileExists(marker); }, 15000));
            std::string line;
            // The marker exists from the moment the program creates it, before its line is
            // written. The program opens it without sharing, so reading can fail until it closes
            // the file; hence the repeated attempts.
            uitest::WaitUntil([&] { return ReadWholeFile(marker, line) && !line.empty(); });
            // The quote after update.exe shows that the path was passed in quotes, which a program
            // folder with spaces in its name needs.
            EXPECT_NE(std::string::npos, line.find("bin2\\update.exe\" -go")) << line;
        } else {
            // A program started by mistake needs a moment to write its marker; looking at once
            // would miss it.
            Sleep(300);
            EXPECT_FALSE(FileExists(marker));
        }
    }
    // Once started, it is not started again at exit.
    g_pAppData->m_prefs.m_global.m_strUpdateFile = m_target.c_str();
    EXPECT_FALSE(g_pAppData->LaunchPendingUpdate(FALSE));
}
