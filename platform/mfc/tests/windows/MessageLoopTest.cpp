// The class library's message loops: messages posted from other threads
// reach mapped handlers on the window's thread, timers keep firing while a
// nested modal box runs, PreTranslateMessage sees keys on the way from the
// control up through its parents, and idle rounds follow input, not ticks.
#include <afxpriv.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "MessageSequence.h"
#include "WinTestIds.h"
#include "WinTestSupport.h"

namespace {

const UINT UM_WORKER_DONE = WM_APP + 1;

class CWorkerDialog : public CDialog {
public:
    CWorkerDialog() : CDialog(IDD_TEST_KEYS) {}
    DWORD m_dwHandlerThread = 0;
    DWORD m_dwWorkerThread = 0;
    LPARAM m_lWorkerParam = 0;

protected:
    static UINT AFX_CDECL Work(LPVOID pParam)
    {
        HWND hWnd = (HWND)pParam;
        ::PostMessageA(hWnd, UM_WORKER_DONE, GetCurrentThreadId(), 1234);
        return 0;
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        AfxBeginThread(Work, m_hWnd);
        return TRUE;
    }

    afx_msg LRESULT OnWorkerDone(WPARAM wParam, LPARAM lParam)
    {
        m_dwHandlerThread = GetCurrentThreadId();
        m_dwWorkerThread = (DWORD)wParam;
        m_lWorkerParam = lParam;
        EndDialog(IDOK);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWorkerDialog, CDialog)
    ON_MESSAGE(UM_WORKER_DONE, &CWorkerDialog::OnWorkerDone)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageLoop, MessagePostedByAWorkerThreadReachesTheHandlerOnTheWindowsThread)
{
    CWorkerDialog dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(GetCurrentThreadId(), dlg.m_dwHandlerThread);
    EXPECT_NE(0u, dlg.m_dwWorkerThread);
    EXPECT_NE(GetCurrentThreadId(), dlg.m_dwWorkerThread);
    EXPECT_EQ(1234, dlg.m_lWorkerParam);
}

namespace {

// Runs a timer, opens a nested modal box at its first tick, and counts the
// ticks that arrive while the box is up; the fifth of those closes it.
class CTimerDialog : public CDialog {
public:
    enum Box { nestedDialog, messageBox };
    explicit CTimerDialog(Box box) : CDialog(IDD_TEST_KEYS), m_box(box) {}

    int m_nTicksWhileNested = 0;
    INT_PTR m_nNestedResult = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 30, NULL);
        return TRUE;
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != 1)
            return;
        if (m_bNested) {
            if (++m_nTicksWhileNested == 5)
                CloseNestedBox();
            return;
        }
        if (m_nNestedResult != 0)
            return;
        m_bNested = TRUE;
        if (m_box == nestedDialog) {
            CDialog nested(IDD_TEST_DATA);
            m_pNested = &nested;
            m_nNestedResult = nested.DoModal();
            m_pNested = NULL;
        } else {
            m_nNestedResult = AfxMessageBox("Nested box", MB_OKCANCEL);
        }
        m_bNested = FALSE;
        KillTimer(1);
        EndDialog(IDOK);
    }

    void CloseNestedBox()
    {
        if (m_pNested != NULL) {
            m_pNested->EndDialog(IDRETRY);
            return;
        }
        HWND hBox = uitest::WaitForOwnWindow(kTestAppName, NULL, NULL, 0);
        if (hBox != NULL)
            ::PostMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
    }

    Box m_box;
    BOOL m_bNested = FALSE;
    CDialog* m_pNested = NULL;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(MessageLoop, TimerKeepsFiringWhileANestedModalBoxRuns)
{
    struct Row {
        CTimerDialog::Box box;
        INT_PTR nestedResult;
    };
    const Row rows[] = {{CTimerDialog::nestedDialog, IDRETRY}, {CTimerDialog::messageBox, IDCANCEL}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box == CTimerDialog::nestedDialog ? "nested dialog" : "message box");
        CTimerDialog dlg(row.box);
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(5, dlg.m_nTicksWhileNested);
        EXPECT_EQ(row.nestedResult, dlg.m_nNestedResult);
    }
}

