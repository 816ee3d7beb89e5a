// The main window's own messages on the real window: the menus as the
// carrier values and the session make them, the full and compact views and
// their places, minimising, the keyboard filter, the indicator icons, the
// boxes (connection errors and delivery notices through the window's own
// queues, the session hosts' boxes), the closers, and the exit asked from
// either window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "MessageSequence.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "mainwnd/DlgCompact.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/IndicatorBar.h"
#include "mainwnd/IndicatorFlags.h"
#include "mainwnd/MainWndConnHost.h"
#include "mainwnd/MainWndDataHost.h"
#include "mainwnd/MainWndNotifHost.h"
#include "mainwnd/PaneHost.h"
#include "mainwnd/SignalPanel.h"
#include "mainwnd/StatusDisplay.h"
#include "maintenance/DlgUpdateDL.h"
#include "messaging/DlgCallLog.h"
#include "messaging/CallLogRecord.h"
#include "messaging/DlgPhonebook.h"
#include "resource.h"
#include "session/ObjConnMgr.h"
#include "messaging/LogList.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

// The main window is shared through the static s_dlg, so whatever one test changes on it is still
// there for the next. Reset therefore runs both before and after each test.
class Views : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Every optional feature is switched on here, so a test sees an item vanish only because
        // it took the feature away itself.
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bPhoneBook = pri.m_bCallLog = pri.m_bSpeedDial = pri.m_bVoice = 1;
        pri.m_bWebUpdate = pri.m_bDataProvisioning = 1;
        pri.m_wActivationMask = 1;
        pri.m_bContactsLabel = 0;
        pri.m_bBranding = 0;
        s_dlg->m_pConnMgr->m_bActivated = s_dlg->m_pConnMgr->m_bNamValid = 1;
        Reset();
    }

    void TearDown() override
    {
        // Reset works through s_dlg and the preferences, so it has to run before the base class
        // takes its own set-up down.
        Reset();
        MainWindowTest::TearDown();
    }

    // Brings the window back to the full view with no lock-out, no advanced items and no message.
    // m_nCompactView is cleared before SetViewMode, so the switch back runs under the ordinary
    // placement rule. The flags are cleared before FreshMenu for the same reason: the menu starts
    // from the plain state.
    static void Reset()
    {
        s_dlg->m_bMenusDisabled = false;
        s_dlg->m_bAdvancedItems = false;
        g_pAppData->m_prefs.m_user.m_nCompactView = 0;
        s_dlg->SetViewMode(1);
        s_dlg->ClearTimedMessage(TRUE);
        FreshMenu();
    }

    static std::string Title() { return (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle(); }
    static HWND Main() { return s_dlg->GetSafeHwnd(); }
    static HWND Compact() { return s_dlg->m_pCompact->GetSafeHwnd(); }

    // The corner is in screen coordinates, the same ones MoveTo takes for these top-level windows,
    // so the two can be compared directly.
    static CPoint Corner(HWND window)
    {
        RECT rc;
        GetWindowRect(window, &rc);
        return CPoint(rc.left, rc.top);
    }

    static void MoveTo(HWND window, int x, int y)
    {
        // SWP_NOSIZE makes the two zeros for width and height count for nothing. A hidden window
        // can be moved this way too, and it stays hidden.
        SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Gone means that the item is not in the menu at all, which is different from Grey: a missing
    // feature removes an item, while a passing state only greys it.
    enum Look { On, Grey, Gone };
    static Look LookOf(UINT id)
    {
        // For an unknown identifier GetMenuState returns -1, which has every bit set. That value
        // has to be tested before MF_GRAYED, or a missing item would read as Grey. MF_BYCOMMAND
        // also searches the popups, so the top menu is enough.
        UINT state = s_dlg->m_pMainMenu->GetMenuState(id, MF_BYCOMMAND);
        if (state == (UINT)-1)
            return Gone;
        return (state & MF_GRAYED) ? Grey : On;
    }
    // Gives an empty string when the item is not in the menu, so a comparison with any real text
    // then fails.
    static std::string TextOf(UINT id)
    {
        CString text;
        s_dlg->m_pMainMenu->GetMenuString(id, text, MF_BYCOMMAND);
        return (LPCSTR)text;
    }
    // The menus are brought up to date as when the user opens one.
    static void OpenMenu() { s_dlg->SendMessage(WM_INITMENU, (WPARAM)s_dlg->m_pMainMenu->GetSafeHmenu(), 0); }
};

// No separator first, last or after another, in the popup or below it.
bool SeparatorsTidy(CMenu* pMenu)
{
    // Starting with true treats the top edge of the menu like a separator, so a separator in first
    // place fails the same test as one that follows another.
    bool previous = true;
    UINT count = pMenu->GetMenuItemCount();
    for (UINT i = 0; i < count; i++) {
        bool separator = (pMenu->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        if (separator && previous)
            return false;
        // Popups are walked to any depth, and the first untidy one ends the whole walk.
        if (CMenu* pSub = pMenu->GetSubMenu(i))
            if (!SeparatorsTidy(pSub))
                return false;
        previous = separator;
    }
    // After the loop, previous tells whether the last item was a separator: "item, separator" ends
    // with true and fails. An empty menu also leaves it true, from its starting value, so the
    // count lets that one pass.
    return !previous || count == 0;
}


// Each row starts from the same carrier values and an idle, unlocked manager, changes what its
// name says, opens the menu and compares twelve items. What a row does not arrange is therefore as
// in the first row.
TEST_F(Views, MenusFollowTheCarrierValuesTheSessionAndTheLock)
{
    // A short name for Gone, so that the missing items stand out in the rows below.
    const Look X = Gone;
    // The looks of each row are read with the same index as this list. An item added here needs
    // one more look in every row, because the vector is read without a range check.
    const UINT items[] = {ID_TOOLS_SMS,        ID_TOOLS_PHONE_BOOK,        ID_TOOLS_SPEED_DIAL,       ID_TOOLS_CALL_LOG,
                          ID_TOOLS_KEYGUARD,   ID_TOOLS_ACTIVATION,        ID_TOOLS_DATA_PROVISIONING, ID_TOOLS_SOFTWARE_UPDATES,
                          ID_TOOLS_OPTIONS,    ID_TOOLS_UNLOCK,            ID_ADV_MODEM_CONFIG,       ID_ADV_FIRMWARE_UPGRADE};
    const struct {
        const char* name;
        // Receives the live preferences and manager, not copies, so the menu update sees the
        // changes at once.
        std::function<void(PriValues&, CObjConnMgr&)> arrange;
        std::vector<Look> looks;  // in the order of items
        // Says whether the separators are looked at for this row; the two rows without a session
        // leave that out.
        bool tidy;
    } cases[] = {
        // Data Provisioning stays grey: this manager has made no call
        // objects, so no provisioning call could be placed.
        {"idle, every feature", [](PriValues&, CObjConnMgr&) {},
         {On, On, On, On, On, On, Grey, On, On, X, On, X}, true},
        {"carrier without the features",
         [](PriValues& pri, CObjConnMgr&) {
             pri.m_bPhoneBook = pri.m_bCallLog = pri.m_bSpeedDial = pri.m_bVoice = 0;
             // Against the 1 of the fixture, this value takes the Activation item out of the menu.
             // Together with the cleared flags only SMS, Options and Modem Configuration remain of
             // the listed items.
             pri.m_wActivationMask = 8;
             pri.m_bWebUpdate = pri.m_bDataProvisioning = 0;
         },
         {On, X, X, X, X, X, X, X, On, X, On, X}, true},
        {"no modem session", [](PriValues&, CObjConnMgr& mgr) { mgr.m_nState = CObjConnMgr::StateNoSession; },
         {Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, X, Grey, X}, false},
        {"no modem session, modem locked",
         [](PriValues&, CObjConnMgr& mgr) {
             // The lock changes nothing while there is no session: the looks equal those of the
             // row above, and Unlock stays out of the menu. Only the idle row with a lock brings
             // it in.
             mgr.m_nState = CObjConnMgr::StateNoSession;
             mgr.m_bModemLocked = TRUE;
         },
         {Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, X, Grey, X}, false},
        {"idle, modem locked", [](PriValues&, CObjConnMgr& mgr) { mgr.m_bModemLocked = TRUE; },
         {Grey, Grey, Grey, Grey, On, Grey, Grey, Grey, Grey, On, On, X}, true},
        {"voice call",
         [](PriValues&, CObjConnMgr& mgr) {
             // A voice call differs from the idle row in one look only: Keyguard turns grey, while
             // the Call Log and the other tools stay usable.
             mgr.m_nState = CObjConnMgr::StateInUse;
             mgr.m_nCallKind = CObjConnMgr::KindVoice;
         },
         {On, On, On, On, Grey, On, Grey, On, On, X, On, X}, true},
        {"vehicle modem connecting", [](PriValues&, CObjConnMgr&) { s_dlg->m_bMenusDisabled = true; },
         {Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, Grey, X, Grey, X}, true},
        {"advanced code given", [](PriValues&, CObjConnMgr&) { s_dlg->m_bAdvancedItems = true; },
         {On, On, On, On, On, On, Grey, On, On, X, On, On}, true},
    };
    CObjConnMgr& mgr = *s_dlg->m_pConnMgr;
    // Taken after SetUp, so the copy holds the fixture's values with every feature on. Each row is
    // restored from it, and so are the preferences at the end.
    PriValues saved = g_pAppData->m_prefs.m_pri;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pAppData->m_prefs.m_pri = saved;
        mgr.m_nState = CObjConnMgr::StateIdle;
        mgr.m_nCallKind = CObjConnMgr::KindNone;
        mgr.m_bModemLocked = FALSE;
        // This has to come before arrange: the last two rows set m_bMenusDisabled and
        // m_bAdvancedItems, which Reset clears.
        Reset();
        c.arrange(g_pAppData->m_prefs.m_pri, mgr);
        OpenMenu();
        for (size_t i = 0; i < std::size(items); i++) {
            SCOPED_TRACE(testing::Message() << "item " << items[i]);
            EXPECT_EQ(c.looks[i], LookOf(items[i]));
        }
        // A row with tidy false fails the loop condition at once and checks no popup. The others
        // check the first four popups of the menu bar, each with all that lies below it.
        for (int popup = 0; c.tidy && popup < 4; popup++)
            EXPECT_TRUE(SeparatorsTidy(s_dlg->m_pMainMenu->GetSubMenu(popup))) << "popup " << popup;
    }
    g_pAppData->m_prefs.m_pri = saved;
    mgr.m_nState = CObjConnMgr::StateIdle;
    mgr.m_nCallKind = CObjConnMgr::KindNone;
    mgr.m_bModemLocked = FALSE;
}

// The texts are rewritten and the Unlock item is put in or taken out when a menu opens, so every
// change of a value here is followed by OpenMenu before anything is read.
TEST_F(Views, MenuTextsFollowTheCarrierAndTheUnlockItemFollowsTheLock)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    CString sms;
    UINT limit = 0;
    // The name comes from the product information instead of being written out here, so the test
    // follows whatever that gives.
    g_pAppData->m_pProductInfo->GetSmsServiceName(sms, limit);
    pri.m_bContactsLabel = 1;
    pri.m_nCarrierId = 2;
    OpenMenu();
    EXPECT_EQ(std::string(sms) + "...", TextOf(ID_TOOLS_SMS));
    EXPECT_EQ("Contacts...", TextOf(ID_TOOLS_PHONE_BOOK));
    EXPECT_EQ("About ...", TextOf(ID_HELP_ABOUT));

    s_dlg->m_pConnMgr->m_bModemLocked = TRUE;
    // Opened twice on purpose: the second update finds the Unlock item already there and must not
    // add another, which the count below proves.
    OpenMenu();
    OpenMenu();
    // A position of 0 means that the text begins with "Unlock "; what follows the word is left
    // open.
    EXPECT_EQ(0u, TextOf(ID_TOOLS_UNLOCK).find("Unlock "));
    // Once, just before Options.
    CMenu* pTools = s_dlg->m_pMainMenu->GetSubMenu(1);
    // With both at -1 the later comparison would be -2 against -1 and fail, so two missing items
    // cannot pass for neighbours.
    int unlock = -1, options = -1, count = 0;
    for (UINT i = 0; i < pTools->GetMenuItemCount(); i++) {
        // Separators give 0 and popups give -1 here, so neither is taken for one of the two items.
        UINT id = pTools->GetMenuItemID(i);
        count += id == ID_TOOLS_UNLOCK;
        if (id == ID_TOOLS_UNLOCK)
            unlock = (int)i;
        if (id == ID_TOOLS_OPTIONS)
            options = (int)i;
    }
    EXPECT_EQ(1, count);
    EXPECT_EQ(options - 1, unlock);
    // The item must also leave again: with the lock gone, the next opening takes it out.
    s_dlg->m_pConnMgr->m_bModemLocked = FALSE;
    OpenMenu();
    EXPECT_EQ(Gone, LookOf(ID_TOOLS_UNLOCK));
}

