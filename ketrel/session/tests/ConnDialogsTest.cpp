// The Connection Manager, Connection Properties and Enter Password dialogs
// under Wine, driven by their control ids from a second thread as a user
// would, over our rasapi32's phone book and the simulated modem; each
// window a user sees is photographed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UiTest.h"

#include "AppData.h"
#include "DialupTestEnv.h"
#include "app/DunItem2.h"
#include "DunLayer.h"
#include "FakeMipStore.h"
#include "RegNames.h"
#include "Utility.h"
#include "resource.h"
#include "config/DatMIP.h"
#include "config/DatMIPStore.h"
#include "session/DlgConnMgr.h"
#include "session/DlgConnProps.h"
#include "session/DlgDunPassword.h"
#include "session/IConnMgrDlgHost.h"

using namespace dialuptest;

namespace {

// Posted to a dialog to make it end as if cancelled; the number has to match the one the dialogs
// handle.
const UINT kCloseRequest = WM_USER + 91;

// Stands in for the main window behind the dialogs: its answers are public fields that a test sets
// beforehand, and the calls it receives are counted or kept for checking after the dialog has
// closed.
class CFakeDlgHost : public IConnMgrDlgHost {
public:
    CString GetConnectText() override { return connectText.c_str(); }
    BOOL IsConnectEnabled() override { return connectEnabled; }
    int GetDataCallState() override { return callState; }
    void FillMipProfiles() override { mipFills++; }
    BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber) override
    {
        // Entry and number are joined by a bar, as in "Office|5551234", so one comparison covers
        // both.
        starts.push_back(std::string(lpszEntry) + "|" + lpszNumber);
        return TRUE;
    }
    void DataCall_End() override { ends++; }
    BOOL IsDataActive() override { return dataActive; }
    void EnableAutoConnectSession(BOOL bEnable) override { autoSession = bEnable; }
    IMipStore* GetMipStore() override { return mip; }

    std::string connectText = "&Connect";
    BOOL connectEnabled = TRUE;
    int callState = 0;
    int mipFills = 0;
    std::vector<std::string> starts;
    int ends = 0;
    BOOL dataActive = FALSE;
    // Neither TRUE nor FALSE, so a test can tell that the dialog has set it.
    BOOL autoSession = -1;
    IMipStore* mip = nullptr;
};

// Global because the help hook is a plain function pointer and can carry no object; cleared before
// each test.
std::vector<DWORD> s_helpTopics;

// Notes the topic and opens no help window, so nothing is left on the screen for the script to
// deal with.
HWND WINAPI RecordHelp(HWND, LPCSTR, UINT, DWORD_PTR dwData)
{
    s_helpTopics.push_back((DWORD)dwData);
    return NULL;
}

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

std::string Text(HWND dialog, int id)
{
    return uitest::GetText(Item(dialog, id));
}

void SetText(HWND dialog, int id, const char* text)
{
    // Sent and not posted, so the text is in place, and the dialog has handled the change, when
    // this returns.
    SendMessageA(Item(dialog, id), WM_SETTEXT, 0, (LPARAM)text);
}