namespace {

struct KeySeen {
    const char* who;
    HWND hWnd;
    UINT message;
    WPARAM wParam;
};

// The edit records what it filters first; the dialog records next and
// swallows F5, so the edit's window procedure never gets that key.
class CKeyEdit : public CEdit {
public:
    std::vector<KeySeen>* m_pSeen = nullptr;
    int m_nF5Reached = 0;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR)
            m_pSeen->push_back({"edit", pMsg->hwnd, pMsg->message, pMsg->wParam});
        return CEdit::PreTranslateMessage(pMsg);
    }

    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar == VK_F5)
            m_nF5Reached++;
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CKeysDialog : public CDialog {
public:
    CKeysDialog() : CDialog(IDD_TEST_KEYS) { m_edit.m_pSeen = &m_seen; }
    std::vector<KeySeen> m_seen;
    CKeyEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TYPED, m_edit); }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
            m_seen.push_back({"dialog", pMsg->hwnd, pMsg->message, pMsg->wParam});
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5)
                return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }
};

}  // namespace

TEST(MessageLoop, ParentsPreTranslateMessageSeesTheChildsKeyAfterTheChild)
{
    CKeysDialog dlg;
    HWND hEdit = NULL;
    std::string typed, reached;
    INT_PTR result;
    {
        UserThread user("Keys", [&](HWND hDlg) {
            hEdit = GetDlgItem(hDlg, IDC_TYPED);
            uitest::MessageSequence seen({WM_KEYDOWN, WM_CHAR});
            seen.Watch(hEdit);
            PostMessageA(hEdit, WM_KEYDOWN, VK_F5, 0x003F0001);
            PostMessageA(hEdit, WM_CHAR, 'x', 0x002D0001);
            seen.WaitFor(WM_CHAR);
            // The key the dialog kept never reached the edit's window.
            static const uitest::ExpectedMessage kTyped[] = {{WM_CHAR, uitest::kWParam, 'x', 0}};
            reached = seen.Compare(kTyped);
            typed = uitest::GetText(hEdit);
            uitest::ClickButton(hDlg, IDCANCEL);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDCANCEL, result);
    ASSERT_EQ(4u, dlg.m_seen.size());
    const KeySeen expected[] = {{"edit", hEdit, WM_KEYDOWN, VK_F5},
                                {"dialog", hEdit, WM_KEYDOWN, VK_F5},
                                {"edit", hEdit, WM_CHAR, 'x'},
                                {"dialog", hEdit, WM_CHAR, 'x'}};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(expected[i].who, dlg.m_seen[i].who);
        EXPECT_EQ(expected[i].hWnd, dlg.m_seen[i].hWnd);
        EXPECT_EQ(expected[i].message, dlg.m_seen[i].message);
        EXPECT_EQ(expected[i].wParam, dlg.m_seen[i].wParam);
    }
    EXPECT_EQ(0, dlg.m_edit.m_nF5Reached);
    EXPECT_EQ("", reached);
    EXPECT_EQ("x", typed);
}

namespace {

class CModelessDialog : public CDialog {
public:
    int m_nOk = 0;
    BOOL m_bPostNcDestroy = FALSE;

protected:
    void OnOK() override
    {
        m_nOk++;
        DestroyWindow();
    }
    void PostNcDestroy() override { m_bPostNcDestroy = TRUE; }
};

}  // namespace

TEST(MessageLoop, ModelessDialogLivesInTheCallersLoopUntilItDestroysItself)
{
    CModelessDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_KEYS));
    HWND hDlg = dlg.m_hWnd;
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(hDlg));
    dlg.ShowWindow(SW_SHOW);

    std::thread user([hDlg] { uitest::ClickButton(hDlg, IDOK); });
    DWORD start = GetTickCount();
    MSG msg;
    while (::IsWindow(hDlg) && GetTickCount() - start < 5000) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
    }
    user.join();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(1, dlg.m_nOk);
    EXPECT_TRUE(dlg.m_bPostNcDestroy);
    EXPECT_EQ(NULL, dlg.m_hWnd);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hDlg));
}

