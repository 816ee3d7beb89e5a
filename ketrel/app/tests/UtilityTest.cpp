// The utility object's switches and registry paths, its message boxes
// with their captions, the help map and the edit-range check.
#include <gtest/gtest.h>

#include <string>

#include "AppData.h"
#include "KetrelTestEnv.h"
#include "MainWindowStandIn.h"
#include "Utility.h"
#include "resource.h"
#include "tests/KetrelTestRes.h"

#include <htmlhelp.h>
#include <shlwapi.h>

using namespace ketreltest;

namespace {

const char kTitle[] = "ZJ Vesta GPS Ketrel";
const char kProgramKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Ketrel";
// The switch for the secure configuration is kept as a value under this key, so the tests write
// and read it here directly.
const char kAdvanceKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Ketrel\\Advance";

// The application key is set before each test because the registry paths are built on it, and a
// test may clear it. TearDown deletes the stored switch, which would otherwise be read by the next
// CUtility that is built.
class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppRegistryKey("Corvane Inc\\ZJ Vesta"); }
    void TearDown() override { SHDeleteKeyA(HKEY_LOCAL_MACHINE, kAdvanceKey); }
};

}  // namespace

TEST_F(UtilityTest, BuildsRegistryPathsSkippingNullSubkeys)
{
    struct Row {
        BOOL withProgram;
        // Entries a row doesn't list are NULL, so {"Advance"} passes one subkey and four NULLs. A
        // NULL between names leaves no doubled backslash: NULL, "a", NULL, "b", "c" ends in
        // "\a\b\c".
        LPCSTR keys[5];
        const char* expected;
    } rows[] = {
        {FALSE, {}, "Software\\Corvane Inc\\ZJ Vesta"},
        {TRUE, {}, "Software\\Corvane Inc\\ZJ Vesta\\Ketrel"},
        {TRUE, {"Advance"}, "Software\\Corvane Inc\\ZJ Vesta\\Ketrel\\Advance"},
        {FALSE, {"Gps"}, "Software\\Corvane Inc\\ZJ Vesta\\Gps"},
        {TRUE, {NULL, "a", NULL, "b", "c"}, "Software\\Corvane Inc\\ZJ Vesta\\Ketrel\\a\\b\\c"},
        {TRUE, {"1", "2", "3", "4", "5"}, "Software\\Corvane Inc\\ZJ Vesta\\Ketrel\\1\\2\\3\\4\\5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_STREQ(row.expected, CUtility::BuildRegistryPath(row.withProgram, row.keys[0], row.keys[1],
                                                               row.keys[2], row.keys[3], row.keys[4]));
    }
}

TEST_F(UtilityTest, WithoutAnApplicationKeyPathsAreEmpty)
{
    SetAppRegistryKey(NULL);
    EXPECT_STREQ("", CUtility::BuildRegistryPath(TRUE, "Advance"));
    // With no path to read from, the switch starts as TRUE. Setting it then fails, and the member
    // must keep its value and not run ahead of the registry.
    CUtility utility(FALSE);
    EXPECT_TRUE(utility.m_bSecureConfiguration);
    EXPECT_FALSE(utility.SetSecureConfiguration(FALSE));
    EXPECT_TRUE(utility.m_bSecureConfiguration);
}

// Just a REG_DWORD of 0 turns the switch off. A missing key, a missing value or another type
// leaves it on, and 7 is read as plain TRUE. In the last row the character '0' stored as a DWORD
// has the bytes 30 00 00 00, which is the text "0".
TEST_F(UtilityTest, ReadsSecureConfigurationAtConstruction)
{
    struct Row {
        const char* name;
        bool key;
        bool value;
        DWORD type;
        DWORD data;
        BOOL expected;
    } rows[] = {
        {"no key", false, false, 0, 0, TRUE},
        {"no value", true, false, 0, 0, TRUE},
        {"zero", true, true, REG_DWORD, 0, FALSE},
        {"one", true, true, REG_DWORD, 1, TRUE},
        {"seven", true, true, REG_DWORD, 7, TRUE},
        {"text zero", true, true, REG_SZ, '0', TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the row before has written. Otherwise the "no value" row could find an older
        // value.
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, kAdvanceKey);
        if (row.key) {
            HKEY key;
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAdvanceKey, 0, NULL, 0, KEY_ALL_ACCESS,
                                                     NULL, &key, NULL));
            if (row.value) {
                RegSetValueExA(key, "Secure Configuration", 0, row.type,
                               reinterpret_cast<const BYTE*>(&row.data), sizeof row.data);
            }
            RegCloseKey(key);
        }
        // Built after the registry is prepared, because the switch is read in the constructor.
        CUtility utility(FALSE);
        EXPECT_EQ(row.expected, utility.m_bSecureConfiguration);
    }
}

