// The IOTA URL dialog under Wine, opened by the main window's command on a
// simulated modem, with the provisioning client stand-in in the program
// folder: a session started on the library directly and one through the
// provisioning helper, Stop, Restore, the remembered addresses in the
// user's registry, and the library missing from the folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Preferences.h"
#include "app/RegNames.h"
#include "config/AboutSettings.h"
#include "config/DlgIOTAURL.h"
#include "config/QeIOTAHelper.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

const char kCaption[] = "IOTA URL Application";
// The controls are addressed by number, so these values must agree with the dialog's resource.
enum { kUrlBox = 1238, kStart = 1375, kStop = 1376, kStatus = 1377, kRestore = 1379, kLaunchMip = 1388 };

std::string TextOf(HWND window, int id)
{
    char text[2048] = "";
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The command goes straight to the dialog and returns when its handler is done, so results can be
// read on the next line. It reaches the handler even if the button is disabled, and it does not
// change the check mark of a box.
void Click(HWND dlg, int id)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

std::string IotaKey()
{
    return (LPCSTR)CPreferences::GetGroupKey(kRegIota);
}

std::string ReadUrl(int n)
{
    char text[256] = "";
    DWORD size = sizeof text, type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, IotaKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    LONG rc = RegQueryValueExA(key, ("URL" + std::to_string(n)).c_str(), NULL, &type, (BYTE*)text, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? text : "<none>";
}

// The dialog is modal, so a test hands over a function that works on it while it is open, stores
// what it sees in local variables and has them checked after the dialog has closed.
class IotaUrlDialog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Addresses remembered by an earlier test would replace the default in the address box and
        // shift the list.
        RegDeleteKeyA(HKEY_CURRENT_USER, IotaKey().c_str());
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(modem.Port()).c_str());
    }
    void TearDown() override
    {
        // A test that failed halfway may have left a session or the library behind. Both are
        // cleared while the main window still exists, before the base class takes its turn.
        s_dlg->m_IOTAHelper.IOTAResetState();
        s_dlg->m_IOTAHelper.PSAClose();
        RegDeleteKeyA(HKEY_CURRENT_USER, IotaKey().c_str());
        MainWindowTest::TearDown();
    }
    // The function runs on the open dialog, then the given button ends it. A test whose function
    // closes the dialog itself passes 0.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDCANCEL)
    {
        Answer a;
        a.caption = kCaption;
        a.look = std::move(look);
        a.button = button;
        return a;
    }
    Strings Run(std::vector<Answer> answers)
    {
        // The answers must be in place before the command, which does not return until the dialog
        // has closed.
        User user(std::move(answers));
        Control().ClearLog();
        Command(ID_ADV_IOTA_URL);
        return user.Finish();
    }
    static bool WaitForStatus(HWND dlg, const std::string& end)
    {
        return uitest::WaitUntil([&] {
            // The status text grows by a line for each result, so its end is compared and not the
            // whole.
            std::string status = TextOf(dlg, kStatus);
            return status.size() >= end.size() && status.compare(status.size() - end.size(), end.size(), end) == 0;
        });
    }
    // Beside the test program, where the main window loads it from.
    static std::string LibraryPath()
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, MAX_PATH);
        std::string folder(path);
        // The cut keeps the backslash, so the file name can follow directly.
        return folder.substr(0, folder.rfind('\\') + 1) + "vyxpsa.dll";
    }
};

