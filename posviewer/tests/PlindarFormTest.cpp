// The viewer's form with a fake browser in place of the system's: its
// layout, what it asks of the browser when shown, how page titles change
// its state, and which right-clicks reach the browser.
#include "PlindarForm.h"
#include "ViewerRules.h"

#include <MessageSequence.h>
#include <UiTest.h>

#include <gtest/gtest.h>

namespace {

// What the fake was asked, in order, and the sink its page events go to.
struct BrowserJournal {
    // Attach, PutSilent and Navigate are written here, but Resize and Detach are not, so the
    // expected lists do not depend on how often the layout moves the browser.
    std::vector<std::string> calls;
    // Null before Attach and again after Detach. Tests raise page events through it, so the form
    // must have attached its browser first.
    IWebBrowserEvents* events = nullptr;
    HWND page = nullptr;
};

// Stands where the system's control would: a child window plays the page.
class FakeBrowser : public IWebBrowserEngine {
public:
    // The form owns the fake but the fixture owns the journal, so the calls can still be read
    // whatever the form does with its engine.
    explicit FakeBrowser(BrowserJournal* journal) : m_journal(journal) {}
    HRESULT Attach(HWND host, IWebBrowserEvents* events) override
    {
        m_journal->events = events;
        // A real child of the host window, because the right-click rule asks IsChild and would not
        // match a window outside the browser.
        m_journal->page = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr,
                                        nullptr, nullptr);
        m_journal->calls.push_back("attach");
        return S_OK;
    }
    void Detach() override { m_journal->events = nullptr; }
    void Resize(const RECT& rect) override
    {
        // Right and bottom serve as width and height, which holds for a rectangle that starts at
        // 0,0.
        MoveWindow(m_journal->page, 0, 0, rect.right, rect.bottom, FALSE);
    }
    HRESULT PutSilent(bool silent) override
    {
        m_journal->calls.push_back(silent ? "silent true" : "silent false");
        return S_OK;
    }
    HRESULT Navigate(const std::wstring& url) override
    {
        m_journal->calls.push_back("navigate " + std::string(url.begin(), url.end()));
        return S_OK;
    }

private:
    BrowserJournal* m_journal;
};

class PlindarFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_application.Initialize();
        m_application.SetTitle("Geovane");
        // A setting left by an earlier run would make the form navigate; with no key it shows
        // without an address.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY);
    }
    void TearDown() override
    {
        // Deleted here, while the application and the journal, both members of the fixture, still
        // exist. Deleting null does nothing, which covers a test that has already removed its
        // form.
        delete m_form;
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY);
    }

    void CreateForm() { m_form = new TPlindarForm(std::make_unique<FakeBrowser>(&m_browser)); }

    static void SetSite(const char* value)
    {
        HKEY key;
        // A failed assertion returns from this helper only, not from the test that called it.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, GEOVANE_KEY, 0, nullptr, 0,
                                                 KEY_SET_VALUE, nullptr, &key, nullptr));
        // The size counts the terminating zero, so an empty setting is stored as one byte. That
        // makes it an existing but empty value, a different path through ReadTrackingSiteSetting
        // from a missing key.
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, GEOVANE_TRACKING_SITE, 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(value),
                                                static_cast<DWORD>(strlen(value) + 1)));
        RegCloseKey(key);
    }

    TApplication m_application;
    BrowserJournal m_browser;
    TPlindarForm* m_form = nullptr;
};

TEST_F(PlindarFormTest, FormIsLaidOutAsDesigned)
{
    CreateForm();
    m_form->Show();
    HWND form = m_form->Handle();

    char className[64] = "";
    GetClassNameA(form, className, sizeof className);
    EXPECT_STREQ("TPlindarForm", className);
    EXPECT_EQ("PlindarForm", m_form->Name);
    EXPECT_EQ("Geovane V1.0", uitest::GetText(form));

    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(820, client.right);
    EXPECT_EQ(604, client.bottom);
    LONG style = GetWindowLongA(form, GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border must not be resizable";
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));

    RECT frame;
    GetWindowRect(form, &frame);
    // The divisions drop the half pixel of an odd sum, so the two centres may differ by one.
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (frame.top + frame.bottom) / 2, 1);

    // The panel fills the form without a bevel, the browser fills the panel.
    RECT panel;
    GetWindowRect(m_form->Panel2->Handle(), &panel);
    // Converts from screen to form coordinates, taking the rectangle as two corner points. Only
    // then can it equal the client rectangle, which starts at 0,0.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&panel), 2);
    EXPECT_TRUE(EqualRect(&panel, &client));
    EXPECT_FALSE(GetWindowLongA(m_form->Panel2->Handle(), GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(clHighlight, m_form->Panel2->Color());
    RECT browser;
    GetWindowRect(m_form->WebNav->Handle(), &browser);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&browser), 2);
    EXPECT_TRUE(EqualRect(&browser, &client));
    EXPECT_EQ(m_form->Panel2->Handle(), GetParent(m_form->WebNav->Handle()));
}