TEST_F(UtilityTest, SetSecureConfigurationStoresTheSwitch)
{
    CUtility utility(FALSE);
    struct Row {
        BOOL on;
        // The registry gets 1 for TRUE itself and 0 for the other two inputs, while the member
        // keeps the number it was given, here 2.
        DWORD stored;
    } rows[] = {{FALSE, 0}, {TRUE, 1}, {2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.on);
        EXPECT_TRUE(utility.SetSecureConfiguration(row.on));
        EXPECT_EQ(row.on, utility.m_bSecureConfiguration);
        // The 99 is none of the stored numbers, so a read that fills in nothing can't pass.
        DWORD value = 99, size = sizeof value;
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SHGetValueA(HKEY_LOCAL_MACHINE, kAdvanceKey,
                                                                 "Secure Configuration", NULL, &value, &size));
        EXPECT_EQ(row.stored, value);
    }
}

TEST_F(UtilityTest, MessageBoxesCarryTheApplicationTitle)
{
    struct Row {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and each row can
        // carry its own call.
        int (*show)();
        const char* text;
    } rows[] = {
        {"text", [] { return CUtility::AppMessageBox("Plain words", NULL, MB_OK); }, "Plain words"},
        {"string id",
         [] { return CUtility::AppMessageBoxId(IDS_COMPONENTS_MISSING, NULL, MB_OK); },
         "One or more components are missing.\r\nPlease reinstall the software and try again."},
        {"argument", [] { return CUtility::AppMessageBoxArg(IDS_TEST_ONE_ARG, "COM6", NULL, MB_OK); },
         "Port COM6 is busy"},
        {"outside text as argument",
         [] { return CUtility::AppMessageBoxArg(IDS_TEST_ONE_ARG, "%s%n%1", NULL, MB_OK); },
         "Port %s%n%1 is busy"},
        {"number", [] { return CUtility::AppMessageBoxNum(IDS_TEST_ONE_ARG, -5, NULL, MB_OK); },
         "Port -5 is busy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made before the call, because a message box doesn't return until it is answered and
        // nothing after show() could run to close it.
        BoxWatcher watcher(kTitle);
        EXPECT_EQ(IDOK, row.show());
        // The box's text may be read just after a box has been seen, so the test stops here if
        // there was none.
        ASSERT_TRUE(watcher.Wait());
        EXPECT_EQ(row.text, watcher.Box().text);
    }
}

TEST_F(UtilityTest, CaptionComesFromTheProductIdentityOnceItExists)
{
    // The caption is the same as without the product data, so this checks the second source of the
    // title. The global is cleared again at the end because other tests expect it to be NULL.
    g_pAppData = new CAppData;
    ASSERT_TRUE(g_pAppData->CreateProductInfo());
    BoxWatcher watcher(kTitle);
    EXPECT_EQ(IDOK, CUtility::AppMessageBox("with identity", NULL, MB_OK));
    EXPECT_TRUE(watcher.Wait());
    delete g_pAppData;
    g_pAppData = NULL;
}

TEST_F(UtilityTest, EmptyTextShowsNoBox)
{
    // 0 is not the id of a button, so a caller can tell that nothing was shown. There is no
    // watcher here, and a box would hold up the test.
    EXPECT_EQ(0, CUtility::AppMessageBox("", NULL, MB_OK));
    EXPECT_EQ(0, CUtility::AppMessageBox(NULL, NULL, MB_OK));
}

// Dialog and topic numbers overlap: dialog 254 has topic 102, and dialog 102 has topic 100. A
// number must therefore be mapped once, since a second pass could lead to another page.
TEST(HelpMapTest, MapsDialogsToTopics)
{
    struct Row {
        DWORD dialog;
        BOOL found;
        DWORD topic;
    } rows[] = {
        {102, TRUE, 100}, {255, TRUE, 101}, {254, TRUE, 102}, {343, TRUE, 141}, {383, TRUE, 151},
        {272, TRUE, 170}, {1601, TRUE, 250}, {1008, TRUE, 258}, {0, FALSE, 0}, {999, FALSE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialog);
        DWORD topic = 0;
        EXPECT_EQ(row.found, CUtility::MapHelpId(row.dialog, &topic));
        EXPECT_EQ(row.topic, topic);
    }
}

namespace {

// The arguments of the latest help call. The file name is copied, because the pointer passed in
// need not outlive the call.
struct HelpCall {
    HWND owner;
    std::string file;
    UINT command;
    DWORD_PTR data;
    int count = 0;
};
// Globals, because the two recorders must have the exact signatures of the help functions, which
// leave no room for a pointer to the fixture.
HelpCall g_html, g_win;

HWND WINAPI RecordHtmlHelp(HWND owner, LPCSTR file, UINT command, DWORD_PTR data)
{
    // A std::string can't be made from a null pointer, so a missing file name is noted as
    // "(null)". The old count is read before the assignment replaces the whole record.
    g_html = {owner, file ? file : "(null)", command, data, g_html.count + 1};
    return NULL;
}

BOOL WINAPI RecordWinHelp(HWND owner, LPCSTR file, UINT command, ULONG_PTR data)
{
    g_win = {owner, file ? file : "(null)", command, data, g_win.count + 1};
    return TRUE;
}

// The help functions are called through static pointers, so SetUp can put recorders in their
// place. As the pointers are shared by the whole program, TearDown has to restore them.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHtml = CUtility::s_pfnHtmlHelp;
        savedWin = CUtility::s_pfnWinHelp;
        CUtility::s_pfnHtmlHelp = RecordHtmlHelp;
        CUtility::s_pfnWinHelp = RecordWinHelp;
        g_pAppData = new CAppData;
        // The help file's name is added straight to this folder, so the closing backslash is
        // needed.
        g_pAppData->m_strAppDir = "C:\\Program Files\\ZJ\\";
    }
    void TearDown() override
    {
        CUtility::s_pfnHtmlHelp = savedHtml;
        CUtility::s_pfnWinHelp = savedWin;
        delete g_pAppData;
        g_pAppData = NULL;
    }
    HWND(WINAPI* savedHtml)(HWND, LPCSTR, UINT, DWORD_PTR);
    BOOL(WINAPI* savedWin)(HWND, LPCSTR, UINT, ULONG_PTR);
    // A member of the fixture, so it is built before SetUp runs and thus before g_pAppData exists.
    // It must look up the folder when help is asked for.
    CUtility utility{FALSE};
};

}  // namespace