TEST_F(Views, TheWindowNameIsRecordedForTheUser)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane Inc", 0, KEY_READ, &key));
    // The buffer is filled with zeros, so a value stored without its final zero still ends
    // properly, provided it is shorter than the buffer.
    char name[256] = "";
    DWORD size = sizeof name, type = 0;
    LONG result = RegQueryValueExA(key, "Window Name", NULL, &type, (BYTE*)name, &size);
    // The key is closed before the result is asserted, since a failed ASSERT leaves the test at
    // once and would keep the key open.
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, result);
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_EQ(Title(), name);
}

// The switch is asked for in each of its ways, and after every step the test checks which window
// shows and where the shared child windows are.
TEST_F(Views, TheToggleButtonTheCommandAndASecondCopySwitchTheViews)
{
    CDlgCompact* pCompact = s_dlg->m_pCompact;
    ASSERT_NE(nullptr, pCompact);
    EXPECT_TRUE(uitest::Photograph("view-full", Main()));
    // The steps build on each other: every one starts in the view the last one left. From full (1)
    // the modes run 2, 2, 1, 2, 1, 1, 2, 1, so moving or removing a step changes what the later
    // ones mean. The buttons report with their control identifier as the message number and the
    // mouse message in wParam, and only the release acts.
    const struct {
        const char* name;
        std::function<void()> act;
        int mode;
        const char* photo;
    } steps[] = {
        {"toggle button released", [] { s_dlg->SendMessage(IDC_BTN_VIEW_TOGGLE, WM_LBUTTONUP, 0); }, 2,
         "view-compact"},
        {"toggle button only pressed", [] { s_dlg->SendMessage(IDC_BTN_VIEW_TOGGLE, WM_LBUTTONDOWN, 0); }, 2, nullptr},
        {"the compact window's own toggle button",
         [pCompact] {
             pCompact->SendMessage(IDC_BTN_VIEW_TOGGLE, WM_LBUTTONUP, 0);
             // The wait lets the change arrive later than the return of SendMessage. A timeout is
             // not reported here, but the mode check in the loop catches it.
             uitest::WaitUntil([] { return s_dlg->m_nViewMode == 1; });
         },
         1, nullptr},
        {"Toggle Full/Compact", [this] { Command(ID_VIEW_TOGGLE_COMPACT); }, 2, nullptr},
        {"a second copy of the program", [] { s_dlg->SendMessage(UM_SHOW_INSTANCE, 0, 0); }, 1, nullptr},
        {"a second copy again", [] { s_dlg->SendMessage(UM_SHOW_INSTANCE, 0, 0); }, 1, nullptr},
        {"Toggle Full/Compact again", [this] { Command(ID_VIEW_TOGGLE_COMPACT); }, 2, nullptr},
        {"and back", [this] { Command(ID_VIEW_TOGGLE_COMPACT); }, 1, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(step.mode, s_dlg->m_nViewMode);
        // The window that should now show, and so the one that should own the bar and the panel.
        HWND host = step.mode == 1 ? Main() : Compact();
        EXPECT_EQ(step.mode == 1, IsWindowVisible(Main()) != FALSE);
        EXPECT_EQ(step.mode == 2, IsWindowVisible(Compact()) != FALSE);
        // There is one indicator bar and one signal panel for both views, so a switch has to move
        // them to the other window as children. Left behind, they would be hidden with their old
        // parent.
        EXPECT_EQ(host, ::GetParent(s_dlg->m_pIndicatorBar->GetSafeHwnd()));
        EXPECT_EQ(host, ::GetParent(s_dlg->m_pSignalPanel->GetSafeHwnd()));
        EXPECT_TRUE(IsWindowVisible(s_dlg->m_pSignalPanel->GetSafeHwnd()));
        if (step.photo) {
            EXPECT_TRUE(uitest::Photograph(step.photo, host));
        }
    }
}

// With m_nCompactView at 0 the two windows share one corner, and with 1 each keeps its own.
// SetViewMode(0) goes to the other view, whichever is shown, while 1 and 2 name a view.
TEST_F(Views, EachSwitchPutsTheNewWindowAtTheOldCornerAndStoresBothPlaces)
{
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    MoveTo(Main(), 100, 120);
    s_dlg->SetViewMode(0);
    EXPECT_EQ(CPoint(100, 120), Corner(Compact()));
    // The compact window has just taken over the corner of the full one, so both stored places are
    // (100, 120).
    EXPECT_EQ(100, global.m_nXCoord);
    EXPECT_EQ(120, global.m_nYCoord);
    EXPECT_EQ(100, global.m_nXCoordComp);
    EXPECT_EQ(120, global.m_nYCoordComp);
    // The compact window is moved while it is shown, so the way back has to use its present corner
    // and not the place stored at the last switch.
    MoveTo(Compact(), 300, 200);
    s_dlg->SetViewMode(0);
    // Back at the corner the compact window had.
    EXPECT_EQ(CPoint(300, 200), Corner(Main()));
    EXPECT_EQ(300, global.m_nXCoord);
    EXPECT_EQ(200, global.m_nYCoordComp);
    // Twice more: each window comes back where it was.
    s_dlg->SetViewMode(0);
    s_dlg->SetViewMode(0);
    EXPECT_EQ(CPoint(300, 200), Corner(Main()));

    // Asked for the view it shows, the window stays where it is.
    MoveTo(Main(), 150, 160);
    // The hidden compact window still stands at (300, 200). Treating this call as a real switch
    // could bring the main window there, away from (150, 160).
    s_dlg->SetViewMode(1);
    EXPECT_EQ(CPoint(150, 160), Corner(Main()));

    // "Compact View": the windows keep their own places, and both are still
    // stored.
    g_pAppData->m_prefs.m_user.m_nCompactView = 1;
    MoveTo(Main(), 50, 60);
    // The hidden window is moved as well, so that the two corners differ and a taken-over one
    // would show: the compact window must appear at (400, 300), not at (50, 60).
    MoveTo(Compact(), 400, 300);
    s_dlg->SetViewMode(0);
    EXPECT_EQ(CPoint(400, 300), Corner(Compact()));
    EXPECT_EQ(CPoint(50, 60), Corner(Main()));
    EXPECT_EQ(50, global.m_nXCoord);
    EXPECT_EQ(400, global.m_nXCoordComp);
    EXPECT_EQ(300, global.m_nYCoordComp);
    s_dlg->SetViewMode(0);
    EXPECT_EQ(CPoint(50, 60), Corner(Main()));
    // Back to the shared corner, which the next part depends on: only then does the compact window
    // start from the main window's place.
    g_pAppData->m_prefs.m_user.m_nCompactView = 0;

    // A corner that would put the new window past the work area's edge.
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Leaves 20 pixels to either edge, less than the compact window needs. With a right edge at
    // 1000 and a compact window 200 wide, it would reach from 980 to 1180 and has to move left by
    // 180, until the right edges meet.
    MoveTo(Main(), work.right - 20, work.bottom - 20);
    s_dlg->SetViewMode(0);
    RECT compact;
    GetWindowRect(Compact(), &compact);
    EXPECT_EQ(work.right, compact.right);
    EXPECT_EQ(work.bottom, compact.bottom);
    EXPECT_TRUE(uitest::Photograph("view-compact-in-the-corner", Compact()));
}

// Checks the arithmetic alone, with rectangles made up here, so it needs neither the fixture nor a
// real window.
TEST(ViewPlacement, AWindowPastTheWorkAreaComesBackWithTheLeftAndTopEdgesWinning)
{
    const CRect work(0, 0, 1000, 700);
    const struct {
        const char* name;
        CRect window;
        // What has to be added to the window's corner. Past the right edge it is 1000 - 1050 =
        // -50, past the bottom 700 - 730 = -30. The window from -100 to 1100 overhangs on both
        // sides: the left edge wins, so it moves by +100 and still reaches past the right.
        CPoint shift;
    } cases[] = {
        {"inside", CRect(10, 10, 110, 60), CPoint(0, 0)},
        {"past the right and the bottom", CRect(950, 680, 1050, 730), CPoint(-50, -30)},
        {"past the left and the top", CRect(-30, -5, 70, 45), CPoint(30, 5)},
        {"wider than the work area", CRect(-100, 0, 1100, 50), CPoint(100, 0)},
        {"taller than the work area", CRect(0, -10, 50, 800), CPoint(0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shift, CDlgKetrel::ShiftIntoWorkArea(c.window, work));
    }
}

TEST_F(Views, MinimisingHidesTheShownWindowAndLeavesNoTaskBarButton)
{
    const struct {
        const char* name;
        int mode;
        std::function<void()> minimise;
    } cases[] = {
        {"Minimize button", 1, [] { s_dlg->SendMessage(IDC_BTN_MINIMIZE, WM_LBUTTONUP, 0); }},
        {"system menu", 1, [] { s_dlg->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"compact window's Minimize button", 2, [] { s_dlg->m_pCompact->SendMessage(IDC_BTN_MINIMIZE, WM_LBUTTONUP, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_dlg->SetViewMode(c.mode);
        HWND shown = c.mode == 1 ? Main() : Compact();
        // Without this check a window that never appeared would pass for one that was hidden by
        // minimising.
        ASSERT_TRUE(IsWindowVisible(shown));
        c.minimise();
        EXPECT_TRUE(uitest::WaitUntil([shown] { return !IsWindowVisible(shown); }));
        // Hidden, not iconic: a window that was really minimised would keep its button on the task
        // bar.
        EXPECT_FALSE(IsIconic(shown));
        EXPECT_FALSE(IsWindowVisible(Main()));
        EXPECT_FALSE(IsWindowVisible(Compact()));
        // Brings the full window back from either view, which also gives the next row something to
        // minimise.
        s_dlg->SendMessage(UM_SHOW_INSTANCE, 0, 0);
        EXPECT_TRUE(IsWindowVisible(Main()));
    }
}

// The messages are handed to PreTranslateMessage directly, without the queue. TRUE means that the
// window has dealt with the key, so the dialog's own handling, where Enter and Escape would close
// it, never sees it.
TEST_F(Views, EnterEscapeAndTheControlKeysNeverReachTheDialog)
{
    const struct {
        const char* name;
        UINT message;
        // A virtual key for the WM_KEYDOWN and WM_KEYUP rows, but a character code for WM_CHAR:
        // Ctrl with a letter gives its place in the alphabet, so X is 24 and Q is 17.
        WPARAM key;
    } keys[] = {
        {"Enter down", WM_KEYDOWN, VK_RETURN}, {"Enter up", WM_KEYUP, VK_RETURN},
        {"Escape down", WM_KEYDOWN, VK_ESCAPE}, {"Escape up", WM_KEYUP, VK_ESCAPE},
        {"Break", WM_KEYDOWN, VK_CANCEL},      {"Ctrl+X", WM_CHAR, 24},
        {"Ctrl+Q", WM_CHAR, 17},
    };
    MSG posted;
    // Commands left in the queue by earlier work are thrown away first, or the first key would
    // seem to have posted them.
    while (PeekMessageA(&posted, Main(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        MSG msg = {};
        msg.hwnd = Main();
        msg.message = k.message;
        msg.wParam = k.key;
        EXPECT_TRUE(s_dlg->PreTranslateMessage(&msg));
        EXPECT_TRUE(IsWindowVisible(Main()));
        // Only Ctrl+Q asks for the exit.
        bool exit = PeekMessageA(&posted, Main(), WM_COMMAND, WM_COMMAND, PM_REMOVE) && posted.wParam == ID_APP_EXIT;
        // The command was taken out of the queue by the look above, so it is neither carried out
        // nor counted for the next key.
        EXPECT_EQ(k.key == 17, exit);
    }
}

TEST_F(Views, ANewContactReachesAnOpenCallLog)
{
    // Without a Call Log nothing is passed on.
    s_dlg->DestroyCommandWindows();
    // The answer is 1 with and without a Call Log, so it says nothing about whether the message
    // was passed on. That is why the second half watches the log's own window.
    EXPECT_EQ(1, s_dlg->SendMessage(UM_CONTACTS_CHANGED, 0, 0));
    Command(ID_TOOLS_CALL_LOG);
    ASSERT_NE(nullptr, s_dlg->m_pCallLogDlg);
    // The watch has to be in place before the message goes out; what arrived earlier would not be
    // seen.
    uitest::MessageSequence seen({UM_CONTACTS_CHANGED});
    ASSERT_TRUE(seen.Watch(s_dlg->m_pCallLogDlg->GetSafeHwnd()));
    EXPECT_EQ(1, s_dlg->SendMessage(UM_CONTACTS_CHANGED, 0, 0));
    EXPECT_TRUE(seen.WaitFor(UM_CONTACTS_CHANGED));
    s_dlg->CloseCallLogDlg();
}

TEST_F(Views, AMissedCallIsShownAndBecomesTheRedialNumber)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // A full copy: the call overwrites the last number and name, and the whole structure is put
    // back at the end.
    const GlobalPrefs savedGlobal = global;
    pri.m_bCallLog = 1;
    CallLogRecord call;
    call.dwCallType = 2;
    call.strIncomingNumber = "2065550100";
    call.strName = "Ann";
    call.timeStart = call.timeEnd = CTime::GetCurrentTime();
    // The counter may not start at zero, so the expected text is built from it: with 2 before, the
    // strip has to speak of 3.
    const int nBefore = g_pAppData->m_callLog->m_nNewMissedCalls;
    // This fixture opens the modem itself, without the window's session
    // hosts: the test lends the call log the host a session would install.
    CMainWndDataHost host(s_dlg);
    CLogList::SetHost(&host);
    g_pAppData->m_callLog->AddCallLogEntry(call);
    // The log keeps a pointer to a host that lives only in this test, so it has to be withdrawn
    // before the test ends.
    CLogList::SetHost(NULL);
    EXPECT_EQ("2065550100", std::string(global.m_strLastConn));
    EXPECT_EQ("Ann", std::string(global.m_strLastConnName));
    CString expected;
    expected.Format(CDlgKetrel::LoadText(IDS_TIP_MISSED_CALLS_FMT), nBefore + 1);
    // A reference to the message on the board, so these checks have to come before the message is
    // cleared below.
    const StatusMessage& shown = s_dlg->m_pStatusDisplay->Board().Message();
    EXPECT_EQ(std::string(expected), std::string(shown.text));
    EXPECT_EQ(CStatusMessageBoard::ModeSticky, shown.mode);
    EXPECT_EQ(CStatusMessageBoard::KindNormal, shown.kind);
    EXPECT_EQ(nullptr, shown.font) << "the display's own font, not the notices' bold one";
    // Empties the whole log, then puts back the counter and clears the modified mark, so the
    // made-up call leaves no trace in later tests.
    g_pAppData->m_callLog->RemoveAll();
    g_pAppData->m_callLog->m_nNewMissedCalls = nBefore;
    g_pAppData->m_callLog->m_bModified = FALSE;
    s_dlg->ClearTimedMessage(TRUE);
    global = savedGlobal;
}

TEST_F(Views, ThePowerOffWarningReachesTheStripAndAnAlertBringsTheVoicePane)
{
    CMainWndNotifHost host(s_dlg);
    // Only the third value differs between the two calls: with 0 there the icon lights, with 1 it
    // goes out again.
    DWORD warning[3] = {0, 5, 0};
    host.UpdatePowerOffWarning(warning);
    EXPECT_TRUE(s_dlg->m_pIndicatorBar->IsSet(CIndicatorFlags::PowerOffSoon));
    warning[2] = 1;
    host.UpdatePowerOffWarning(warning);
    EXPECT_FALSE(s_dlg->m_pIndicatorBar->IsSet(CIndicatorFlags::PowerOffSoon));

    g_pAppData->m_prefs.m_pri.m_bVoice = 1;
    CPaneHost* pHost = CPaneHost::OfMainWindow();
    ASSERT_NE(nullptr, pHost);
    // Starting from the data pane makes the check mean something: only the alert can have brought
    // the voice pane.
    pHost->SetMode(CPaneHost::ModeData);
    s_dlg->m_pStatusDisplay->ShowAlert(1, "2065550100", 1);
    EXPECT_EQ(CPaneHost::ModeVoice, pHost->GetMode());

    // An alert survives a forced clear while the manager counts a voice
    // call as up: over a dormant data call too, and only then.
    CObjConnMgr& mgr = *s_dlg->m_pConnMgr;
    const BYTE savedDormancy = g_pAppData->m_prefs.m_pri.m_bDormancy;
    const struct {
        const char* what;
        BYTE dormancy;
        bool survives;
    } rows[] = {{"voice over a dormant data call", 1, true}, {"without dormancy", 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        g_pAppData->m_prefs.m_pri.m_bDormancy = row.dormancy;
        // The same flag is set in both rows; only the dormancy preference decides whether the
        // manager counts it as a voice call. The line after the alert checks that first, so a
        // failure shows whether the manager or the display is at fault.
        mgr.m_bVoiceOverDormant = 1;
        s_dlg->m_pStatusDisplay->ShowAlert(1, "2065550100", 1);
        EXPECT_EQ(mgr.IsVoiceActive() != FALSE, row.survives);
        s_dlg->ClearTimedMessage(TRUE);
        EXPECT_EQ(row.survives, s_dlg->m_pStatusDisplay->IsAlertShown() != 0);
        // With the flag gone no voice call is up, so the second forced clear takes the surviving
        // alert away and the next row starts without one.
        mgr.m_bVoiceOverDormant = 0;
        s_dlg->ClearTimedMessage(TRUE);
    }
    g_pAppData->m_prefs.m_pri.m_bDormancy = savedDormancy;
    EXPECT_EQ(0, s_dlg->m_pStatusDisplay->IsAlertShown());
    pHost->SetMode(CPaneHost::ModeData);
}

// The icons post their command instead of sending it, so it can be taken out of the queue here and
// no window really opens.
TEST_F(Views, DoubleClickedIndicatorsOpenTheirWindows)
{
    const struct {
        const char* name;
        UINT icon;
        WPARAM mouse;
        UINT command;  // 0: none
        // The missed-calls icon sends 1 along with the Call Log command, while the other commands
        // carry 0.
        LPARAM lParam;
    } cases[] = {
        {"GPS", IDC_ICON_GPS, WM_LBUTTONDBLCLK, ID_TOOLS_DISPLAY_GPS, 0},
        {"missed calls", IDC_ICON_MISSED_CALLS, WM_LBUTTONDBLCLK, ID_TOOLS_CALL_LOG, 1},
        {"SMS", IDC_ICON_SMS, WM_LBUTTONDBLCLK, ID_TOOLS_SMS, 0},
        {"SMS, one click", IDC_ICON_SMS, WM_LBUTTONDOWN, 0, 0},
    };
    MSG msg;
    while (PeekMessageA(&msg, Main(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is 1 for a single click too, so only the queue tells whether the click led to
        // anything.
        EXPECT_EQ(1, s_dlg->SendMessage(c.icon, c.mouse, 0));
        bool posted = PeekMessageA(&msg, Main(), WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
        ASSERT_EQ(c.command != 0, posted);
        if (posted) {
            EXPECT_EQ((WPARAM)c.command, msg.wParam);
            EXPECT_EQ(c.lParam, msg.lParam);
        }
    }
}

// The icon's question is modal: SendMessage returns only after it is answered, so the user has to
// be ready beforehand. The answer is No, which keeps the test from going on to dial.
TEST_F(Views, TheVoiceMailIconAsksBeforeDialingAndNotWhileLocked)
{
    // This number appears in the first text: 3 waiting gives "3 unchecked voice mail". The row for
    // carrier 2 expects a question without a number.
    g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting = 3;
    const struct {
        const char* name;
        int carrier;
        BOOL locked;
        const char* text;
    } cases[] = {
        {"count of the messages", 1, FALSE, "3 unchecked voice mail"},
        {"carrier 2", 2, FALSE, "Would you like to check your voice mail now?"},
        // The box that follows is the only one.
        {"locked modem", 1, TRUE, "nothing from the icon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        s_dlg->m_pConnMgr->m_bModemLocked = c.locked;
        Answer answer;
        answer.caption = Title();
        answer.button = IDNO;
        if (!c.locked && c.carrier == 1)
            answer.photo = "voice-mail-prompt";
        User user({answer});
        s_dlg->SendMessage(IDC_ICON_VOICE_MAIL, WM_LBUTTONDBLCLK, 0);
        if (c.locked)
            s_dlg->ShowMessageBox("nothing from the icon", "", MB_YESNO);
        // In the locked row the test shows a box of its own after the click. If the icon had asked
        // as well, its question would come first and the text check would fail.
        std::vector<std::string> seen = user.Finish();
        ASSERT_EQ(1u, seen.size());
        EXPECT_NE(std::string::npos, seen[0].find(c.text)) << seen[0];
    }
    s_dlg->m_pConnMgr->m_bModemLocked = FALSE;
    g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting = 0;
}

TEST_F(Views, ConnectionErrorsPostedBackToBackAreEachShownOnce)
{
    Answer box;
    box.caption = Title();
    Answer photographed = box;
    photographed.photo = "connection-error";
    // Five messages follow but only four boxes are expected, since the first message carries an
    // unknown ticket. The user has one answer for each box.
    User user({photographed, box, box, box});
    // A ticket the window never gave shows nothing.
    s_dlg->PostMessage(UM_CONNECT_ERROR, 0, 4711);
    // The text stays in the window's own queue and only a ticket travels with the message. The
    // second error is posted before the first is shown, so a single shared text would lose the
    // first.
    s_dlg->PostConnectError("The first connection failed.", MB_ICONEXCLAMATION);
    s_dlg->PostConnectError("The second connection failed.", MB_ICONEXCLAMATION);
    // Here wParam names a string of the program and lParam packs two halves: the box style in the
    // low word and the error number, 5000, in the high one. The box shows both the number and the
    // string.
    s_dlg->PostMessage(UM_CONNECT_ERROR, IDS_MIP_DATA_DISABLED_FMT, MAKELPARAM(MB_ICONEXCLAMATION, 5000));
    // A string that is not meant for the box: its text, never a format.
    s_dlg->PostMessage(UM_CONNECT_ERROR, IDS_TIP_VOICE_MAIL_FMT, MAKELPARAM(MB_ICONEXCLAMATION, 7));
    std::vector<std::string> seen = user.Finish();
    // One after the other, in the order they were posted.
    ASSERT_EQ(4u, seen.size());
    // Each entry lists parts that must all occur in the box at the same place in the order. The
    // last keeps its "%i" as it stands, which proves that the string was not used as a format.
    const std::vector<std::string> expected[] = {
        {"The first connection failed."},
        {"The second connection failed."},
        {"Error 5000", "Data Service is disabled for this card.  Please contact your service provider to correct "
                       "the problem."},
        {"Error 7", "%i unchecked voice mail"},
    };
    for (size_t i = 0; i < seen.size(); i++)
        for (const std::string& part : expected[i])
            EXPECT_NE(std::string::npos, seen[i].find(part)) << seen[i];
    // Every posted error has been taken out of the queue, so nothing is left to show a second
    // time.
    EXPECT_EQ(0u, s_dlg->m_connectErrors.Count());
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
}

TEST_F(Views, DeliveryNoticesComeOnlyFromTheProgramsOwnQueue)
{
    // Starting in the compact view makes the switch to the full one visible at the end.
    s_dlg->SetViewMode(2);
    // A pointer the window did not hand out. It must be neither shown nor freed: the comparison
    // and the free at the end rely on the string still being whole.
    char* foreign = _strdup("not the window's");
    // What another program could post: a pointer of its own, nothing.
    s_dlg->PostMessage(UM_SMS_DELIVERED, (WPARAM)foreign, (LPARAM)foreign);
    s_dlg->PostMessage(UM_SMS_DELIVERED, 0, 0);
    s_dlg->PostMessage(UM_SMS_DELIVERED, 1, 0);
    // The SMS store's report, through the main window's host.
    CMainWndDataHost dataHost(s_dlg);
    // Goes through the window's own queue and waits there until messages are handled, so the user
    // can be set up after it. The time 15:30 has to appear as 03:30 PM in the box.
    dataHost.ShowDelivered("Meeting moved to four", CTime(2026, 12, 17, 15, 30, 0));
    Answer box;
    box.caption = "Delivery Ack";
    box.photo = "delivery-ack";
    User user({box});
    std::vector<std::string> seen = user.Finish();
    // One box for four messages: the foreign pointer and the two made-up values were dropped
    // without a word.
    ASSERT_EQ(1u, seen.size());
    EXPECT_NE(std::string::npos, seen[0].find("12/17/26, 03:30 PM")) << seen[0];
    EXPECT_NE(std::string::npos, seen[0].find("Meeting moved to four")) << seen[0];
    // The delivery brings the full window.
    EXPECT_EQ(1, s_dlg->m_nViewMode);
    EXPECT_STREQ("not the window's", foreign);
    free(foreign);
    EXPECT_EQ(0u, s_dlg->m_deliveries.Count());
}

// Whichever host asks, the box must belong to the window that is shown, and automatic connecting
// must be off while the box is up and on again afterwards.
TEST_F(Views, SessionBoxesAreTheMainWindowsBoxes)
{
    CMainWndConnHost host(s_dlg);
    CMainWndNotifHost notifHost(s_dlg);
    const struct {
        const char* name;
        int mode;
        std::function<void()> show;
        const char* text;
    } cases[] = {
        {"manager's box", 1, [&host] { host.ShowMessageBox("The manager's question", "", MB_OK); },
         "The manager's question"},
        {"call message", 1, [&host] { host.ShowCallMessage("The call was lost", 0, 0); }, "The call was lost"},
        {"plain notice", 1, [&host] { host.ShowMessageBox("A plain notice"); }, "A plain notice"},
        {"notification's box", 1, [&notifHost] { notifHost.ShowMessageBox("The modem was reset", NULL, MB_OK); },
         "The modem was reset"},
        {"manager's box in compact view", 2, [&host] { host.ShowMessageBox("Compact owner", "", MB_OK); },
         "Compact owner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_dlg->SetViewMode(c.mode);
        HWND owner = NULL;
        // Stays at -1 if no look was taken at the box, so that case cannot pass for "not held" (0)
        // or "held" (1).
        std::atomic<int> held(-1);
        Answer box;
        box.caption = Title();
        // Runs while the box is up, the only time when its owner and the held state can be seen.
        box.look = [&](HWND window) {
            owner = GetWindow(window, GW_OWNER);
            held = s_dlg->m_pConnMgr->m_bAutoConnectEnabled ? 0 : 1;
        };
        // The compact window has the main window's caption: the user
        // looks past whichever of the two is shown.
        User::s_mainWindow = c.mode == 1 ? Main() : Compact();
        std::vector<std::string> seen;
        {
            // The inner block ends the user before s_mainWindow is set back to the main window, so
            // it never looks past the wrong one.
            User user({box});
            c.show();
            seen = user.Finish();
        }
        User::s_mainWindow = Main();
        ASSERT_EQ(1u, seen.size());
        EXPECT_NE(std::string::npos, seen[0].find(c.text));
        EXPECT_EQ(c.mode == 1 ? Main() : Compact(), owner);
        EXPECT_EQ(1, held.load());
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    }
}

TEST_F(Views, ClosersCloseEveryModelessWindowTheCommandsOpened)
{
    Command(ID_TOOLS_CALL_LOG);
    Command(ID_TOOLS_SMS);
    Command(ID_TOOLS_SPEED_DIAL);
    Command(ID_ADV_DEBUG_LOG);
    Command(ID_ADV_PROTOCOL_STATS);
    // This window is made by hand and put in the member the closer looks at, because none of the
    // commands above opens it.
    s_dlg->m_pUpdateDlDlg = new CDlgUpdateDL;
    ASSERT_TRUE(s_dlg->m_pUpdateDlDlg->Create(CDlgUpdateDL::IDD, CWnd::GetDesktopWindow()));
    const struct {
        const char* name;
        // Reads the member anew at each call, so after closing it shows whether the pointer was
        // cleared; a stored pointer could not tell.
        std::function<CWnd*()> window;
        void (CDlgKetrel::*close)();
    } closers[] = {
        {"Call Log", [] { return (CWnd*)s_dlg->m_pCallLogDlg; }, &CDlgKetrel::CloseCallLogDlg},
        {"SMS manager", [] { return (CWnd*)s_dlg->m_pSmsManagerDlg; }, &CDlgKetrel::CloseSmsManagerDlg},
        {"Speed Dial", [] { return (CWnd*)s_dlg->m_pSpeedDialDlg; }, &CDlgKetrel::CloseSpeedDialDlg},
        {"Modem Debug", [] { return (CWnd*)s_dlg->m_pDebugToolDlg; }, &CDlgKetrel::CloseDebugToolDlg},
        {"Protocol Statistics", [] { return (CWnd*)s_dlg->m_pProtoStatsDlg; }, &CDlgKetrel::CloseProtoStatsDlg},
        {"update download", [] { return (CWnd*)s_dlg->m_pUpdateDlDlg; }, &CDlgKetrel::CloseUpdateDownloadDlg},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.name);
        CWnd* pWnd = c.window();
        ASSERT_NE(nullptr, pWnd);
        // The handle is kept apart because the object may no longer be used after closing, while
        // IsWindow can still be asked about the handle.
        HWND window = pWnd->GetSafeHwnd();
        ASSERT_TRUE(IsWindow(window));
        (s_dlg->*c.close)();
        EXPECT_EQ(nullptr, c.window());
        EXPECT_FALSE(IsWindow(window));
        // Nothing left to close: nothing happens.
        (s_dlg->*c.close)();
    }
}

// Runs on this thread's timer inside the modal loop of the dialog under
// test, once that dialog is up.
std::function<CWnd*()> s_modal;

// Ticks that come before the dialog is visible return and leave the timer running, so the next one
// tries again. The first tick that finds it up stops the timer and then closes, so the closing
// runs once.
void CALLBACK CloseWhenUp(HWND, UINT, UINT_PTR timer, DWORD)
{
    CWnd* pWnd = s_modal ? s_modal() : NULL;
    if (!pWnd || !pWnd->GetSafeHwnd() || !pWnd->IsWindowVisible())
        return;
    KillTimer(NULL, timer);
    g_pDlgKetrel.load()->CloseModelessDialogs();
}

// Each command blocks in its dialog's modal loop, so the test cannot close the dialog from the
// next line. A timer does it from inside that loop.
TEST_F(Views, LosingTheSessionEndsTheModalDialogsThatAreUp)
{
    const struct {
        const char* name;
        UINT command;
        std::function<CWnd*()> window;
    } cases[] = {
        {"About", ID_HELP_ABOUT, [] { return (CWnd*)s_dlg->m_pAboutDlg; }},
        {"Connection Manager", ID_TOOLS_CONNECTION_MANAGER, [] { return (CWnd*)s_dlg->m_pConnMgrDlg; }},
        {"Options", ID_TOOLS_OPTIONS, [] { return (CWnd*)s_dlg->m_pPrefDlg; }},
        {"Firmware Upgrade", ID_ADV_FIRMWARE_UPGRADE, [] { return (CWnd*)s_dlg->m_pBinUpgradeDlg; }},
        {"service code of Modem Configuration", ID_ADV_MODEM_CONFIG,
         [] { return (CWnd*)s_dlg->m_pCodePromptDlg; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_modal = c.window;
        // Without a window the timer gets a new identifier, returned here, and its ticks are
        // delivered by whatever message loop runs on this thread, the dialog's included.
        UINT_PTR timer = SetTimer(NULL, 0, 50, CloseWhenUp);
        ASSERT_NE(0u, timer);
        Command(c.command);
        // Usually the callback has stopped the timer already. This call is for a dialog that never
        // came up, whose timer would otherwise fire during the next row.
        KillTimer(NULL, timer);
        s_modal = nullptr;
        EXPECT_EQ(nullptr, c.window());
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    }
}

TEST_F(Views, ExitAskedFromEitherWindowReachesTheApplication)
{
    // The test program has no main window of the application: the exit
    // command stops at the main window, where it is seen.
    ASSERT_TRUE(AfxGetApp() == nullptr || AfxGetApp()->m_pMainWnd == nullptr);
    // The compact view stays on for all three rows, so the main window's own Exit button is tried
    // while that window is hidden.
    s_dlg->SetViewMode(2);
    const struct {
        const char* name;
        std::function<void()> ask;
    } cases[] = {
        {"compact window closed from the task bar",
         [] { s_dlg->m_pCompact->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"compact window's Exit button", [] { s_dlg->m_pCompact->SendMessage(IDC_BTN_EXIT, WM_LBUTTONUP, 0); }},
        {"main window's Exit button", [] { s_dlg->SendMessage(IDC_BTN_EXIT, WM_LBUTTONUP, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::MessageSequence seen({WM_COMMAND});
        // Each row watches with a fresh sequence, so the exit command of one row cannot count for
        // the next.
        ASSERT_TRUE(seen.Watch(Main()));
        c.ask();
        ASSERT_TRUE(seen.WaitFor(WM_COMMAND));
        static const uitest::ExpectedMessage kExit[] = {{WM_COMMAND, uitest::kWParam, ID_APP_EXIT, 0}};
        // An empty text means no difference from the expected list: one WM_COMMAND whose wParam is
        // ID_APP_EXIT.
        EXPECT_EQ("", seen.Compare(kExit));
        // Asking for the exit does not close or hide the compact window by itself; that is left to
        // whoever carries out the command.
        EXPECT_TRUE(IsWindow(Compact()));
        EXPECT_TRUE(IsWindowVisible(Compact()));
    }
}

}  // namespace
