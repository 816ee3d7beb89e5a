// The splash screen's minimum time and looks, and the warning box's
// preference, check box and button layout.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <memory>
#include <thread>

#include "mainwnd/DlgSplash.h"
#include "mainwnd/DlgWarning.h"
#include "MainWndTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "resource.h"

using mainwndtest::AppDataScope;
using mainwndtest::Pump;
using mainwndtest::PumpUntil;
using mainwndtest::RecordingParent;

namespace {

// Puts the real splash screen and warning box on the desktop and checks what the user and the
// caller get from them. The splash cases measure the time from before Show to after Close and look
// at the controls in between. The box cases go through RunBox: the test thread blocks in DoModal
// while a second thread finds the window, inspects it, ticks, photographs and clicks, and findings
// come back through the lambda's captures. StoredExitWarning reads the registry, so the old value
// is deleted before a box that is checked against it opens.
TEST(Splash, StaysUpFourSecondsWhileMessagesGoOn)
{
    AppDataScope appData;
    RecordingParent owner;
    CDlgSplash splash;
    DWORD start = GetTickCount();
    ASSERT_TRUE(splash.Show(&owner, (UINT)-1));
    EXPECT_FALSE(splash.Show(&owner, (UINT)-1));
    EXPECT_TRUE(splash.IsShown());
    EXPECT_NE(nullptr, splash.GetDlgItem(IDC_SPLASH_LOGO));
    Pump();
    EXPECT_TRUE(uitest::IsPictureNotBlank(uitest::Screenshot("splash", splash.GetSafeHwnd())));

    // The start-up finishes after a second; a message posted then is
    // served while the splash waits out the rest.
    PumpUntil([&] { return GetTickCount() - start >= 1000; });
    // Posted, not sent, so it waits in the queue. No pump runs between here and the check except
    // inside Close, so its arrival at the owner shows that Close dispatches messages while it
    // waits.
    owner.PostMessage(IDC_BTN_EXIT, WM_LBUTTONUP, 0);
    splash.Close();
    EXPECT_GE(GetTickCount() - start, CDlgSplash::kMinimumShowMs);
    EXPECT_FALSE(splash.IsShown());
    EXPECT_EQ(nullptr, splash.GetSafeHwnd());
    ASSERT_EQ(1u, owner.m_received.size());
    EXPECT_EQ(IDC_BTN_EXIT, owner.m_received[0].first);
}

TEST(Splash, BrandingShowsThePictureAlone)
{
    AppDataScope appData;
    g_pAppData->m_prefs.m_pri.m_bBranding = 1;
    CDlgSplash splash;
    ASSERT_TRUE(splash.Show(NULL, IDS_PRODUCT_NAME));
    EXPECT_EQ(nullptr, splash.GetDlgItem(IDC_SPLASH_LOGO));
    EXPECT_STREQ("ZJ Vesta GPS", splash.GetText());
}

// Runs the box modally while another thread looks at it, photographs it
// and clicks what the case asks; answers DoModal's result.
INT_PTR RunBox(CDlgWarning& box, const char* photo, bool bTick, int nButton, HWND* pSeen = nullptr,
               std::function<void(HWND)> inspect = nullptr)
{
    std::thread driver([&] {
        HWND window = uitest::WaitForWindow("Warning", 5000);
        // Handed over before the null check, so the caller can tell a box that did not appear
        // within 5 s from one that did.
        if (pSeen)
            *pSeen = window;
        if (!window)
            return;
        if (inspect)
            inspect(window);
        // BM_SETCHECK sets the mark without a click notification, and SendMessage returns after
        // the box has handled it, so the mark is in place before the button is clicked.
        if (bTick)
            SendMessageA(GetDlgItem(window, IDC_WARN_DONT_SHOW), BM_SETCHECK, BST_CHECKED, 0);
        if (photo)
            uitest::Screenshot(photo, window);
        uitest::ClickButton(window, nButton);
    });
    INT_PTR result = box.DoModal();
    // The driver works on references to this call's arguments and the caller's locals, so it must
    // have ended before they are read or go away.
    driver.join();
    return result;
}

DWORD StoredExitWarning()
{
    std::string key = std::string(kRegPrefBase) + "\\Display";
    // 99 stands for "nothing stored"; a ticked box stores 0 and an unticked one 1, so it cannot be
    // mistaken for either.
    DWORD value = 99, size = sizeof value;
    if (SHGetValueA(HKEY_CURRENT_USER, key.c_str(), "Exit Warning", NULL, &value, &size) != ERROR_SUCCESS)
        return 99;
    return value;
}

TEST(WarningBox, ContinueStoresTheCheckBoxAndCancelNothing)
{
    const struct {
        bool bTick;
        int nButton;
        INT_PTR result;
        int stored;  // the preference after the box
        const char* photo;
    } cases[] = {
        {true, IDOK, IDOK, 0, "warning-box"},
        {false, IDOK, IDOK, 1, nullptr},
        {true, IDCANCEL, IDCANCEL, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bTick << " " << c.nButton);
        AppDataScope appData;
        SHDeleteValueA(HKEY_CURRENT_USER, (std::string(kRegPrefBase) + "\\Display").c_str(), "Exit Warning");
        int& nShow = g_pAppData->m_prefs.m_user.m_nExitWarning;
        // 7 is neither 0 nor 1, so finding it afterwards proves that Cancel left the caller's
        // variable alone.
        nShow = 7;
        CDlgWarning box(IDS_WARNING, IDS_ATTENTION, IDS_MODEM_NOT_FOUND, 0, &nShow, NULL);
        bool bCheckVisible = false;
        EXPECT_EQ(c.result, RunBox(box, c.photo, c.bTick, c.nButton, nullptr, [&](HWND window) {
            bCheckVisible = IsWindowVisible(GetDlgItem(window, IDC_WARN_DONT_SHOW));
        }));
        EXPECT_TRUE(bCheckVisible);
        EXPECT_EQ(c.stored, nShow);
        // After Cancel the variable still holds 7, but the registry has no value, which
        // StoredExitWarning answers as 99.
        EXPECT_EQ(c.nButton == IDOK ? (DWORD)c.stored : 99u, StoredExitWarning());
    }
}

TEST(WarningBox, WithoutPreferenceNoCheckBoxAndContinueAloneInTheMiddle)
{
    AppDataScope appData;
    CDlgWarning box(IDS_WARNING, IDS_ATTENTION, "The modem is busy.", CDlgWarning::kModeContinueOnly, NULL, NULL);
    // Both start as true, the opposite of what is expected, so the test fails if the lambda did
    // not run.
    bool bCheckVisible = true, bCancelVisible = true;
    RECT rcContinue = {}, rcTemplate = {};
    std::string heading, message;
    HWND seen = nullptr;
    INT_PTR result = RunBox(box, "warning-box-continue-only", false, IDOK, &seen, [&](HWND window) {
        bCheckVisible = IsWindowVisible(GetDlgItem(window, IDC_WARN_DONT_SHOW));
        bCancelVisible = IsWindowVisible(GetDlgItem(window, IDCANCEL));
        GetWindowRect(GetDlgItem(window, IDOK), &rcContinue);
        GetWindowRect(GetDlgItem(window, IDC_WARN_TEMPLATE), &rcTemplate);
        heading = uitest::GetText(GetDlgItem(window, IDC_WARN_HEADING));
        message = uitest::GetText(GetDlgItem(window, IDC_WARN_MESSAGE));
    });
    // Two rectangles still at zero would compare equal below, so the test stops here when no
    // window was found.
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(bCheckVisible);
    EXPECT_FALSE(bCancelVisible);
    EXPECT_TRUE(EqualRect(&rcContinue, &rcTemplate));
    EXPECT_EQ("ATTENTION", heading);
    EXPECT_EQ("The modem is busy.", message);
}

}  // namespace
