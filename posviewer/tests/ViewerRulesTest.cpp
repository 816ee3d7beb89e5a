// The viewer's decisions: the login page's address from the setting, what a
// page title does, and which right-clicks are kept from the browser.
#include "ViewerRules.h"

#include <gtest/gtest.h>

namespace {

// Each table-driven check feeds its rows one by one to a decision of the viewer and traces the
// row, so that a failure names its input. The right-click check needs real window handles, which
// it builds as one chain of parents and children. The registry checks share a fixture that writes
// one value under GEOVANE_KEY in HKEY_LOCAL_MACHINE and deletes that key after each test, so they
// need write access there.
TEST(ViewerRulesTest, LoginPageAddressFromSetting)
{
    // An empty address means that the setting is refused. Accepted settings lose outer spaces and
    // a trailing slash and get https when they name no scheme, while a given http, port or base
    // path stays: a path of "/base/" becomes "/base/engps/simlogin.aspx".
    struct Row {
        const char* setting;
        const char* address;
    } rows[] = {
        {"track.example.com", "https://track.example.com/engps/simlogin.aspx"},
        {"  track.example.com ", "https://track.example.com/engps/simlogin.aspx"},
        {"track.example.com/", "https://track.example.com/engps/simlogin.aspx"},
        {"track.example.com:8443", "https://track.example.com:8443/engps/simlogin.aspx"},
        {"https://track.example.com", "https://track.example.com/engps/simlogin.aspx"},
        {"HTTPS://track.example.com/", "https://track.example.com/engps/simlogin.aspx"},
        {"http://track.example.com", "http://track.example.com/engps/simlogin.aspx"},
        {"http://track.example.com:8080/base/", "http://track.example.com:8080/base/engps/simlogin.aspx"},
        {"", ""},
        {"   ", ""},
        {"https://", ""},
        {"http:///", ""},
        {"file://c:/windows", ""},
        {"javascript:alert(1)", ""},
        {"track.example.com:x", ""},
        {"/engps", ""},
        {"track.example.com?a=1", ""},
        {"track example.com", ""},
        {"track.example.com\r\nHost: other", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(row.address, LoginPageAddress(row.setting));
    }
}

TEST(ViewerRulesTest, PageTitleDecidesWindowState)
{
    // Only the exact title counts: other letter case, missing dots or one trailing space each give
    // None.
    struct Row {
        const wchar_t* title;
        TitleAction action;
    } rows[] = {
        {L"Track...", TitleAction::Maximise},
        {L"Geovane-Login", TitleAction::Restore},
        {L"track...", TitleAction::None},
        {L"TRACK...", TitleAction::None},
        {L"Track", TitleAction::None},
        {L"Track... ", TitleAction::None},
        {L"geovane-login", TitleAction::None},
        {L"", TitleAction::None},
    };
    for (const Row& row : rows) {
        // The wide title is narrowed character by character for the trace, which suits the plain
        // ASCII titles of this table.
        SCOPED_TRACE(testing::Message() << "title \"" << std::string(row.title, row.title + wcslen(row.title)) << "\"");
        EXPECT_EQ(row.action, ActionForTitle(row.title));
    }
}

TEST(ViewerRulesTest, OnlyRightClicksInsideTheBrowserAreSwallowed)
{
    // The predefined STATIC class spares registering one. The nesting is form, browser, page,
    // inner, so inner sits two levels below the browser.
    HWND form = CreateWindowA("STATIC", "form", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                              nullptr, nullptr);
    HWND browser = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 100, 100, form, nullptr, nullptr, nullptr);
    HWND page = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 50, 50, browser, nullptr, nullptr, nullptr);
    HWND inner = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 20, 20, page, nullptr, nullptr, nullptr);
    ASSERT_TRUE(form && browser && page && inner);

    struct Row {
        const char* name;
        HWND target;
        UINT message;
        bool swallowed;
    } rows[] = {
        {"press on the page", page, WM_RBUTTONDOWN, true},
        {"double-click on the page", page, WM_RBUTTONDBLCLK, true},
        {"press deep in the page", inner, WM_RBUTTONDOWN, true},
        {"release on the page", page, WM_RBUTTONUP, false},
        {"left press on the page", page, WM_LBUTTONDOWN, false},
        {"context menu key on the page", page, WM_CONTEXTMENU, false},
        {"press on the form", form, WM_RBUTTONDOWN, false},
        {"double-click on the form", form, WM_RBUTTONDBLCLK, false},
        {"press on the caption", form, WM_NCRBUTTONDOWN, false},
        {"press on the page's caption", page, WM_NCRBUTTONDOWN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Zeroed, so that the target and the message are the only fields that differ between rows.
        MSG msg{};
        msg.hwnd = row.target;
        msg.message = row.message;
        EXPECT_EQ(row.swallowed, IsBrowserRightClick(msg, browser));
    }
    // The same press that is swallowed above passes through when there is no browser window.
    MSG msg{};
    msg.hwnd = page;
    msg.message = WM_RBUTTONDOWN;
    EXPECT_FALSE(IsBrowserRightClick(msg, nullptr));
    // Destroying the form destroys its descendants too.
    DestroyWindow(form);
}

class TrackingSiteSettingTest : public testing::Test {
protected:
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY); }

    // The size is stored exactly as given, so the caller decides whether the terminating zero is
    // part of the value. The ASSERT macros need a function returning void, and a failure leaves
    // only this helper, not the test that called it.
    static void Store(DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, GEOVANE_KEY, 0, nullptr, 0,
                                                 KEY_SET_VALUE, nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, GEOVANE_TRACKING_SITE, 0, type,
                                                static_cast<const BYTE*>(data), size));
        RegCloseKey(key);
    }
};

TEST_F(TrackingSiteSettingTest, ReadsTheStringValue)
{
    // 17 characters and the terminating zero make 18 bytes.
    Store(REG_SZ, "track.example.com", 18);
    EXPECT_EQ("track.example.com", ReadTrackingSiteSetting());
}

TEST_F(TrackingSiteSettingTest, ValueWithoutTerminatingZeroIsReadWhole)
{
    // 17 bytes leave the zero out; a reader that always cut the last byte would lose the "m".
    Store(REG_SZ, "track.example.com", 17);
    EXPECT_EQ("track.example.com", ReadTrackingSiteSetting());
}

TEST_F(TrackingSiteSettingTest, MissingOrOtherTypeReadsEmpty)
{
    // With the key gone the value is absent; the second half stores a value of the wrong type
    // under the same name.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY);
    EXPECT_EQ("", ReadTrackingSiteSetting());
    DWORD number = 7;
    Store(REG_DWORD, &number, sizeof number);
    EXPECT_EQ("", ReadTrackingSiteSetting());
}

}  // namespace