TEST_F(PlindarFormTest, ShowQuietsTheBrowserThenOpensTheLoginPage)
{
    struct Row {
        const char* setting;  // nullptr: no value at all
        std::vector<std::string> calls;
    } rows[] = {
        {"track.example.com",
         {"attach", "silent true", "navigate https://track.example.com/engps/simlogin.aspx"}},
        {"https://track.example.com/",
         {"attach", "silent true", "navigate https://track.example.com/engps/simlogin.aspx"}},
        {"http://track.example.com",
         {"attach", "silent true", "navigate http://track.example.com/engps/simlogin.aspx"}},
        {"", {"attach", "silent true"}},
        {nullptr, {"attach", "silent true"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting ? row.setting : "(no value)");
        // Removes the previous row's value, without which the row with no value would read the
        // empty string stored before it.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY);
        if (row.setting)
            SetSite(row.setting);
        // Must come before the form is created, so that "attach" is the first entry of this row's
        // list and nothing of the last form remains.
        m_browser = BrowserJournal();
        CreateForm();
        m_form->Show();
        EXPECT_EQ(row.calls, m_browser.calls);
        EXPECT_TRUE(m_form->WebNav->Silent());
        delete m_form;
        // Cleared so that TearDown does not delete the last row's form a second time.
        m_form = nullptr;
    }
}

TEST_F(PlindarFormTest, PageTitlesMaximiseAndRestore)
{
    CreateForm();
    m_form->Show();
    ASSERT_NE(nullptr, m_browser.events);
    // The rows build on one another, each starting in the state the one before it left. The near
    // misses therefore run twice: the first four must not maximise a normal form, and after
    // "Track..." the same four must not restore a maximised one. Repeating a true title changes
    // nothing.
    struct Row {
        const wchar_t* title;
        TWindowState state;
    } rows[] = {
        {L"track...", wsNormal},      {L"TRACK...", wsNormal}, {L"Track", wsNormal},
        {L"", wsNormal},              {L"Track...", wsMaximized}, {L"track...", wsMaximized},
        {L"TRACK...", wsMaximized},   {L"Track", wsMaximized}, {L"", wsMaximized},
        {L"Track...", wsMaximized},   {L"Geovane-Login", wsNormal}, {L"Geovane-Login", wsNormal},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << index++);
        m_browser.events->TitleChange(row.title);
        m_application.ProcessMessages();
        EXPECT_EQ(row.state, m_form->WindowState());
        // Checks the window itself as well as the form's property, since the two could disagree.
        EXPECT_EQ(row.state == wsMaximized, IsZoomed(m_form->Handle()) != FALSE);
    }

    // The tracking page fills the screen; the fake page is empty.
    m_browser.events->TitleChange(L"Track...");
    m_application.ProcessMessages();
    EXPECT_TRUE(uitest::Photograph("Geovane-tracking", m_form->Handle()));
}

TEST_F(PlindarFormTest, RightClicksInsideTheBrowserNeverReachIt)
{
    CreateForm();
    m_form->Show();
    HWND page = m_browser.page;
    HWND panel = m_form->Panel2->Handle();
    HWND form = m_form->Handle();
    ASSERT_TRUE(page);

    // Only messages that arrive at a watched window are listed, so a click swallowed by the hook
    // leaves a gap in the sequence.
    uitest::MessageSequence seen({WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP});
    ASSERT_TRUE(seen.Watch(page));
    ASSERT_TRUE(seen.Watch(panel));
    ASSERT_TRUE(seen.Watch(form));
    for (HWND target : {page, panel, form}) {
        // Posted rather than sent, because a sent message goes straight to the window procedure
        // and would pass by the application's message hook.
        PostMessageA(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        PostMessageA(target, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageA(target, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5));
    }
    m_application.ProcessMessages();

    std::vector<std::pair<HWND, UINT>> arrived;
    for (const auto& message : seen.Messages())
        arrived.emplace_back(message.window, message.message);
    // Nine messages are posted and seven arrive. The page loses its press and its double-click but
    // still gets the release, which the rule does not cover; the panel and the form lie outside
    // the browser's window and get all three.
    std::vector<std::pair<HWND, UINT>> expected = {
        {page, WM_RBUTTONUP},
        {panel, WM_RBUTTONDOWN}, {panel, WM_RBUTTONUP}, {panel, WM_RBUTTONDBLCLK},
        {form, WM_RBUTTONDOWN},  {form, WM_RBUTTONUP},  {form, WM_RBUTTONDBLCLK},
    };
    EXPECT_EQ(expected, arrived);

    // The caption's right-click opens the system menu: the hook lets it pass.
    MSG caption{};
    caption.hwnd = form;
    caption.message = WM_NCRBUTTONDOWN;
    caption.wParam = HTCAPTION;
    bool handled = false;
    // The handler is called directly with a caption click. That is a different message from the
    // two the rule tests for, so the answer is no before any window is compared, and handled keeps
    // the false it came with.
    m_form->ApplicationEvents1Message(caption, handled);
    EXPECT_FALSE(handled);
}

}  // namespace