// Without mapping, 255 is passed on as it is; with mapping it becomes 101. A number that has no
// topic, such as 0 or 4242, isn't refused but passed on unchanged.
TEST_F(HelpTest, ShowsTheMappedTopicOfTheCompiledHelp)
{
    struct Row {
        DWORD context;
        BOOL map;
        DWORD topic;
    } rows[] = {{255, TRUE, 101}, {255, FALSE, 255}, {272, TRUE, 170}, {0, TRUE, 0}, {4242, TRUE, 4242}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.context);
        utility.ShowHelpTopic(row.context, row.map);
        EXPECT_EQ("C:\\Program Files\\ZJ\\Ketrel.chm", g_html.file);
        EXPECT_EQ(static_cast<UINT>(HH_HELP_CONTEXT), g_html.command);
        EXPECT_EQ(row.topic, g_html.data);
        EXPECT_EQ(NULL, g_html.owner);
    }
}

TEST_F(HelpTest, PopupsComeFromWinHelpAndCloseClosesAll)
{
    utility.ShowHelpPopup(1234);
    EXPECT_EQ("C:\\Program Files\\ZJ\\Ketrel.hlp", g_win.file);
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXTPOPUP), g_win.command);
    EXPECT_EQ(1234u, g_win.data);

    utility.CloseHelp();
    // Closing all help windows concerns no single file, so a null name is passed.
    EXPECT_EQ("(null)", g_html.file);
    EXPECT_EQ(static_cast<UINT>(HH_CLOSE_ALL), g_html.command);
}

TEST_F(HelpTest, ClosingHelpNeverShownLeavesTheHelpLibraryUnloaded)
{
    // If the library were loaded already, the same check at the end would say nothing about
    // CloseHelp.
    ASSERT_EQ(NULL, GetModuleHandleA("hhctrl.ocx"));
    // The pointer saved by SetUp goes back in, since the recorder would hide whether the real
    // route loads the library.
    CUtility::s_pfnHtmlHelp = savedHtml;
    utility.CloseHelp();
    EXPECT_EQ(NULL, GetModuleHandleA("hhctrl.ocx"));
}