TEST_F(IotaUrlDialog, StartOnTheLibraryShowsItsResultsToTheSessionsEnd)
{
    // The three steps give the three status lines expected below, in the same order.
    ASSERT_TRUE(Control().Set("psa.script", "read,more,post"));
    std::string first, status;
    bool disabledWhileRunning = false, enabledAfter = false, loadedAfterEnd = false;
    Strings seen = Run({Dialog([&](HWND dlg) {
        first = TextOf(dlg, kUrlBox);
        SetDlgItemTextA(dlg, kUrlBox, "http://127.0.0.1:9/iota");
        Click(dlg, kStart);
        // The session is short and may already have reported when this is read, its controls
        // enabled again; a status text counts as proof that it ran.
        disabledWhileRunning = !IsWindowEnabled(GetDlgItem(dlg, kRestore)) || TextOf(dlg, kStatus).size() > 0;
        // "POST_SUCCESSFUL_MORE_DATA" does not end the wait, because the line break must follow
        // "POST_SUCCESSFUL" directly. A failure leaves the lambda alone, and the flags still false
        // then fail the checks after it.
        ASSERT_TRUE(WaitForStatus(dlg, "POST_SUCCESSFUL\r\n"));
        status = TextOf(dlg, kStatus);
        enabledAfter = IsWindowEnabled(GetDlgItem(dlg, kRestore)) && IsWindowEnabled(GetDlgItem(dlg, kUrlBox));
        loadedAfterEnd = s_dlg->m_IOTAHelper.IsLibraryLoaded();
        uitest::Photograph("iota-url-session", dlg);
        Click(dlg, kStop);
    })});
    // A single entry means that no message box came up beside the dialog.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(std::string(CAboutSettings::kIotaTestUrlDefault), first) << "the default test server";
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_EQ("READFILE_COMPLETE_SUCCESSFUL\r\nPOST_SUCCESSFUL_MORE_DATA\r\nPOST_SUCCESSFUL\r\n", status);
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(loadedAfterEnd) << "the library stays until Stop";
    EXPECT_FALSE(s_dlg->m_IOTAHelper.IsLibraryLoaded()) << "Stop closed it";
    EXPECT_EQ("http://127.0.0.1:9/iota", std::string(s_dlg->m_IOTAHelper.GetServerURL()));
}

TEST_F(IotaUrlDialog, LaunchMipStartsASessionThroughTheHelper)
{
    // It starts as true so that a dialog that never opened fails the check below.
    bool loaded = true;
    Run({Dialog([&](HWND dlg) {
        SetDlgItemTextA(dlg, kUrlBox, "http://127.0.0.1:9/mip");
        // A real click is needed to set the check mark; the bare command sent by Click would leave
        // the box unchecked and start the session on the library directly.
        SendMessageA(GetDlgItem(dlg, kLaunchMip), BM_CLICK, 0, 0);
        Click(dlg, kStart);
        loaded = s_dlg->m_IOTAHelper.IsLibraryLoaded();
        uitest::Photograph("iota-url-launch-mip", dlg);
    })});
    EXPECT_FALSE(loaded) << "the session loads the library once its call is up";
    EXPECT_EQ("http://127.0.0.1:9/mip", std::string(s_dlg->m_IOTAHelper.GetServerURL()));
    EXPECT_EQ("http://127.0.0.1:9/mip", std::string(s_dlg->m_IOTAHelper.GetSMSTriggerURL()));
}

TEST_F(IotaUrlDialog, ASessionsLibraryIsKeptUntilStop)
{
    CQeIOTAHelper& helper = s_dlg->m_IOTAHelper;
    // The library is loaded before the dialog opens, so the test sees whether opening the dialog
    // leaves it in place.
    ASSERT_TRUE(helper.LoadLibraryIfNone()) << "as a running session holds it";
    bool loadedAtOpen = false;
    Run({Dialog([&](HWND dlg) {
        loadedAtOpen = helper.IsLibraryLoaded();
        Click(dlg, kStop);
    })});
    EXPECT_TRUE(loadedAtOpen);
    EXPECT_FALSE(helper.IsLibraryLoaded()) << "Stop closed and freed it";
}

TEST_F(IotaUrlDialog, RestoreReachesTheLibrary)
{
    // The backup and the current NAI differ, so the value read at the end shows that the restore
    // reached the modem.
    ASSERT_TRUE(Control().Set("mipbak1.nai", "factory@carrier.example"));
    ASSERT_TRUE(Control().Set("mip1.nai", "changed@carrier.example"));
    Run({Dialog([&](HWND dlg) { Click(dlg, kRestore); })});
    EXPECT_EQ("factory@carrier.example", Control().Get("mip1.nai"));
}

