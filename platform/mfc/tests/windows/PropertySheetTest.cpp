// Property sheets: a sheet made as a child of an ordinary dialog switches
// pages on a click of its tabs, keeps a page whose OnKillActive fails, and
// leaves Enter to the dialog's OK; a modal sheet ends with OK or Cancel.
#include <gtest/gtest.h>

#include <afxdlgs.h>

#include "WinTestIds.h"
#include "WinTestSupport.h"

namespace {

class CNamePage : public CPropertyPage {
public:
    CNamePage() : CPropertyPage(IDD_TEST_PAGE_NAME) {}
    CString m_strName = "first";
    int m_nSetActive = 0;
    int m_nApply = 0;

protected:
    afx_msg void OnNameChange() { SetModified(TRUE); }
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NAME, m_strName); }
    BOOL OnSetActive() override
    {
        m_nSetActive++;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        m_nApply++;
        return CPropertyPage::OnApply();
    }
};

BEGIN_MESSAGE_MAP(CNamePage, CPropertyPage)
    ON_EN_CHANGE(IDC_PAGE_NAME, &CNamePage::OnNameChange)
END_MESSAGE_MAP()

class CNumberPage : public CPropertyPage {
public:
    CNumberPage() : CPropertyPage(IDD_TEST_PAGE_NUMBER) {}
    int m_nNumber = 5;
    int m_nSetActive = 0;
    int m_nKillActive = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber);
        // Must follow the DDX_Text for the same control, as it checks the value just read. On 12
        // the member is already overwritten when the check shows its box and makes the exchange
        // fail, so after a refusal m_nNumber holds the bad value.
        DDV_MinMaxInt(pDX, m_nNumber, 1, 9);
    }
    BOOL OnSetActive() override
    {
        m_nSetActive++;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // Counted before the base class runs the exchange, so refused attempts are counted along
        // with the one that succeeds.
        m_nKillActive++;
        return CPropertyPage::OnKillActive();
    }
};

// Posted to the host, never sent: a refused move opens a message box inside the handler, and a
// sender would stay blocked while the box waits for that same thread to answer it.
const UINT UM_GO_TO_FIRST = WM_APP + 2;

// Holds the sheet over a hidden placeholder, as the configuration, options
// and about dialogs of the program do.
class CHostDialog : public CDialog {
public:
    explicit CHostDialog(BOOL bPremature = FALSE) : CDialog(IDD_TEST_HOST), m_bPremature(bPremature) {}

    CPropertySheet m_sheet;
    CNamePage m_name;
    CNumberPage m_number;
    BOOL m_bPremature;
    // Taken at the end of OnInitDialog, before a tab can be clicked; it stays NULL if the second
    // page has no window by then.
    HWND m_hNumberPageAtInit = NULL;
    int m_nOk = 0;
    BOOL m_bGoResult = -1;
    int m_nIndexAfterGo = -1;
    CPropertyPage* m_pActiveBeforeGo = NULL;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_bPremature) {
            // The flags have to be set before the sheet is created, since they decide whether a
            // page is made then or when it is first shown.
            m_name.m_psp.dwFlags |= PSP_PREMATURE;
            m_number.m_psp.dwFlags |= PSP_PREMATURE;
        }
        m_sheet.AddPage(&m_name);
        m_sheet.AddPage(&m_number);
        // WS_EX_CONTROLPARENT lets the host's dialog handling reach into the sheet, so Tab can
        // move to the controls on its pages.
        m_sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT);
        CRect rect;
        GetDlgItem(IDC_SHEET_PLACE)->GetWindowRect(&rect);
        // A child's position counts from its parent's client area, while GetWindowRect gives
        // screen coordinates. Only the placeholder's corner is used; SWP_NOSIZE below keeps the
        // size the sheet already has.
        ScreenToClient(&rect);
        m_sheet.SetWindowPos(NULL, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_hNumberPageAtInit = m_number.GetSafeHwnd();
        return TRUE;
    }

    void OnOK() override
    {
        m_nOk++;
        CDialog::OnOK();
    }

    afx_msg LRESULT OnGoToFirst(WPARAM, LPARAM)
    {
        // Has to be read before SetActivePage, which can change the answer. A second run
        // overwrites all three results, so the test sees those of the last one.
        m_pActiveBeforeGo = m_sheet.GetActivePage();
        m_bGoResult = m_sheet.SetActivePage(0);
        m_nIndexAfterGo = m_sheet.GetActiveIndex();
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostDialog, CDialog)
    ON_MESSAGE(UM_GO_TO_FIRST, &CHostDialog::OnGoToFirst)