namespace {

// Ticks every 20 ms and counts the WM_KICKIDLE rounds it is given, taken
// by its map or not; after the tenth tick the user types into the edit.
class CIdleCountDialog : public CDialog {
public:
    CIdleCountDialog() : CDialog(IDD_TEST_KEYS) {}
    std::atomic<int> m_nTicks{0};
    int m_nKicks = 0;
    int m_nKicksAtTick5 = -1;
    int m_nKicksAtTick10 = -1;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 20, NULL);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE)
            m_nKicks++;
        return CDialog::WindowProc(message, wParam, lParam);
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != 1)
            return;
        int nTicks = ++m_nTicks;
        if (nTicks == 5)
            m_nKicksAtTick5 = m_nKicks;
        if (nTicks == 10) {
            m_nKicksAtTick10 = m_nKicks;
            KillTimer(1);
        }
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleCountDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Updates its command state at idle time, as a dialog with a tool bar does:
// OK is enabled once the edit holds text.
class CCommandStateDialog : public CIdleCountDialog {
public:
    BOOL m_bOkEnabledByIdle = FALSE;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        CString text;
        GetDlgItemText(IDC_TYPED, text);
        BOOL bEnable = !text.IsEmpty();
        GetDlgItem(IDOK)->EnableWindow(bEnable);
        if (bEnable)
            m_bOkEnabledByIdle = TRUE;
        return FALSE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandStateDialog, CIdleCountDialog)
    ON_MESSAGE(WM_KICKIDLE, &CCommandStateDialog::OnKickIdle)
END_MESSAGE_MAP()

// The user waits for ten ticks, types a letter and closes the dialog once
// its OK button is enabled, or after a while when nothing enables it.
void TypeAfterTicks(HWND hDlg, CIdleCountDialog& dlg, bool* pOkEnabled)
{
    uitest::WaitUntil([&] { return dlg.m_nTicks.load() >= 10; });
    HWND hEdit = GetDlgItem(hDlg, IDC_TYPED);
    PostMessageA(hEdit, WM_CHAR, 'x', 0x002D0001);
    *pOkEnabled = uitest::WaitUntil([&] { return IsWindowEnabled(GetDlgItem(hDlg, IDOK)) != FALSE; }, 2000);
    uitest::ClickButton(hDlg, IDCANCEL);
}

}  // namespace

// Timer ticks bring no idle round: a dialog that takes WM_KICKIDLE gets
// none while only its timer runs, and still updates its command state
// right after the user types; one that does not take it never gets one.
TEST(MessageLoop, IdleRoundsFollowInputNotTicksAndKickOnlyWindowsThatTakeIt)
{
    {
        CCommandStateDialog dlg;
        bool bOkEnabled = false;
        INT_PTR result;
        {
            UserThread user("Keys", [&](HWND hDlg) {
                // Disabled by the first idle round, the edit being empty.
                uitest::WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(hDlg, IDOK)); });
                TypeAfterTicks(hDlg, dlg, &bOkEnabled);
            });
            result = dlg.DoModal();
        }
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_LT(0, dlg.m_nKicksAtTick5);
        EXPECT_EQ(dlg.m_nKicksAtTick5, dlg.m_nKicksAtTick10);
        EXPECT_TRUE(bOkEnabled);
        EXPECT_TRUE(dlg.m_bOkEnabledByIdle);
    }
    {
        CIdleCountDialog dlg;
        bool bOkEnabled = false;
        INT_PTR result;
        {
            UserThread user("Keys", [&](HWND hDlg) { TypeAfterTicks(hDlg, dlg, &bOkEnabled); });
            result = dlg.DoModal();
        }
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(10, dlg.m_nTicks.load());
        EXPECT_EQ(0, dlg.m_nKicks);
    }
}