TEST_F(IotaUrlDialog, TheFiveNewestAddressesAfterTheCloseBoxAndAfterEnter)
{
    Strings listed;
    // One address started twice, then the close box.
    Run({Dialog(
        [&](HWND dlg) {
            SetDlgItemTextA(dlg, kUrlBox, "http://127.0.0.1:9/a");
            Click(dlg, kStart);
            Click(dlg, kStop);
            Click(dlg, kStart);
            Click(dlg, kStop);
            // The close box leaves the dialog by another way than its buttons, and the addresses
            // have to be saved there as well.
            uitest::PostClose(dlg);
        },
        0)});
    EXPECT_EQ("http://127.0.0.1:9/a", ReadUrl(1));
    EXPECT_EQ("http://127.0.0.1:9/a", ReadUrl(2));
    EXPECT_EQ("", ReadUrl(3));
    // Four more, then Enter: the oldest falls off.
    Run({Dialog(
        [&](HWND dlg) {
            // After these the list would be e, d, c, b, a, a; with five slots the older of the two
            // entries for "a" goes.
            for (const char* url : {"http://127.0.0.1:9/b", "http://127.0.0.1:9/c", "http://127.0.0.1:9/d",
                                    "http://127.0.0.1:9/e"}) {
                SetDlgItemTextA(dlg, kUrlBox, url);
                Click(dlg, kStart);
                Click(dlg, kStop);
            }
            // This text is entered but not started, so it must not join the list, and opening the
            // list must not wipe it from the box.
            SetDlgItemTextA(dlg, kUrlBox, "typed");
            HWND box = GetDlgItem(dlg, kUrlBox);
            // The notification is sent by hand, as Windows would send it when the user opens the
            // list, so that the dialog brings the list up to date before it is read.
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kUrlBox, CBN_DROPDOWN), (LPARAM)box);
            int count = (int)SendMessageA(box, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; ++i) {
                char text[256] = "";
                SendMessageA(box, CB_GETLBTEXT, i, (LPARAM)text);
                listed.push_back(text);
            }
            // The text of the box goes last, behind the five list entries, so one comparison
            // covers both.
            listed.push_back(TextOf(dlg, kUrlBox));
            uitest::Photograph("iota-url-list", dlg);
        },
        IDOK)});
    EXPECT_EQ((Strings{"http://127.0.0.1:9/e", "http://127.0.0.1:9/d", "http://127.0.0.1:9/c", "http://127.0.0.1:9/b",
                       "http://127.0.0.1:9/a", "typed"}),
              listed);
    // URL1 holds the newest address, the same order as in the list.
    const char* const expected[] = {"http://127.0.0.1:9/e", "http://127.0.0.1:9/d", "http://127.0.0.1:9/c",
                                    "http://127.0.0.1:9/b", "http://127.0.0.1:9/a"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(expected[n - 1], ReadUrl(n)) << n;
}

TEST_F(IotaUrlDialog, WithoutTheLibraryStartAndRestoreSaySo)
{
    std::string moved = LibraryPath() + ".away";
    // The library is renamed within its folder, where the dialog looks for it, and the test stops
    // here if that fails.
    ASSERT_TRUE(MoveFileExA(LibraryPath().c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING));
    std::string afterStart, afterRestore;
    bool enabled = false;
    Run({Dialog([&](HWND dlg) {
        Click(dlg, kStart);
        afterStart = TextOf(dlg, kStatus);
        enabled = IsWindowEnabled(GetDlgItem(dlg, kRestore)) != FALSE;
        Click(dlg, kRestore);
        // The text is not cleared in between, so the second failure is expected as a second copy
        // of the line.
        afterRestore = TextOf(dlg, kStatus);
        uitest::Photograph("iota-url-no-library", dlg);
    })});
    // The library goes back before the results are checked, as the other tests of this program
    // need it.
    MoveFileExA(moved.c_str(), LibraryPath().c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_EQ("LoadLibrary(vyxpsa.dll) Failed\n", afterStart);
    EXPECT_TRUE(enabled) << "the controls stay as they are";
    EXPECT_EQ("LoadLibrary(vyxpsa.dll) Failed\nLoadLibrary(vyxpsa.dll) Failed\n", afterRestore);
}

}  // namespace