END_MESSAGE_MAP()

HWND TabsOf(HWND hSheet)
{
    return (HWND)SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0);
}

void ClickTab(HWND hSheet, int nTab)
{
    HWND hTab = TabsOf(hSheet);
    RECT rect;
    // The rectangle is written through a pointer into the caller's stack, which works between
    // threads of one process. It is in the tab control's client coordinates: a tab from 2 to 62 is
    // clicked at 32.
    SendMessageA(hTab, TCM_GETITEMRECT, nTab, (LPARAM)&rect);
    ClickAt(hTab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

int CurrentTab(HWND hSheet)
{
    return (int)SendMessageA(TabsOf(hSheet), TCM_GETCURSEL, 0, 0);
}

HWND CurrentPage(HWND hSheet)
{
    return (HWND)SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// Waits for the application's message box, answers it, and tells its text.
std::string DismissBox()
{
    HWND hBox = uitest::WaitForOwnWindow(kTestAppName);
    if (hBox == NULL)
        return "";
    HWND hText = FindWindowExA(hBox, NULL, "Static", NULL);
    // A message box can hold a static for its icon, which has no text; the search goes on after
    // the last one found until a static with text turns up.
    while (hText != NULL && GetWindowTextLengthA(hText) == 0)
        hText = FindWindowExA(hBox, hText, "Static", NULL);
    std::string text = uitest::GetText(hText);
    PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    // Without this wait the next call could find the same box again while it is still closing.
    uitest::WaitForWindowGone(hBox);
    return text;
}

}  // namespace

TEST(Sheet, SheetInsideADialogSwitchesPagesAndAFailingPageStays)
{
    CHostDialog dlg;
    int tabAfterClick = -1, tabAfterRefusal = -1;
    HWND pageAfterClick = NULL, pageAfterRefusal = NULL;
    std::string refusal, refusalByCode;
    bool photographed = false;
    HWND hSheetParent = NULL, hHost = NULL;
    INT_PTR result;
    {
        UserThread user("Sheet host", [&](HWND hDlg) {
            HWND hSheet = dlg.m_sheet.GetSafeHwnd();
            hHost = hDlg;
            hSheetParent = GetParent(hSheet);
            ClickTab(hSheet, 1);
            tabAfterClick = CurrentTab(hSheet);
            pageAfterClick = CurrentPage(hSheet);
            photographed = Photograph("mfc-sheet-in-dialog", hDlg);

            // A number out of range: leaving the page is refused.
            SendMessageA(GetDlgItem(pageAfterClick, IDC_PAGE_NUMBER), WM_SETTEXT, 0, (LPARAM)"12");
            ClickTab(hSheet, 0);
            refusal = DismissBox();
            // The box closes before OnKillActive has returned its refusal, so the dialog's thread
            // needs time to finish before the tab is read.
            uitest::WaitForIdle(hDlg);
            tabAfterRefusal = CurrentTab(hSheet);
            pageAfterRefusal = CurrentPage(hSheet);

            // The same from the program's side.
            PostMessageA(hDlg, UM_GO_TO_FIRST, 0, 0);
            refusalByCode = DismissBox();
            SendMessageA(GetDlgItem(pageAfterClick, IDC_PAGE_NUMBER), WM_SETTEXT, 0, (LPARAM)"7");
            // Posted to the same thread, the click comes after the move.
            PostMessageA(hDlg, UM_GO_TO_FIRST, 0, 0);
            uitest::ClickButton(hDlg, IDOK);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(hHost, hSheetParent);
    EXPECT_EQ(1, tabAfterClick);
    EXPECT_NE(nullptr, pageAfterClick);
    EXPECT_TRUE(photographed);
    EXPECT_EQ("Please enter an integer between 1 and 9.", refusal);
    EXPECT_EQ(1, tabAfterRefusal);
    EXPECT_EQ(pageAfterClick, pageAfterRefusal);
    EXPECT_EQ("Please enter an integer between 1 and 9.", refusalByCode);
    // The second try, with a good number, went to the first page.
    EXPECT_TRUE(dlg.m_bGoResult);
    EXPECT_EQ(0, dlg.m_nIndexAfterGo);
    EXPECT_EQ(&dlg.m_number, dlg.m_pActiveBeforeGo);
    EXPECT_EQ(&dlg.m_name, dlg.m_sheet.GetActivePage());
    EXPECT_EQ(7, dlg.m_number.m_nNumber);
    // Two refused attempts with 12, by click and by code, and the move that succeeded with 7.
    EXPECT_EQ(3, dlg.m_number.m_nKillActive);
    EXPECT_EQ(1, dlg.m_number.m_nSetActive);
    // Once when the sheet appeared and once on the return from the number page; refused moves add
    // nothing.
    EXPECT_EQ(2, dlg.m_name.m_nSetActive);
    EXPECT_EQ(1, dlg.m_nOk);
}

TEST(Sheet, EnterInAPageIsTheHostDialogsOk)
{
    CHostDialog dlg;
    INT_PTR result;
    {
        UserThread user("Sheet host", [&](HWND hDlg) {
            HWND hPage = CurrentPage(dlg.m_sheet.GetSafeHwnd());
            HWND hEdit = GetDlgItem(hPage, IDC_PAGE_NAME);
            SendMessageA(hEdit, WM_SETTEXT, 0, (LPARAM)"entered");
            // Posted so that the key passes through the dialog's message loop, where Enter becomes
            // OK; sent, it would go straight to the edit's procedure. No button is clicked, so it
            // is this key that has to end the dialog.
            PostMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            uitest::WaitForWindowGone(hDlg);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, dlg.m_nOk);
}

TEST(Sheet, PrematurePagesAreMadeWithTheSheet)
{
    CHostDialog dlg(TRUE);
    {
        UserThread user("Sheet host", [&](HWND hDlg) { uitest::ClickButton(hDlg, IDCANCEL); });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    EXPECT_NE(nullptr, dlg.m_hNumberPageAtInit);
    EXPECT_EQ(0, dlg.m_number.m_nSetActive);
}

TEST(Sheet, ModalSheetEndsWithItsButton)
{
    struct Row {
        int nButton;
        INT_PTR result;
        int nApply;
    };
    const Row rows[] = {{IDOK, IDOK, 1}, {IDCANCEL, IDCANCEL, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nButton);
        CPropertySheet sheet("Modal sheet");
        CNamePage name;
        CNumberPage number;
        sheet.AddPage(&name);
        sheet.AddPage(&number);
        EXPECT_EQ(2, sheet.GetPageCount());
        EXPECT_EQ(&number, sheet.GetPage(1));
        bool photographed = false;
        // Both start at the opposite of what is expected, so the checks fail if the user's part
        // never ran.
        BOOL applyBefore = TRUE, applyAfter = FALSE;
        INT_PTR result;
        {
            UserThread user("Modal sheet", [&](HWND hSheet) {
                if (row.nButton == IDOK)
                    photographed = Photograph("mfc-sheet-modal", hSheet);
                applyBefore = IsWindowEnabled(GetDlgItem(hSheet, ID_APPLY_NOW));
                // Setting the text raises EN_CHANGE just as typing does, so OnNameChange has
                // already run when the call returns.
                SendMessageA(GetDlgItem(CurrentPage(hSheet), IDC_PAGE_NAME), WM_SETTEXT, 0, (LPARAM)"typed");
                applyAfter = IsWindowEnabled(GetDlgItem(hSheet, ID_APPLY_NOW));
                uitest::ClickButton(hSheet, row.nButton);
                uitest::WaitForWindowGone(hSheet);
            });
            result = sheet.DoModal();
        }
        EXPECT_EQ(row.result, result);
        // The page's SetModified brought the Apply button on.
        EXPECT_FALSE(applyBefore);
        EXPECT_TRUE(applyAfter);
        EXPECT_EQ(row.nApply, name.m_nApply);
        // OK applies the page, which carries the edit's text into the member; Cancel skips that,
        // so the name stays at "first".
        EXPECT_EQ(row.nButton == IDOK ? CString("typed") : CString("first"), name.m_strName);
        EXPECT_EQ(NULL, sheet.m_hWnd);
        if (row.nButton == IDOK) {
            EXPECT_TRUE(photographed);
        }
    }
}