TEST_F(HelpTest, TheMainWindowOwnsHelpWhileItExists)
{
    // A bare STATIC window will do, as just its handle is compared with the owner of the help
    // window.
    MainWindowStandIn main(CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL));
    utility.ShowHelpTopic(102, TRUE);
    EXPECT_EQ(main.m_hWnd, g_html.owner);
    EXPECT_EQ(100u, g_html.data);
    DestroyWindow(main.m_hWnd);
}

namespace {

// The edit's parent notes when the edit takes the focus (EN_SETFOCUS).
WNDPROC g_staticProc;
bool g_editFocused;

// An edit tells its parent about focus with WM_COMMAND and puts the notice in the high word of
// wParam. Each message is still passed on to the window's former procedure, so the parent keeps
// behaving as a STATIC.
LRESULT CALLBACK NoteEditFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS)
        g_editFocused = true;
    return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

class EditRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateWindowA("STATIC", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 50, NULL, NULL, NULL, NULL);
        // SetWindowLongPtrA returns the former procedure, which NoteEditFocus needs for passing
        // messages on. The edit is made afterwards, as a child of the window that now listens.
        g_staticProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteEditFocus)));
        HWND hEdit = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 60, 20, parent,
                                   NULL, NULL, NULL);
        edit.Attach(hEdit);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys the edit, so the CEdit has to let go of the handle
        // first. Otherwise it would still hold a dead window when it is destructed.
        edit.Detach();
        DestroyWindow(parent);
    }
    HWND parent;
    CEdit edit;
};

}  // namespace

// Digits at the start count, so "7abc" is 7, and an empty field is 0, which lies within 0 to 5.
// Equal limits turn the check off: "anything" passes with 0 and 0, and 99999 passes with 3 and 3.
// The last row needs the full unsigned range.
TEST_F(EditRangeTest, AcceptsValuesInsideTheRangeSilently)
{
    struct Row {
        const char* text;
        UINT min, max;
    } rows[] = {
        {"1", 1, 10}, {"10", 1, 10}, {"7abc", 1, 10}, {"0", 0, 5}, {"", 0, 5},
        {"anything", 0, 0}, {"99999", 3, 3}, {"4294967295", 0, 0xFFFFFFFF},
    };
    // One watcher spans all the rows, and a FALSE from Wait at the end means that none of them
    // brought up a box.
    BoxWatcher watcher(AfxGetAppName(), IDOK, 500);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        edit.SetWindowText(row.text);
        EXPECT_TRUE(CUtility::CheckEditRange(&edit, row.min, row.max));
    }
    EXPECT_FALSE(watcher.Wait());
}

// The empty field is refused here because its 0 lies below 1. Twenty nines don't fit a UINT and
// must not wrap round to a number in range. The limit 4000000000 is too large for a signed int, so
// the message shows whether it is printed as unsigned.
TEST_F(EditRangeTest, RefusesValuesOutsideWithABoxAndSelectsTheText)
{
    struct Row {
        const char* text;
        UINT min, max;
        const char* message;
    } rows[] = {
        {"12abc", 1, 10, "Value must be between 1 and 10"},
        {"", 1, 10, "Value must be between 1 and 10"},
        {"-3", 1, 10, "Value must be between 1 and 10"},
        {"99999999999999999999", 1, 4000000000u, "Value must be between 1 and 4000000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        edit.SetWindowText(row.text);
        // The focus is moved away and the flag cleared afterwards, so a notice seen later can come
        // just from the check giving the focus to the edit.
        SetFocus(parent);
        g_editFocused = false;
        BoxWatcher watcher(AfxGetAppName());
        EXPECT_FALSE(CUtility::CheckEditRange(&edit, row.min, row.max));
        ASSERT_TRUE(watcher.Wait());
        EXPECT_EQ(row.message, watcher.Box().text);
        EXPECT_TRUE(g_editFocused);
        // The start is set to 1 because 0 is expected, so a value that was never filled in fails.
        DWORD start = 1, end = 0;
        SendMessageA(edit.m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(0u, start);
        // The selection runs from 0 to the end of the text, so typing replaces the refused value.
        // For "12abc" the end is 5.
        EXPECT_EQ(strlen(row.text), end);
    }
}
