// The skinned buttons: looks cut from three whole-window skins, the
// reports they post to their parent (message = control id, below WM_USER),
// tool tips and the menu button's popup.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "MainWndTestEnv.h"
#include "mainwnd/SkinButton.h"
#include "mainwnd/SkinMenuButton.h"
#include "mainwnd/SkinTipButton.h"
#include "UiTest.h"
#include "app/PaletteBitmap.h"
#include "app/UserMessages.h"
#include "resource.h"

using mainwndtest::PixelOf;
using mainwndtest::Pump;
using mainwndtest::PumpUntil;
using mainwndtest::RecordingParent;

namespace {

// The inside of the exit button's piece of the main window's skins, in
// pixels.
const CRect kSource(222, 5, 237, 18);

// Reads one pixel by selecting the bitmap into a memory DC of its own. The old bitmap goes back in
// before the DC is destroyed, because a bitmap can be selected into only one DC at a time and the
// same look is read again and again.
COLORREF BitmapPixel(CPaletteBitmap* pBitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* pOld = dc.SelectObject(pBitmap->GetBitmap());
    COLORREF colour = dc.GetPixel(x, y);
    dc.SelectObject(pOld);
    return colour;
}

// Compares channel by channel with a tolerance of 8, so red 100 matches 108 but not 109. One
// channel that is further off makes the colours differ. The channels are bytes that widen to int
// before the subtraction, so a negative difference reaches abs intact.
bool Near(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// The members are destroyed in reverse order: the button first, then its parent, then the bitmaps
// the button was given pointers to. Keep m_button declared last.
class SkinButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order here fixes what an index means in the tests: 0 is disabled, 1 is normal and 2
        // is pressed. It must agree with the order in which MakeButton hands over the looks.
        const UINT ids[] = {IDB_SKIN_BACKGROUND, IDB_SKIN_SECOND, IDB_SKIN_THIRD};
        for (int i = 0; i < 3; i++)
            ASSERT_TRUE(m_looks[i].Load(ids[i], TRUE));
        m_parent.reset(new RecordingParent);
        ASSERT_NE(nullptr, m_parent->GetSafeHwnd());
    }

    // The button's look now, as (disabled, normal, pressed) index.
    int LookShown(CWnd* pButton)
    {
        // The centre of the piece is (229, 11) in the skin. The button is 15 by 13, so the
        // matching point inside it is (7, 6), and 222 + 7 = 229 and 5 + 6 = 11.
        CPoint centre = kSource.CenterPoint();
        COLORREF shown = PixelOf(pButton, kSource.Width() / 2, kSource.Height() / 2);
        for (int i = 0; i < 3; i++) {
            // The first look that matches wins, so the index means something only while the three
            // skins differ at this point. TheThreeSkinsDifferWhereTheButtonIs checks just that.
            if (Near(shown, BitmapPixel(&m_looks[i], centre.x, centre.y)))
                return i;
        }
        // No look matched, which fails a comparison with any real index.
        return -1;
    }

    // The fixture keeps ownership. The returned pointer holds until the next MakeButton call or
    // the end of the test.
    CSkinButton* MakeButton()
    {
        m_button.reset(new CSkinButton(&m_looks[0], &m_looks[1], &m_looks[2], kSource, IDC_BTN_EXIT));
        // The rectangle has exactly the size of the source piece, so button pixels and skin pixels
        // correspond one to one. EXPECT is used because ASSERT cannot return from a function that
        // has a result.
        EXPECT_TRUE(m_button->CreateAt(m_parent.get(), CRect(10, 10, 10 + kSource.Width(), 10 + kSource.Height())));
        return m_button.get();
    }

    // Collects the wParam of each message whose number is the control id; that wParam is the mouse
    // message being reported. Nothing is removed from m_received, so a second call returns the
    // earlier reports again.
    std::vector<WPARAM> Reports(UINT id)
    {
        // Reports are posted, not sent, so they reach the parent's list only once the queue has
        // been run.
        Pump();
        std::vector<WPARAM> found;
        for (const auto& received : m_parent->m_received) {
            if (received.first == id)
                found.push_back(received.second);
        }
        return found;
    }

    CPaletteBitmap m_looks[3];
    std::unique_ptr<RecordingParent> m_parent;
    std::unique_ptr<CSkinButton> m_button;
};

// Guards the other tests: LookShown could not tell two looks apart if they were within the
// tolerance here. All three pairs are compared because Near is not transitive.
TEST_F(SkinButtons, TheThreeSkinsDifferWhereTheButtonIs)
{
    CPoint centre = kSource.CenterPoint();
    COLORREF a = BitmapPixel(&m_looks[0], centre.x, centre.y);
    COLORREF b = BitmapPixel(&m_looks[1], centre.x, centre.y);
    COLORREF c = BitmapPixel(&m_looks[2], centre.x, centre.y);
    EXPECT_FALSE(Near(a, b));
    EXPECT_FALSE(Near(b, c));
    EXPECT_FALSE(Near(a, c));
}

