// Modal dialogs from templates: they show, exchange values with their
// controls, refuse bad entries with a message, route button clicks to the
// mapped handlers and end with what EndDialog was given.
#include <gtest/gtest.h>

#include "WinTestIds.h"
#include "WinTestSupport.h"

namespace {

// Drives modal dialogs from two sides: DoModal blocks the test's thread while a UserThread
// callback, given the dialog's window, types, clicks and reads like a user. CDataDialog carries
// values between members and controls in DoDataExchange, which runs when the dialog opens and
// again on OK. Callbacks leave what they saw in captured locals, and the checks follow once the
// user's block has closed. The later dialogs start work from a posted message to nest one modal
// loop in another.
class CDataDialog : public CDialog {
public:
    CDataDialog() : CDialog(IDD_TEST_DATA) {}

    CString m_strName;
    int m_nNumber = 1;
    int m_bEnabled = 0;
    // -1 means no selection here, as it does for m_nMode.
    int m_nChoice = -1;
    CString m_strItem;
    int m_nMode = -1;
    int m_nApplyClicks = 0;
    DWORD m_dwApplyThread = 0;
    int m_nEndWith = 0;  // when not 0, the second Apply ends the dialog with it
    CComboBox m_choice;
    CListBox m_items;

protected:
    // Each DDV check must directly follow the DDX call for its control, because a failure sends
    // the focus to the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_CHOICE, m_choice);
        DDX_Control(pDX, IDC_ITEMS, m_items);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 20);
        DDX_Text(pDX, IDC_NUMBER, m_nNumber);
        DDV_MinMaxInt(pDX, m_nNumber, 1, 100);
        DDX_Check(pDX, IDC_ENABLED, m_bEnabled);
        DDX_CBIndex(pDX, IDC_CHOICE, m_nChoice);
        DDX_LBString(pDX, IDC_ITEMS, m_strItem);
        // Names the first button of the group; the member is the index of the checked one, so the
        // third button gives 2.
        DDX_Radio(pDX, IDC_FIRST_MODE, m_nMode);
    }

    BOOL OnInitDialog() override
    {
        // The choices come before the members go into the controls.
        for (const char* choice : {"Red", "Green", "Blue"})
            SendDlgItemMessage(IDC_CHOICE, CB_ADDSTRING, 0, (LPARAM)choice);
        for (const char* item : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(IDC_ITEMS, LB_ADDSTRING, 0, (LPARAM)item);
        // The base class runs the first exchange, which attaches m_choice and m_items. Until then
        // the lists can be reached only by id, and an index such as 2 would find nothing to select
        // in an empty combo box.
        return CDialog::OnInitDialog();
    }

    afx_msg void OnApply()
    {
        m_dwApplyThread = GetCurrentThreadId();
        // The first click only counts, which proves that the dialog goes on after a handled click.
        // With m_nEndWith at 0 no click ends it.
        if (++m_nApplyClicks == 2 && m_nEndWith != 0)
            EndDialog(m_nEndWith);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDataDialog, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &CDataDialog::OnApply)
END_MESSAGE_MAP()

std::string TextOf(HWND hDlg, int nID)
{
    char text[256] = "";
    // Called from the user's thread; the send waits until the dialog's own thread has answered.
    // Text beyond 255 characters is cut off.
    SendMessageA(GetDlgItem(hDlg, nID), WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

void SetText(HWND hDlg, int nID, const char* text)
{
    SendMessageA(GetDlgItem(hDlg, nID), WM_SETTEXT, 0, (LPARAM)text);
}

LRESULT Ask(HWND hDlg, int nID, UINT message, WPARAM wParam = 0)
{
    return SendMessageA(GetDlgItem(hDlg, nID), message, wParam, 0);
}

}  // namespace

TEST(Dialog, ShowsItsTemplateWithTheMembersInTheControls)
{
    CDataDialog dlg;
    dlg.m_strName = "Corvane";
    dlg.m_nNumber = 42;
    dlg.m_bEnabled = 1;
    dlg.m_nChoice = 2;
    dlg.m_strItem = "beta";
    dlg.m_nMode = 1;

    std::string name, number;
    // -1 is not an expected answer, so a callback that never ran cannot pass the checks.
    LRESULT enabled = -1, choice = -1, item = -1, second = -1;
    bool photographed = false;
    INT_PTR result;
    {
        UserThread user("Data exchange", [&](HWND hDlg) {
            photographed = Photograph("mfc-dialog-data", hDlg);
            name = TextOf(hDlg, IDC_NAME);
            number = TextOf(hDlg, IDC_NUMBER);
            enabled = Ask(hDlg, IDC_ENABLED, BM_GETCHECK);
            choice = Ask(hDlg, IDC_CHOICE, CB_GETCURSEL);
            item = Ask(hDlg, IDC_ITEMS, LB_GETCURSEL);
            second = Ask(hDlg, IDC_SECOND_MODE, BM_GETCHECK);
            uitest::ClickButton(hDlg, IDCANCEL);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("Corvane", name);
    EXPECT_EQ("42", number);
    EXPECT_EQ(BST_CHECKED, enabled);
    EXPECT_EQ(2, choice);
    EXPECT_EQ(1, item);
    EXPECT_EQ(BST_CHECKED, second);
    EXPECT_TRUE(photographed);
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

TEST(Dialog, OkTakesTheControlsIntoTheMembers)
{
    CDataDialog dlg;
    INT_PTR result;
    {
        UserThread user("Data exchange", [&](HWND hDlg) {
            SetText(hDlg, IDC_NAME, "Vesta");
            // The blanks around the number are skipped in parsing, so the member becomes 17.
            SetText(hDlg, IDC_NUMBER, " 17 ");
            Ask(hDlg, IDC_ENABLED, BM_SETCHECK, BST_CHECKED);
            Ask(hDlg, IDC_CHOICE, CB_SETCURSEL, 1);
            Ask(hDlg, IDC_ITEMS, LB_SETCURSEL, 2);
            Ask(hDlg, IDC_THIRD_MODE, BM_SETCHECK, BST_CHECKED);
            // OK runs DoDataExchange in the saving direction before the dialog ends; Cancel would
            // leave the members as they were.
            uitest::ClickButton(hDlg, IDOK);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString("Vesta"), dlg.m_strName);
    EXPECT_EQ(17, dlg.m_nNumber);
    EXPECT_EQ(1, dlg.m_bEnabled);
    EXPECT_EQ(1, dlg.m_nChoice);
    EXPECT_EQ(CString("gamma"), dlg.m_strItem);
    EXPECT_EQ(2, dlg.m_nMode);
}

TEST(Dialog, BadEntryIsReportedAndKeepsTheDialogOpen)
{
    struct Row {
        int nID;
        const char* text;
        const char* message;
    };
    // The limits are tried one step outside: 0 and 101 for 1 to 100, and 21 characters for 20.
    // 99999999999 does not fit an int, so it fails as a number before the range is looked at.
    const Row rows[] = {
        {IDC_NUMBER, "abc", "Please enter an integer."},
        {IDC_NUMBER, "12x", "Please enter an integer."},
        {IDC_NUMBER, "", "Please enter an integer."},
        {IDC_NUMBER, "0", "Please enter an integer between 1 and 100."},
        {IDC_NUMBER, "101", "Please enter an integer between 1 and 100."},
        {IDC_NUMBER, "99999999999", "Please enter an integer."},
        {IDC_NAME, "a name of twenty-one!", "Please enter no more than 20 characters."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.nID));
        CDataDialog dlg;
        // A valid number, so in each row the typed text is the only entry that can be refused.
        dlg.m_nNumber = 5;
        HWND box = NULL, focus = NULL, field = NULL;
        std::string message;
        bool stillOpen = false;
        INT_PTR result;
        {
            UserThread user("Data exchange", [&](HWND hDlg) {
                field = GetDlgItem(hDlg, row.nID);
                SetText(hDlg, row.nID, row.text);
                uitest::ClickButton(hDlg, IDOK);
                box = uitest::WaitForOwnWindow(kTestAppName);
                if (box != NULL) {
                    HWND text = FindWindowExA(box, NULL, "Static", NULL);
                    // A message box may hold a static control for its icon, which has no text; the
                    // loop goes on to the one with the message.
                    while (text != NULL && GetWindowTextLengthA(text) == 0)
                        text = FindWindowExA(box, text, "Static", NULL);
                    message = uitest::GetText(text);
                    PostMessageA(box, WM_COMMAND, IDOK, 0);
                    uitest::WaitForWindowGone(box);
                }
                // The focus moves to the refused field only after the message box has closed, so
                // the dialog must settle before it is read.
                uitest::WaitForIdle(hDlg);
                stillOpen = IsWindowVisible(hDlg) != FALSE;
                focus = FocusOf(hDlg);
                // Cancel does not validate, so the bad entry still in the field cannot hold the
                // dialog open.
                uitest::ClickButton(hDlg, IDCANCEL);
            });
            result = dlg.DoModal();
        }
        EXPECT_NE(nullptr, box);
        EXPECT_EQ(row.message, message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(field, focus);
        EXPECT_EQ(IDCANCEL, result);
    }
}

TEST(Dialog, ButtonClickReachesTheMappedHandlerAndEndDialogGivesTheResult)
{
    CDataDialog dlg;
    dlg.m_nEndWith = 42;
    INT_PTR result;
    {
        UserThread user("Data exchange", [&](HWND hDlg) {
            uitest::ClickButton(hDlg, IDC_APPLY);
            uitest::ClickButton(hDlg, IDC_APPLY);
            uitest::WaitForWindowGone(hDlg);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(42, result);
    EXPECT_EQ(2, dlg.m_nApplyClicks);
    // The clicks came from the user's thread, but the handler must run on the thread that called
    // DoModal.
    EXPECT_EQ(GetCurrentThreadId(), dlg.m_dwApplyThread);
}

TEST(Dialog, MissingTemplateAnswersMinusOne)
{
    CDialog dlg(9999);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create(9999));
}

namespace {

// Runs OnStarted once its loop runs, as a handler of a posted message.
class CStartingDialog : public CDialog {
public:
    CStartingDialog() : CDialog(IDD_TEST_KEYS) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Posted, not called, so OnStarted runs from the modal loop and not while the dialog is
        // still being set up.
        PostMessage(WM_APP);
        return TRUE;
    }
    virtual void OnStarted() = 0;
    afx_msg LRESULT OnStart(WPARAM, LPARAM)
    {
        OnStarted();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStartingDialog, CDialog)
    ON_MESSAGE(WM_APP, &CStartingDialog::OnStart)
END_MESSAGE_MAP()

// Posts WM_QUIT, as the main window does when the program closes.
class CQuitDialog : public CStartingDialog {
protected:
    void OnStarted() override { ::PostQuitMessage(7); }
};

class CNestingDialog : public CStartingDialog {
public:
    INT_PTR m_nInnerResult = 0;

protected:
    void OnStarted() override
    {
        CQuitDialog inner;
        // The outer dialog is still inside its OnStart handler here, so the inner loop runs nested
        // on the same thread.
        m_nInnerResult = inner.DoModal();
    }
};

}  // namespace

TEST(Dialog, QuitMessageEndsEveryNestedLoopAndStaysForTheNext)
{
    CNestingDialog outer;
    // The inner loop meets WM_QUIT first and ends with -1, then the outer one does the same. That
    // works only if the message is put back each time with its code 7.
    EXPECT_EQ(-1, outer.DoModal());
    EXPECT_EQ(-1, outer.m_nInnerResult);
    MSG msg;
    // Taking the message out also keeps it from ending the loop of a later dialog on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}