bool Checked(HWND dialog, int id)
{
    return SendMessageA(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(Item(dialog, id)) != FALSE;
}

bool Shown(HWND dialog, int id)
{
    // Reads the control's own style bit. IsWindowVisible would also depend on the windows above
    // it.
    return (GetWindowLongA(Item(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Masked(HWND dialog, int id)
{
    return (GetWindowLongA(Item(dialog, id), GWL_STYLE) & ES_PASSWORD) != 0;
}

// Clicks a button whose handler shows no box; back when it was handled.
void Click(HWND dialog, int id)
{
    // Returns only after the handler has finished. A handler that opens a modal box would hold the
    // script here, while the box waits for that same script to answer it; such buttons go through
    // uitest::ClickButton.
    SendMessageA(Item(dialog, id), BM_CLICK, 0, 0);
}

// Selects a list item as the user does; back when the dialog has seen it.
void SelectEntry(HWND dialog, int index)
{
    HWND list = Item(dialog, IDC_CM_LIST);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    // LB_SETCURSEL does not notify the parent, so the message a user's click would cause is sent
    // by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CM_LIST, LBN_SELCHANGE), (LPARAM)list);
}

// The control id that has the focus on the dialog's thread.
int FocusId(HWND dialog)
{
    // GetFocus would answer for the script's own thread, so the dialog's thread is asked instead.
    // The size field must be filled in first or the call fails.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info);
    return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
}

// Runs the dialog modally while the script drives it from another thread;
// the script ends it.
INT_PTR RunDialog(CDialog& dialog, const char* caption, const std::function<void(HWND)>& script)
{
    // Written by the driver thread and read here only after the join, so it needs no lock.
    HWND seen = nullptr;
    std::thread driver([&] {
        seen = uitest::WaitForOwnWindow(caption, "#32770", nullptr, 10000);
        if (seen)
            script(seen);
    });
    // The dialog runs on the test's thread, because MFC keeps its window maps per thread. That is
    // why the script works with plain handles and messages and not with CWnd objects.
    INT_PTR result = dialog.DoModal();
    driver.join();
    EXPECT_NE(nullptr, seen) << caption;
    return result;
}

// Adds what the dialogs need to the dial-up environment: a fake host with a fake Mobile IP store,
// a help hook that records topics, and the global utility object. TearDown also removes the
// connection list file and the stored default connection, which would otherwise reach the next
// test.
class ConnDialogs : public DialupTest {
protected:
    void SetUp() override
    {
        // The base environment comes first, since the utility object and the title below are made
        // on top of it.
        DialupTest::SetUp();
        host.mip = &mip;
        m_pfnSavedHelp = CUtility::s_pfnHtmlHelp;
        CUtility::s_pfnHtmlHelp = RecordHelp;
        s_helpTopics.clear();
        g_pUtility = new CUtility(FALSE);
        m_title = std::string(CUtility::GetAppTitle());
    }

    void TearDown() override
    {
        // The global pointer is cleared before the object is deleted, so nothing can reach it
        // while it is being destroyed.
        CUtility* pUtility = g_pUtility;
        g_pUtility = NULL;
        delete pUtility;
        CUtility::s_pfnHtmlHelp = m_pfnSavedHelp;
        DeleteFileA((AppFolder() + "NQDun.sdn").c_str());
        HKEY hKey;
        std::string global = std::string(kRegPrefBase) + "\\Global";
        if (RegOpenKeyExA(HKEY_CURRENT_USER, global.c_str(), 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS) {
            // Only this value is removed; the key and its other values stay.
            RegDeleteValueA(hKey, "Default Conn");
            RegCloseKey(hKey);
        }
        DialupTest::TearDown();
    }

    // Presses the dialog's button, answers the message box it shows and
    // gives back the box's text (empty when none came).
    std::string ClickAndAnswer(HWND dialog, int id, const char* photo = nullptr)
    {
        // The box is shown from within the button's handler, so a sent click would not return
        // until the box had closed.
        uitest::ClickButton(dialog, id);
        // The box is told apart by the program's title as its caption. When the button shows none,
        // the wait gives up and the empty text says so.
        HWND box = uitest::WaitForOwnWindow(m_title.c_str(), "#32770", dialog, 5000);
        if (!box)
            return "";
        std::string text = uitest::StaticTexts(box);
        if (photo) {
            EXPECT_TRUE(uitest::Photograph(photo, box));
        }
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Once the box is gone, its handler still has work to do, such as moving the focus.
        // Waiting for the dialog to be idle lets the caller read the final state.
        uitest::WaitForWindowGone(box);
        uitest::WaitForIdle(dialog);
        return text;
    }

    // The carrier's 1x entry and another modem entry in the phone book,
    // listed as the program lists them after the session opens (the 1x
    // entry first); the modem keeps their numbers and user names.
    void ListEntries()
    {
        ASSERT_TRUE(Control().Set("zj.cnx1.user", "sip-user"));
        ASSERT_TRUE(Control().Set("zj.cnx3.user", "office-user"));
        ASSERT_TRUE(Control().Set("zj.cnx3.dialString", "5551234"));
        // The dial string **##3 leads to the modem's connection 3, so this entry later shows
        // 5551234 and office-user from the settings above. It is written first, yet it is listed
        // second.
        ASSERT_EQ(0u, WriteRasEntry("Office", "**##3"));
        ASSERT_EQ(0u, WriteRasEntry(k1xEntry, "**##1"));
        CUtility::RebuildDunList();
        // Several tests address the entries by index, 0 for the 1x entry and 1 for Office, so both
        // must be there.
        ASSERT_EQ(2, g_pAppData->m_dunEntryList.GetSize());
    }

    // The cast is unchecked and relies on the list holding CDunItem2 objects only.
    CDunItem2* Entry(INT_PTR i) { return static_cast<CDunItem2*>(g_pAppData->m_dunEntryList[i]); }

    CFakeDlgHost host;
    CFakeMipStore mip;
    std::string m_title;
    HWND(WINAPI* m_pfnSavedHelp)(HWND, LPCSTR, UINT, DWORD_PTR) = nullptr;
};

// ---------------------------------------------------------------------
// Connection Properties

CDlgConnProps* NewProps(IConnMgrDlgHost* pHost, const char* name)
{
    // Each field gets a value the dialog accepts, so a test changes only what it is about. The
    // caller owns the result and here puts it into a unique_ptr.
    CDlgConnProps* pProps = new CDlgConnProps(pHost, NULL);
    pProps->m_strEntryName = name;
    pProps->m_strCountryCode = "1";
    pProps->m_strAreaCode = "206";
    pProps->m_strPhoneNumber = "**##3";
    pProps->m_strUserName = "dora";
    pProps->m_strPassword = "secret";
    pProps->m_bUseAreaCode = 1;
    pProps->m_bUsePrefix1 = 1;
    pProps->m_bSavePassword = 1;
    return pProps;
}

// Each refused row gets the earlier fields right and leaves the later ones bad where it can, so
// the message shows which check came first. The first row has nothing filled in, and still only
// the area code is asked for.
TEST_F(ConnDialogs, PropertiesChecksItsFieldsInOrderAndKeepsTheDialogOpen)
{
    ListEntries();
    const struct {
        const char* name;
        BOOL useAreaCode;
        const char* areaCode;
        const char* entryName;
        const char* phone;
        const char* user;
        const char* message;  // nullptr: accepted
        int focus;
    } cases[] = {
        {"area code missing", TRUE, " ", "", "", "", "Please enter area code number.", IDC_CP_AREA_CODE},
        {"blank name", FALSE, "", "  ", "", "", "Please enter a name.", IDC_CP_NAME},
        {"name of another entry", FALSE, "", " OFFICE ", "", "", "Please enter a unique name.", IDC_CP_NAME},
        {"blank phone number", FALSE, "", "Home", "   ", "", "Please enter a phone number.", IDC_CM_PHONE},
        {"no user name", FALSE, "", "Home", "**##2", " ", "Please enter a name.", IDC_CM_USER},
        {"all there", FALSE, "", "  Home ", " **##2 ", " eve ", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDlgConnProps> props(NewProps(&host, "Home"));
        std::string seen;
        int focus = -1;
        INT_PTR result = RunDialog(*props, "Connection Properties", [&](HWND w) {
            // The dialog opens with the box checked and a click toggles it, so it is clicked only
            // when the row wants the other state.
            if (Checked(w, IDC_CP_USE_AREA_CODE) != (c.useAreaCode != FALSE))
                Click(w, IDC_CP_USE_AREA_CODE);
            SetText(w, IDC_CP_AREA_CODE, c.areaCode);
            SetText(w, IDC_CP_NAME, c.entryName);
            SetText(w, IDC_CM_PHONE, c.phone);
            SetText(w, IDC_CM_USER, c.user);
            bool unique = std::string(c.name) == "name of another entry";
            seen = ClickAndAnswer(w, IDOK, unique ? "conn-properties-unique-name" : nullptr);
            // Read after the message box has been answered: a refused field should have the focus,
            // ready to be corrected.
            focus = FocusId(w);
            // A refused dialog is still open and has to be ended here; an accepted one has already
            // closed itself.
            if (c.message)
                uitest::SendCommand(w, IDCANCEL);
        });
        if (c.message) {
            // The result of the later cancel, which shows that the refused OK did not end the
            // dialog.
            EXPECT_EQ(IDCANCEL, result);
            EXPECT_EQ(c.message, seen);
            EXPECT_EQ(c.focus, focus);
        } else {
            EXPECT_EQ(IDOK, result);
            EXPECT_EQ("", seen);
            // Name, number and user name come back without the blanks typed around them.
            EXPECT_STREQ("Home", props->m_strEntryName);
            EXPECT_STREQ("**##2", props->m_strPhoneNumber);
            EXPECT_STREQ("eve", props->m_strUserName);
            EXPECT_STREQ("1", props->m_strCountryCode) << "passed through unchanged";
        }
    }
}

TEST_F(ConnDialogs, PropertiesAreaCodeAndSavePasswordRules)
{
    std::unique_ptr<CDlgConnProps> props(NewProps(&host, "Home"));
    // An entry that already exists keeps its name, so the name field must be read-only.
    props->m_bExistingEntry = 1;
    // Each starts with the opposite of the value expected at the end, so a script that never ran
    // would be noticed.
    bool nameReadOnly = false, masked = false, editedAtOpen = true;
    INT_PTR result = RunDialog(*props, "Connection Properties", [&](HWND w) {
        nameReadOnly = (GetWindowLongA(Item(w, IDC_CP_NAME), GWL_STYLE) & ES_READONLY) != 0;
        masked = Masked(w, IDC_CP_PASSWORD);
        // Filling the password field as the dialog opens must not count as an edit by the user.
        editedAtOpen = props->m_bPasswordEdited != 0;
        EXPECT_EQ("secret", Text(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Shown(w, IDC_CP_ACCOUNT)) << "plain mode";
        EXPECT_FALSE(Shown(w, IDC_CP_HIDDEN_ADD));
        EXPECT_TRUE(uitest::Photograph("conn-properties", w));

        // Switching the area code off also unchecks "Use 1" and disables it. Switching it on again
        // enables the box but does not bring the check back, and moves the focus to the area code.
        Click(w, IDC_CP_USE_AREA_CODE);
        EXPECT_FALSE(Checked(w, IDC_CP_USE_1));
        EXPECT_FALSE(Enabled(w, IDC_CP_USE_1));
        EXPECT_FALSE(Enabled(w, IDC_CP_AREA_CODE));
        Click(w, IDC_CP_USE_AREA_CODE);
        EXPECT_FALSE(Checked(w, IDC_CP_USE_1)) << "Use 1 stays unchecked";
        EXPECT_TRUE(Enabled(w, IDC_CP_USE_1));
        EXPECT_EQ(IDC_CP_AREA_CODE, FocusId(w));

        SetText(w, IDC_CP_PASSWORD, "typed");
        // The box was checked, so this click turns saving off, which empties and disables the
        // password field.
        Click(w, IDC_CP_SAVE_PASSWORD);
        EXPECT_EQ("", Text(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Enabled(w, IDC_CP_PASSWORD));
        // WM_SETTEXT works on a disabled field too. The text it puts there must still not come
        // back from OK, because saving is off.
        SetText(w, IDC_CP_PASSWORD, "typed again");
        Click(w, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(nameReadOnly);
    EXPECT_TRUE(masked);
    EXPECT_FALSE(editedAtOpen);
    EXPECT_TRUE(props->m_strPassword.IsEmpty()) << "not saved, so not kept";
    EXPECT_EQ(0, props->m_bSavePassword);
    EXPECT_EQ(0, props->m_bUsePrefix1);
    EXPECT_EQ(1, props->m_bPasswordEdited);
}

// For carrier 5 the number and the area code box are fixed on the 1x and QNC entries, but not on
// one of the user's own. With DMU on, it is the password of the 1x entry that is locked, with
// saving shown as checked and not changeable.
TEST_F(ConnDialogs, PropertiesOfTheCarrierEntriesKeepWhatIsNotTheUsers)
{
    const struct {
        const char* name;
        int carrier;
        BYTE dmu;
        const char* entry;
        bool fixedNumber;
        bool passwordLocked;
    } cases[] = {
        {"carrier five, 1x", 5, 0, k1xEntry, true, false},
        {"carrier five, QNC", 5, 0, kQncEntry, true, false},
        {"carrier five, other", 5, 0, "Home", false, false},
        {"DMU, 1x", 0, 1, k1xEntry, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        g_pAppData->m_prefs.m_pri.m_bDmu = c.dmu;
        std::unique_ptr<CDlgConnProps> props(NewProps(&host, c.entry));
        // Starts unchecked, so that the check seen in the DMU row must come from the dialog
        // itself.
        props->m_bSavePassword = 0;
        RunDialog(*props, "Connection Properties", [&](HWND w) {
            bool phoneReadOnly = (GetWindowLongA(Item(w, IDC_CM_PHONE), GWL_STYLE) & ES_READONLY) != 0;
            EXPECT_EQ(c.fixedNumber, phoneReadOnly);
            EXPECT_EQ(!c.fixedNumber, Enabled(w, IDC_CP_USE_AREA_CODE));
            EXPECT_EQ(c.passwordLocked, !Enabled(w, IDC_CP_PASSWORD_LABEL));
            if (c.passwordLocked) {
                EXPECT_FALSE(Enabled(w, IDC_CP_PASSWORD));
                EXPECT_TRUE(Checked(w, IDC_CP_SAVE_PASSWORD));
                EXPECT_FALSE(Enabled(w, IDC_CP_SAVE_PASSWORD));
            }
            uitest::PostClose(w);
        });
    }
}

// With Mobile IP on, the 1x entry offers a list of accounts in place of the user name field.
// Picking one fills in its name and password and makes it the active profile at once.
TEST_F(ConnDialogs, PropertiesOfTheMobileIpEntryPickTheActiveAccount)
{
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    mip.Enable(1, "ann@corp", "ann-pw");
    mip.Enable(2, "bob@corp", "");
    mip.Enable(3, "off@corp", "x");
    // Profile 3 has a name and a password but is switched off, so it must not be listed.
    mip.profiles[3].wEnabled = 0;
    mip.active = 1;
    std::unique_ptr<CDlgConnProps> props(NewProps(&host, k1xEntry));
    INT_PTR result = RunDialog(*props, "Connection Properties", [&](HWND w) {
        EXPECT_TRUE(Shown(w, IDC_CP_ACCOUNT));
        EXPECT_TRUE(Shown(w, IDC_CP_ACCOUNT_LABEL));
        EXPECT_FALSE(Shown(w, IDC_CM_USER));
        HWND combo = Item(w, IDC_CP_ACCOUNT);
        EXPECT_EQ(2, SendMessageA(combo, CB_GETCOUNT, 0, 0)) << "enabled profiles after the first";
        // List position 0 is profile 1 here, the active one; position 1 is profile 2.
        EXPECT_EQ(0, SendMessageA(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("ann-pw", Text(w, IDC_CP_PASSWORD));
        EXPECT_TRUE(Checked(w, IDC_CP_SAVE_PASSWORD));
        EXPECT_TRUE(uitest::Photograph("conn-properties-accounts", w));

        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL sends no notification either, so the dialog is told by hand.
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_CP_ACCOUNT, CBN_SELCHANGE), (LPARAM)combo);
        EXPECT_EQ("bob@corp", Text(w, IDC_CM_USER));
        EXPECT_EQ("", Text(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Checked(w, IDC_CP_SAVE_PASSWORD)) << "no password kept";
        uitest::PostClose(w);
    });
    EXPECT_EQ(IDCANCEL, result);
    // The dialog was cancelled, yet the pick stays: it is made when the account is chosen and not
    // on OK.
    EXPECT_EQ(2, mip.active);
    EXPECT_EQ(1, host.mipFills);

    // One extra account: the user-name field instead of the list. An
    // active profile that is off leaves nothing to type a password into.
    mip.profiles[2].wEnabled = 0;
    // Only profile 1 is left enabled, too few for a list, and the active profile is one that is
    // off.
    mip.active = 3;
    props.reset(NewProps(&host, k1xEntry));
    RunDialog(*props, "Connection Properties", [&](HWND w) {
        EXPECT_FALSE(Shown(w, IDC_CP_ACCOUNT));
        EXPECT_TRUE(Shown(w, IDC_CM_USER));
        EXPECT_EQ("", Text(w, IDC_CM_USER));
        EXPECT_EQ("", Text(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Enabled(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Enabled(w, IDC_CP_SAVE_PASSWORD));
        uitest::PostClose(w);
    });
}

// The same accounts on the modem's own profiles, through the program's
// profile cache: the password is the profile's MN-AAA secret, remembered
// when there is one, and the account picked becomes the modem's active
// profile.
TEST_F(ConnDialogs, PropertiesAccountsRunOnTheModemsProfiles)
{
    // The previous test used a fake store; here the real one works on the simulated modem, so the
    // result can be read back from the modem's settings.
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    const struct {
        int profile;
        const char* nai;
        // The modem keeps the secret as the hex form of its bytes; the dialog shows the first one
        // as "ann-pw".
        const char* secretHex;
        const char* enabled;
    } profiles[] = {{1, "ann@corp", "616e6e2d7077", "1"}, {2, "bob@corp", "", "1"}, {3, "off@corp", "78", "0"}};
    for (const auto& p : profiles) {
        std::string prefix = "mip" + std::to_string(p.profile) + ".";
        ASSERT_TRUE(Control().Set(prefix + "nai", p.nai));
        ASSERT_TRUE(Control().Set(prefix + "aaaSecret", p.secretHex));
        ASSERT_TRUE(Control().Set(prefix + "enabled", p.enabled));
    }
    ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
    CDatMIP cache;
    cache.Load(false);
    // The store works through the cache, so the cache has to outlive it. Both end with this test,
    // which is why the host gets its fake store back on the last line.
    CDatMIPStore store(&cache);
    host.mip = &store;
    std::unique_ptr<CDlgConnProps> props(NewProps(&host, k1xEntry));
    RunDialog(*props, "Connection Properties", [&](HWND w) {
        HWND combo = Item(w, IDC_CP_ACCOUNT);
        EXPECT_EQ(2, SendMessageA(combo, CB_GETCOUNT, 0, 0)) << "enabled profiles after the first";
        EXPECT_EQ(0, SendMessageA(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("ann-pw", Text(w, IDC_CP_PASSWORD));
        EXPECT_TRUE(Checked(w, IDC_CP_SAVE_PASSWORD));
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_CP_ACCOUNT, CBN_SELCHANGE), (LPARAM)combo);
        EXPECT_EQ("bob@corp", Text(w, IDC_CM_USER));
        EXPECT_EQ("", Text(w, IDC_CP_PASSWORD));
        EXPECT_FALSE(Checked(w, IDC_CP_SAVE_PASSWORD)) << "no secret, nothing remembered";
        uitest::PostClose(w);
    });
    // Picking the account wrote this to the modem, although the dialog was closed without OK.
    EXPECT_EQ("2", Control().Get("mip.activeProfile"));

    // An account stored goes to the modem as the profile's name and secret.
    MipAccount account;
    ASSERT_TRUE(store.GetActiveProfile(account));
    // The profile picked in the dialog is the one the store now gives as active.
    EXPECT_EQ(2, account.nProfile);
    account.strPassword = "bob-pw";
    ASSERT_TRUE(store.StoreProfile(account));
    // The new password "bob-pw" in the hex form the modem uses.
    EXPECT_EQ("626f622d7077", Control().Get("mip2.aaaSecret"));
    EXPECT_EQ("1", Control().Get("mip2.enabled"));
    EXPECT_EQ("78", Control().Get("mip3.aaaSecret")) << "no other profile written";
    host.mip = &mip;
}

TEST_F(ConnDialogs, PropertiesEndWithCancelOnACloseRequestAndShowHelp)
{
    std::unique_ptr<CDlgConnProps> props(NewProps(&host, "Home"));
    EXPECT_EQ(IDCANCEL, RunDialog(*props, "Connection Properties", [&](HWND w) {
        SendMessageA(w, WM_HELP, 0, 0);
        // The hints button is a second way into help, so two topics are expected along with the
        // WM_HELP above.
        Click(w, IDC_CM_HINTS);
        PostMessageA(w, kCloseRequest, 0, 0);
    }));
    ASSERT_EQ(2u, s_helpTopics.size());
    DWORD topic = 138;
    // The expected topic is worked out through the program's own mapping, not written down as a
    // fixed number.
    CUtility::MapHelpId(138, &topic);
    EXPECT_EQ(topic, s_helpTopics[0]);
}

// ---------------------------------------------------------------------
// Enter Password

TEST_F(ConnDialogs, EnterPasswordShowsThePromptAndGivesBackThePassword)
{
    CDlgDunPassword dialog;
    dialog.m_strPrompt.LoadString(IDS_ENTER_PASSWORD_FMT);
    // The caller puts the entry's name into the prompt; the dialog shows the text as it is given.
    dialog.m_strPrompt.Replace("%s", "Office");
    dialog.m_strUserName = "dora";
    INT_PTR result = RunDialog(dialog, "Enter Password", [&](HWND w) {
        EXPECT_EQ("Please enter your password for Office:", Text(w, IDC_PW_PROMPT));
        EXPECT_EQ("dora", Text(w, IDC_CM_USER));
        EXPECT_TRUE(Masked(w, IDC_CP_PASSWORD));
        SetText(w, IDC_CP_PASSWORD, "typed-pw");
        Click(w, IDC_CP_SAVE_PASSWORD);
        EXPECT_TRUE(uitest::Photograph("enter-password", w));
        SendMessageA(w, WM_HELP, 0, 0);
        Click(w, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("typed-pw", dialog.m_strPassword);
    EXPECT_EQ(1, dialog.m_bSavePassword);
    // The WM_HELP sent above must not have reached the help hook.
    EXPECT_TRUE(s_helpTopics.empty()) << "no help of its own";

    CDlgDunPassword closed;
    EXPECT_EQ(IDCANCEL, RunDialog(closed, "Enter Password", [](HWND w) { uitest::PostClose(w); }));
    // After a close without OK the caller must find no password.
    EXPECT_TRUE(closed.m_strPassword.IsEmpty());
}

// ---------------------------------------------------------------------
// Connection Manager

TEST_F(ConnDialogs, ManagerListsTheEntriesWithTheirDetails)
{
    ListEntries();
    // Written in lower case, while the entry is called Office: the default is matched without
    // regard to case and shown as it is stored.
    g_pAppData->m_prefs.m_global.m_strDefaultConn = "office";
    host.connectText = "Dis&connect";
    CDlgConnMgr dialog(NULL, &host);
    INT_PTR result = RunDialog(dialog, "Connection Manager", [&](HWND w) {
        HWND list = Item(w, IDC_CM_LIST);
        EXPECT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(0, SendMessageA(list, LB_GETCURSEL, 0, 0));
        EXPECT_EQ("office", Text(w, IDC_CM_DEFAULT));
        // The dialog opens with the first entry selected, so the details are those of the 1x
        // entry.
        EXPECT_EQ("#19788", Text(w, IDC_CM_PHONE));
        EXPECT_EQ("sip-user", Text(w, IDC_CM_USER));
        EXPECT_EQ("#19788", Text(w, IDC_CM_DIAL_AS));
        EXPECT_EQ("Dis&connect", Text(w, IDC_CM_CONNECT));
        EXPECT_FALSE(Shown(w, IDC_CM_ADD));
        EXPECT_FALSE(Shown(w, IDC_CM_DELETE));
        RECT rcList, rcProps;
        GetWindowRect(list, &rcList);
        GetWindowRect(Item(w, IDC_CM_PROPERTIES), &rcProps);
        // With Add and Delete hidden, Properties takes the place at the top, level with the list.
        EXPECT_EQ(rcList.top, rcProps.top) << "Properties moves to the top";
        EXPECT_TRUE(uitest::Photograph("conn-manager", w));

        SelectEntry(w, 1);
        EXPECT_EQ("5551234", Text(w, IDC_CM_PHONE));
        EXPECT_EQ("office-user", Text(w, IDC_CM_USER));
        EXPECT_EQ("5551234", Text(w, IDC_CM_DIAL_AS));
        Click(w, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // After OK the caller reads the chosen entry from here.
    EXPECT_STREQ("Office", dialog.m_strSelectedName);

    // A default that is no longer listed shows empty and stays stored.
    g_pAppData->m_prefs.m_global.m_strDefaultConn = "Gone";
    // While a data call is up the entry may not be edited, but choosing another default is still
    // allowed.
    host.dataActive = TRUE;
    CDlgConnMgr again(NULL, &host);
    RunDialog(again, "Connection Manager", [&](HWND w) {
        EXPECT_EQ("", Text(w, IDC_CM_DEFAULT));
        EXPECT_FALSE(Enabled(w, IDC_CM_PROPERTIES)) << "a data call is up";
        EXPECT_TRUE(Enabled(w, IDC_CM_SET_DEFAULT));
        uitest::PostClose(w);
    });
    // Showing the dialog must not wipe a default it cannot find, as the entry may come back later.
    EXPECT_STREQ("Gone", g_pAppData->m_prefs.m_global.m_strDefaultConn);
}

TEST_F(ConnDialogs, ManagerWithoutEntriesOffersNothingToEdit)
{
    CDlgConnMgr dialog(NULL, &host);
    EXPECT_EQ(IDCANCEL, RunDialog(dialog, "Connection Manager", [&](HWND w) {
        for (int id : {IDC_CM_PROPERTIES, IDC_CM_SET_DEFAULT, IDC_CM_DELETE})
            EXPECT_FALSE(Enabled(w, id)) << id;
        for (int id : {IDC_CM_PHONE, IDC_CM_USER, IDC_CM_DIAL_AS, IDC_CM_DEFAULT})
            EXPECT_EQ("", Text(w, id)) << id;
        Click(w, IDC_CM_CONNECT);
        // The click has been handled completely by now, so a dialog that had decided to close
        // would be gone.
        EXPECT_TRUE(IsWindow(w)) << "nothing selected: the dialog stays";
        uitest::PostClose(w);
    }));
    EXPECT_TRUE(host.starts.empty());
    EXPECT_TRUE(dialog.m_strSelectedName.IsEmpty());
}

TEST_F(ConnDialogs, ManagerDropsAnEntryWhoseConnectionHasGone)
{
    ListEntries();
    // Removes the connection behind the program's back: the phone book no longer has it, while the
    // program's list still does.
    ASSERT_EQ(0u, RasDeleteEntryA(NULL, "Office"));
    CDlgConnMgr dialog(NULL, &host);
    std::string box;
    RunDialog(dialog, "Connection Manager", [&](HWND w) {
        SelectEntry(w, 1);
        box = ClickAndAnswer(w, IDC_CM_PROPERTIES, "conn-manager-not-found");
        // After the message the entry is gone from the list box, and the check further down shows
        // it is gone from the program's list as well.
        EXPECT_EQ(1, SendMessageA(Item(w, IDC_CM_LIST), LB_GETCOUNT, 0, 0));
        uitest::PostClose(w);
    });
    EXPECT_EQ("Connection Office not found!", box);
    ASSERT_EQ(1, g_pAppData->m_dunEntryList.GetSize());
    EXPECT_STREQ(k1xEntry, Entry(0)->m_strName);
}

// Properties are saved in a fixed order: first the phone book entry, and only when that worked the
// Mobile IP account and the modem's credentials. The test first makes the phone book refuse a name
// and then saves a good one.
TEST_F(ConnDialogs, ManagerPropertiesRewriteTheEntryAndThenTheModemCredentials)
{
    ListEntries();
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    mip.Enable(1, "ann@corp", "ann-pw");
    mip.active = 1;
    // A known value beforehand, so that any write during the refused attempt would show.
    ASSERT_TRUE(Control().Set("nam0.sipUserId", "before@corp"));
    CDlgConnMgr dialog(NULL, &host);
    RunDialog(dialog, "Connection Manager", [&](HWND w) {
        EXPECT_EQ("ann@corp", Text(w, IDC_CM_USER)) << "the Mobile IP account's name";
        EXPECT_FALSE(Enabled(w, IDC_CM_DELETE));

        // A user name the phone book cannot hold (a control character): the
        // entry stays, and the modem is not given credentials the entry
        // does not have.
        uitest::ClickButton(w, IDC_CM_PROPERTIES);
        // The Properties dialog runs modally inside the manager's handler, so the script has to
        // find its window by caption.
        HWND props = uitest::WaitForOwnWindow("Connection Properties", "#32770", nullptr, 5000);
        ASSERT_NE(nullptr, props);
        EXPECT_EQ("#19788", Text(props, IDC_CM_PHONE));
        SetText(props, IDC_CM_USER, "bad\tname");
        std::string refused = ClickAndAnswer(props, IDOK);
        // Only the beginning is compared, because the error number after it comes from the system.
        EXPECT_EQ(0u, refused.find("Connectoid cannot be modified, error ")) << refused;
        // The manager goes on working after the box closes; the checks below must not run before
        // it is done.
        uitest::WaitForIdle(w);
        EXPECT_TRUE(mip.stored.empty());
        EXPECT_EQ("before@corp", Control().Get("nam0.sipUserId"));

        uitest::ClickButton(w, IDC_CM_PROPERTIES);
        props = uitest::WaitForOwnWindow("Connection Properties", "#32770", nullptr, 5000);
        ASSERT_NE(nullptr, props);
        SetText(props, IDC_CM_USER, "carol@corp");
        SetText(props, IDC_CP_PASSWORD, "carol-pw");
        Click(props, IDOK);
        uitest::WaitForIdle(w);
        uitest::PostClose(w);
    });
    // The same change is now followed everywhere it is kept: the phone book, the program's list,
    // its file, the Mobile IP profile and the modem.
    EXPECT_EQ("carol@corp", DialParamUser(k1xEntry));
    EXPECT_EQ("carol-pw", DialParamPassword(k1xEntry));
    EXPECT_EQ("1", PhoneBookValue(k1xEntry, "CountryCode"));
    CDunItem2* item = Entry(0);
    EXPECT_STREQ("carol@corp", item->m_strUserName);
    EXPECT_TRUE(uitest::FileExists(AppFolder() + "NQDun.sdn"));
    EXPECT_STREQ("carol@corp", mip.profiles[1].strNai);
    EXPECT_STREQ("carol-pw", mip.profiles[1].strPassword);
    EXPECT_EQ(1, mip.profiles[1].wRememberPassword);
    EXPECT_EQ("carol@corp", Control().Get("nam0.sipUserId")) << "after the entry, never instead of it";
    EXPECT_EQ("carol-pw", Control().Get("nam0.sipPassword"));
}

// What the button does depends on the host's call state: 0 starts a call with the selected entry,
// 1 and 2 end the one there is, and 3 does neither. In each case the dialog closes with OK and
// gives the selected name.
TEST_F(ConnDialogs, ManagerSetsTheDefaultAndConnectsOrDisconnects)
{
    ListEntries();
    const struct {
        int callState;
        const char* start;
        int ends;
    } cases[] = {{0, "Office|5551234", 0}, {2, nullptr, 1}, {1, nullptr, 1}, {3, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callState);
        // The host is shared by all rows, so its records are cleared before each.
        host.starts.clear();
        host.ends = 0;
        host.callState = c.callState;
        CDlgConnMgr dialog(NULL, &host);
        EXPECT_EQ(IDOK, RunDialog(dialog, "Connection Manager", [&](HWND w) {
            SelectEntry(w, 1);
            Click(w, IDC_CM_CONNECT);
        }));
        EXPECT_STREQ("Office", dialog.m_strSelectedName);
        EXPECT_EQ(c.start ? 1u : 0u, host.starts.size());
        // A failed EXPECT does not stop the test, so the list is checked again before it is
        // indexed.
        if (c.start && !host.starts.empty()) {
            EXPECT_EQ(c.start, host.starts[0]);
        }
        EXPECT_EQ(c.ends, host.ends);
    }

    CDlgConnMgr dialog(NULL, &host);
    RunDialog(dialog, "Connection Manager", [&](HWND w) {
        SelectEntry(w, 1);
        Click(w, IDC_CM_SET_DEFAULT);
        EXPECT_EQ("Office", Text(w, IDC_CM_DEFAULT));
        uitest::PostClose(w);
    });
    // The dialog was closed without OK, so the default must have been stored when the button was
    // pressed.
    EXPECT_STREQ("Office", g_pAppData->m_prefs.m_global.m_strDefaultConn);
    EXPECT_EQ(TRUE, host.autoSession);
    char stored[64] = "";
    DWORD size = sizeof stored;
    HKEY hKey;
    std::string global = std::string(kRegPrefBase) + "\\Global";
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, global.c_str(), 0, KEY_READ, &hKey));
    RegQueryValueExA(hKey, "Default Conn", NULL, NULL, (BYTE*)stored, &size);
    RegCloseKey(hKey);
    // The default has also gone to the user's registry, where the next start of the program can
    // read it.
    EXPECT_STREQ("Office", stored);
}

// The request goes to the manager while Properties is open on top of it. The inner dialog has to
// end first, because the manager's own loop cannot return until the handler that opened it has.
TEST_F(ConnDialogs, ManagerCloseRequestEndsThePropertiesToo)
{
    ListEntries();
    CDlgConnMgr dialog(NULL, &host);
    HWND props = nullptr;
    INT_PTR result = RunDialog(dialog, "Connection Manager", [&](HWND w) {
        uitest::ClickButton(w, IDC_CM_PROPERTIES);
        props = uitest::WaitForOwnWindow("Connection Properties", "#32770", nullptr, 5000);
        // The manager is disabled while Properties is open, but posted messages still reach it
        // through the inner dialog's loop.
        PostMessageA(w, kCloseRequest, 0, 0);
        uitest::WaitForWindowGone(props);
    });
    // Set by the script's thread; RunDialog has joined it, so it can be read here.
    EXPECT_NE(nullptr, props);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(dialog.m_strSelectedName.IsEmpty());
    EXPECT_EQ(2, g_pAppData->m_dunEntryList.GetSize()) << "nothing was rewritten";
}

}  // namespace