TEST_F(SkinButtons, PressAndReleaseArePostedToTheParentAsTheControlId)
{
    CSkinButton* pButton = MakeButton();
    EXPECT_EQ(1, LookShown(pButton));
    // SendMessage returns after the button has handled the press, so its state and look can be
    // checked without pumping. Only the reports to the parent need that.
    pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(pButton->IsPressed());
    EXPECT_EQ(2, LookShown(pButton));
    pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(pButton->IsPressed());
    EXPECT_EQ(1, LookShown(pButton));
    EXPECT_EQ((std::vector<WPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP}), Reports(IDC_BTN_EXIT));
}

TEST_F(SkinButtons, LeavingWhilePressedReleasesAtOnce)
{
    CSkinButton* pButton = MakeButton();
    pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // A move to (6, 6) stays inside the 15 by 13 button and must keep the press. The next one goes
    // to row 12, the last.
    pButton->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
    EXPECT_TRUE(pButton->IsPressed());
    // On the last pixel row counts as off the button.
    pButton->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, kSource.Height() - 1));
    Pump();
    EXPECT_FALSE(pButton->IsPressed());
    // No WM_LBUTTONUP was sent to the button, so the release reported here comes from the move
    // alone.
    EXPECT_EQ((std::vector<WPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP}), Reports(IDC_BTN_EXIT));
}

TEST_F(SkinButtons, CancelDropsThePressWithoutReport)
{
    CSkinButton* pButton = MakeButton();
    pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Unlike leaving the button, a cancel puts back the normal look but adds no WM_LBUTTONUP, so
    // the parent sees a press without a release.
    pButton->SendMessage(UM_CANCEL_PRESS, 0, 0);
    EXPECT_FALSE(pButton->IsPressed());
    EXPECT_EQ(1, LookShown(pButton));
    EXPECT_EQ((std::vector<WPARAM>{WM_LBUTTONDOWN}), Reports(IDC_BTN_EXIT));
}

TEST_F(SkinButtons, DisabledShowsItsLookAndReportsNothing)
{
    CSkinButton* pButton = MakeButton();
    pButton->SetEnabled(false);
    EXPECT_EQ(0, LookShown(pButton));
    // The double click and the cancel are included because each has its own way into the button,
    // and none of them may press it or report while it is disabled.
    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, UM_CANCEL_PRESS};
    for (UINT message : messages)
        pButton->SendMessage(message, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(pButton->IsPressed());
    EXPECT_TRUE(Reports(IDC_BTN_EXIT).empty());
}

TEST_F(SkinButtons, ToolTipTextComesFromTheStringTable)
{
    CSkinButton* pButton = MakeButton();
    pButton->SetTooltip(IDS_TIP_CLOSE);
    EXPECT_STREQ("Close", pButton->GetTooltipText());
    // Setting a text directly replaces the one loaded from the string table.
    pButton->SetTooltipText("");
    EXPECT_STREQ("", pButton->GetTooltipText());
}

// The tip's own window comes with the first mouse move over the button,
// with the text set by then; a button without a text makes none.
TEST_F(SkinButtons, ToolTipWindowIsMadeWhenTheMouseFirstComesOver)
{
    CSkinButton* pButton = MakeButton();
    HWND hButton = pButton->GetSafeHwnd();
    // This move comes before any text is set, so it must not create a tip window.
    pButton->SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ("", uitest::ToolTipText(hButton));
    pButton->SetTooltip(IDS_TIP_CLOSE);
    // Two texts are set before the next move. The later one counts, and setting them alone still
    // makes no window.
    pButton->SetTooltip(IDS_TIP_MINIMIZE);
    EXPECT_EQ("", uitest::ToolTipText(hButton));
    pButton->SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ("Minimize", uitest::ToolTipText(hButton));
    // Once the window exists, a new text shows in it at once, with no further mouse move.
    pButton->SetTooltip(IDS_TIP_CLOSE);
    EXPECT_EQ("Close", uitest::ToolTipText(hButton));
}

TEST_F(SkinButtons, TipButtonPostsPressAndDoubleClickAndShowsTheChosenLook)
{
    CSkinTipButton tip(&m_looks[0], kSource, IDC_ICON_SMS);
    // The constructor supplies look 0 and each AddImage appends the next index, so SetImage can
    // choose 0 to 2 in the same order as m_looks.
    tip.AddImage(&m_looks[1]);
    tip.AddImage(&m_looks[2]);
    ASSERT_TRUE(tip.CreateAt(m_parent.get(), CRect(10, 10, 10 + kSource.Width(), 10 + kSource.Height())));
    for (int look = 0; look < 3; look++) {
        SCOPED_TRACE(look);
        tip.SetImage(look, true);
        EXPECT_EQ(look, LookShown(&tip));
    }
    // The double click is reported as a message of its own, after the press that came before it.
    tip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    tip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ((std::vector<WPARAM>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), Reports(IDC_ICON_SMS));
}

TEST_F(SkinButtons, TipButtonFormatsItsTipFromStrings)
{
    CSkinTipButton tip(&m_looks[0], kSource, IDC_ICON_SMS);
    ASSERT_TRUE(tip.CreateAt(m_parent.get(), CRect(10, 10, 30, 30)));
    tip.SetTooltipFormattedInt(IDS_TIP_UNREAD_SMS_FMT, 3);
    EXPECT_STREQ("3 unread SMS", tip.GetTooltipText());
    // Here the inserted value is itself a string id: IDS_ON supplies the "on" at the end. The call
    // above inserts the number 3.
    tip.SetTooltipFormatted(IDS_TIP_SILENT_RINGER_FMT, IDS_ON);
    EXPECT_STREQ("Silent Ringer on", tip.GetTooltipText());
}

TEST_F(SkinButtons, MenuButtonOpensItsPopupAndReportsTheRelease)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAIN_MENU));
    // The popup handle belongs to menu, which is declared first and so outlives the button that
    // uses it.
    CSkinMenuButton button(&m_looks[0], &m_looks[1], &m_looks[2], kSource, ::GetSubMenu(menu.m_hMenu, 0),
                           IDC_MENU_BUTTONS);
    ASSERT_TRUE(button.CreateAt(m_parent.get(), CRect(10, 10, 10 + kSource.Width(), 10 + kSource.Height())));
    // The popup runs its own loop inside the press; another thread sees it
    // open and closes it.
    bool bSeen = false;
    std::thread closer([&] {
        HWND popup = uitest::WaitForWindow("#32768", 5000, true);
        bSeen = popup != nullptr;
        if (popup) {
            // Both messages are posted so that this thread never waits for the test's thread,
            // which is busy in the popup's loop.
            PostMessageA(m_parent->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
            PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    // This call returns only when the popup has closed, so the closer thread has to be running
    // already.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The join must come before bSeen is read: it ends the other thread's access to the variable
    // and to m_parent.
    closer.join();
    EXPECT_TRUE(bSeen);
    // The test sends no WM_LBUTTONUP; the report follows from the popup closing. Unlike the plain
    // button, this one reports no press.
    EXPECT_TRUE(PumpUntil([&] { return !Reports(IDC_MENU_BUTTONS).empty(); }));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ((std::vector<WPARAM>{WM_LBUTTONUP}), Reports(IDC_MENU_BUTTONS));

    button.SetEnabled(false);
    // Reports does not empty the list, so the release from the first half would otherwise be
    // counted again.
    m_parent->m_received.clear();
    // No thread is waiting to close a popup now, so the disabled button must not open one.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    button.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(Reports(IDC_MENU_BUTTONS).empty());
}

// The texts the user reads in the popups, with their access keys.
TEST_F(SkinButtons, TheMainMenuNamesItsCommands)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAIN_MENU));
    const struct {
        UINT id;
        const char* text;
    } items[] = {
        {ID_VIEW_ALWAYS_ON_TOP, "Always On &Top"},
        {ID_VIEW_DOCKING, "&Docking"},
        {ID_VIEW_TOGGLE_COMPACT, "Toggle Full/Compact"},
        {ID_TOOLS_PHONE_BOOK, "&Phone Book..."},
        {ID_TOOLS_SPEED_DIAL, "&Speed Dial..."},
        {ID_TOOLS_CALL_LOG, "Call &Log..."},
        {ID_TOOLS_CONNECTION_MANAGER, "&Connection Manager..."},
        {ID_TOOLS_KEYGUARD, "Key&Guard"},
        {ID_TOOLS_ACTIVATION, "&Activation Wizard..."},
        {ID_TOOLS_DATA_PROVISIONING, "Data Prov&isioning"},
        {ID_TOOLS_OPTIONS, "&Options..."},
        {ID_HELP_TOPICS, "Help &Topics"},
        {ID_HELP_ABOUT, "&About Ketrel..."},
        {ID_ADV_DEBUG_LOG, "&Debugging Log Tool..."},
        {ID_ADV_DEVICE_DEBUG, "ZJ Debug Tool..."},
        {ID_ADV_MODEM_CONFIG, "Modem Configuration..."},
        {ID_ADV_PROTOCOL_STATS, "Protocol Statistics..."},
        {ID_ADV_PRL_UPGRADE, "&PRL Upgrade..."},
    };
    // MF_BYCOMMAND searches the submenus too, so one loop covers commands from different popups.
    // The id is printed on failure to show which entry is wrong.
    for (const auto& item : items) {
        CString text;
        menu.GetMenuString(item.id, text, MF_BYCOMMAND);
        EXPECT_STREQ(item.text, text) << item.id;
    }
}

}  // namespace
