// Whether the program may end: each window at work that stands in the way
// (an SMS compose window, a phone-book contact dialog, the Call Log's Add
// Phone Number) says so in a box and comes forward, as the user meets it
// when exiting from the tray while that window is up; a data call up keeps
// nothing back.
#include <gtest/gtest.h>

#include <functional>

#include "CommandsTestEnv.h"
#include "MainWndTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "mainwnd/DlgKetrel.h"
#include "messaging/CallLogRecord.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "messaging/DlgSMSOut.h"
#include "messaging/LogList.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace commandstest {
namespace {

class ExitCheck : public MainWindowTest {
protected:
    // The check as the exit makes it, from inside the loop of the modal
    // dialog the row opens (a thread timer fires in any loop of this
    // thread), or at once when the row opens none.
    BOOL CheckDuring(const std::function<void()>& modal, const char* modalCaption)
    {
        s_checked = false;
        if (!modal)
            return s_dlg->IsSafeToExit();
        s_modalCaption = modalCaption;
        SetTimer(NULL, 0, 50, &ExitCheck::CheckFromLoop);
        modal();
        EXPECT_TRUE(s_checked);
        return s_result;
    }

    // Once the dialog is up: the command may ask other questions first.
    static void CALLBACK CheckFromLoop(HWND, UINT, UINT_PTR id, DWORD)
    {
        if (s_checked || !FindWindowA("#32770", s_modalCaption))
            return;
        KillTimer(NULL, id);
        s_result = s_dlg->IsSafeToExit();
        s_checked = true;
    }

    static BOOL s_result;
    static bool s_checked;
    static const char* s_modalCaption;
};

// A box is photographed once it and its controls have painted.
void WaitPainted(HWND window)
{
    uitest::WaitUntil([window] {
        if (GetUpdateRect(window, NULL, FALSE))
            return false;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetUpdateRect(child, NULL, FALSE))
                return false;
        }
        return true;
    });
}

BOOL ExitCheck::s_result = TRUE;
bool ExitCheck::s_checked = false;
const char* ExitCheck::s_modalCaption = nullptr;

TEST_F(ExitCheck, AWindowAtWorkKeepsTheProgramAndComesForward)
{
    CPreferences& prefs = g_pAppData->m_prefs;
    const PriValues savedPri = prefs.m_pri;
    const UserPrefs savedUser = prefs.m_user;
    const GlobalPrefs savedGlobal = prefs.m_global;
    PriValues& pri = prefs.m_pri;
    pri.m_bPhoneBook = 1;
    pri.m_bCallLog = 1;
    g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 0;
    // The windows' commands follow the menu, which the session's first
    // state read may have left greyed.
    FreshMenu();
    std::string title = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
    CString smsText;
    smsText.Format(CDlgKetrel::LoadText(IDS_CLOSE_SMS_FIRST_FMT), (LPCSTR)CDlgSMSManager::GetServiceName());
    struct Row {
        const char* name;
        std::function<void()> open;
        // Opens the modal dialog during which the check runs; none: the
        // check runs at once.
        std::function<void()> modal;
        const char* modalCaption;
        std::string said;  // empty when nothing stands in the way
        const char* photo;
        std::function<CWnd*()> raised;
        std::function<void()> close;
    } rows[] = {
        {"nothing at work", [] {}, nullptr, nullptr, "", nullptr, [] { return (CWnd*)nullptr; }, [] {}},
        {"a dial-up call up",
         [] { s_dlg->m_pConnMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, NULL); },
         nullptr, nullptr, "", nullptr, [] { return (CWnd*)nullptr; },
         [] { s_dlg->m_pConnMgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL); }},
        {"an SMS compose window",
         [] {
             s_dlg->OnSMSLaunch();
             ASSERT_NE(nullptr, s_dlg->m_pSmsManagerDlg);
             s_dlg->m_pSmsManagerDlg->OnComposeNewmessage();
             // The user turned to other things since.
             ASSERT_TRUE(mainwndtest::PumpUntil([] {
                 CDlgSMSOut* pCompose = s_dlg->m_pSmsManagerDlg->GetComposeAt(0);
                 return pCompose && pCompose->IsWindowVisible();
             }));
             mainwndtest::Pump();
             s_dlg->m_pSmsManagerDlg->GetComposeAt(0)->ShowWindow(SW_MINIMIZE);
             s_dlg->m_pSmsManagerDlg->ShowWindow(SW_MINIMIZE);
         },
         nullptr, nullptr, (LPCSTR)smsText, "exit-refused-sms-compose",
         [] { return (CWnd*)s_dlg->m_pSmsManagerDlg; }, [] { s_dlg->CloseSmsManagerDlg(); }},
        {"a phone-book contact dialog",
         [] {
             s_dlg->OnPhoneBook();
             ASSERT_NE(nullptr, s_dlg->m_pPhoneBookDlg);
             ASSERT_TRUE(mainwndtest::PumpUntil([] { return !s_dlg->m_pPhoneBookDlg->IsBusy(); }, 10000));
         },
         [] { s_dlg->m_pPhoneBookDlg->SendMessage(WM_COMMAND, ID_PB_ADD_CONTACT); }, "Contact Properties",
         (LPCSTR)CDlgKetrel::LoadText(IDS_CLOSE_CONTACTS_FIRST), "exit-refused-contact-open",
         [] { return (CWnd*)s_dlg->m_pPhoneBookDlg; }, [] { s_dlg->ClosePhoneBookDlg(); }},
        {"the phone book made hidden for lookups",
         [] {
             ASSERT_EQ(nullptr, s_dlg->m_pPhoneBookDlg);
             CDlgPhonebook* pBook = CDlgPhonebook::GetOrCreate();
             ASSERT_NE(nullptr, pBook);
             ASSERT_FALSE(pBook->IsWindowVisible());
             ASSERT_TRUE(mainwndtest::PumpUntil([=] { return !pBook->IsBusy(); }, 10000));
         },
         [] { CDlgPhonebook::GetInstance()->SendMessage(WM_COMMAND, ID_PB_ADD_CONTACT); }, "Contact Properties",
         (LPCSTR)CDlgKetrel::LoadText(IDS_CLOSE_CONTACTS_FIRST), "exit-refused-lookup-phone-book",
         [] { return (CWnd*)CDlgPhonebook::GetInstance(); }, [] { s_dlg->ClosePhoneBookDlg(); }},
        {"the Call Log's Add Phone Number",
         [] {
             g_pAppData->m_prefs.m_user.m_nCallLog = 1;
             g_pAppData->m_prefs.m_global.m_nCallLogFilter = 0xFF;
             g_pAppData->m_prefs.m_global.m_nCallLogTypeFilter = 0xFF;
             CallLogRecord call;
             call.dwCallType = 2;
             call.bCompleted = 1;
             call.timeStart = call.timeEnd = CTime::GetCurrentTime();
             call.strIncomingNumber = "4165550123";
             g_pAppData->m_callLog->AddCallLogEntry(call);
             s_dlg->SendMessage(WM_COMMAND, ID_TOOLS_CALL_LOG);
             ASSERT_NE(nullptr, s_dlg->m_pCallLogDlg);
             CDlgCallLog& log = *s_dlg->m_pCallLogDlg;
             ASSERT_TRUE(mainwndtest::PumpUntil([&] { return log.m_list.GetItemCount() > 0; }));
             log.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
             log.m_list.SetSelectionMark(0);
             // The caller's name was looked up in a phone book made for it,
             // which reads its file first.
             ASSERT_TRUE(mainwndtest::PumpUntil(
                 [] {
                     CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
                     return !pBook || !pBook->IsBusy();
                 },
                 10000));
         },
         [] { s_dlg->m_pCallLogDlg->SendMessage(WM_COMMAND, ID_CALLLOG_ADD_NUMBER); }, "Add to Contacts",
         (LPCSTR)CDlgKetrel::LoadText(IDS_CLOSE_CONTACTS_FIRST), "exit-refused-add-phone-number",
         [] { return (CWnd*)s_dlg->m_pCallLogDlg; },
         [] {
             g_pAppData->m_callLog->RemoveAll();
             g_pAppData->m_callLog->m_bModified = FALSE;
             s_dlg->CloseCallLogDlg();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        std::vector<Answer> answers;
        if (!row.said.empty()) {
            Answer box;
            box.caption = title;
            box.photo = row.photo;
            box.look = WaitPainted;
            answers.push_back(box);
        }
        if (row.modalCaption) {
            Answer dialog;
            dialog.caption = row.modalCaption;
            dialog.button = IDCANCEL;
            answers.push_back(dialog);
        }
        User user(answers);
        BOOL bSafe = CheckDuring(row.modal, row.modalCaption);
        std::vector<std::string> seen = user.Finish();
        ASSERT_EQ(answers.size(), seen.size()) << (seen.empty() ? std::string() : seen.front());
        EXPECT_EQ(row.said.empty(), bSafe != FALSE);
        if (!row.said.empty()) {
            EXPECT_NE(std::string::npos, seen.front().find(row.said));
            CWnd* pRaised = row.raised();
            ASSERT_NE(nullptr, pRaised);
            EXPECT_TRUE(mainwndtest::PumpUntil([&] { return pRaised->IsWindowVisible() && !pRaised->IsIconic(); }));
        }
        row.close();
    }
    EXPECT_NE(std::string::npos, Log().find("NIC thus don't terminate data calls"));
    prefs.m_pri = savedPri;
    prefs.m_user = savedUser;
    prefs.m_global = savedGlobal;
}

// The Add Phone Number dialog belongs to the main window, so the Call Log
// it came from can still be closed while it runs: the Call Log stays until
// the dialog is done, and goes as usual afterwards.
class CallLogUnderItsDialog : public MainWindowTest {
protected:
    static void CALLBACK CloseFromLoop(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND add = FindWindowA("#32770", "Add to Contacts");
        if (!add)
            return;
        if (!s_bClosePosted) {
            ::PostMessageA(s_hCallLog, WM_CLOSE, 0, 0);
            s_bClosePosted = true;
            return;
        }
        // The close has been handled by now: posted before this tick.
        KillTimer(NULL, id);
        s_bStayed = IsWindow(s_hCallLog) != FALSE;
        ::PostMessageA(add, WM_COMMAND, IDCANCEL, 0);
    }

    static HWND s_hCallLog;
    static bool s_bClosePosted;
    static bool s_bStayed;
};

HWND CallLogUnderItsDialog::s_hCallLog = NULL;
bool CallLogUnderItsDialog::s_bClosePosted = false;
bool CallLogUnderItsDialog::s_bStayed = false;

TEST_F(CallLogUnderItsDialog, StaysWhileItsAddPhoneNumberRuns)
{
    CPreferences& prefs = g_pAppData->m_prefs;
    const PriValues savedPri = prefs.m_pri;
    const UserPrefs savedUser = prefs.m_user;
    const GlobalPrefs savedGlobal = prefs.m_global;
    prefs.m_pri.m_bPhoneBook = 1;
    prefs.m_pri.m_bCallLog = 1;
    prefs.m_user.m_nAutoSyncOutlook = 0;
    prefs.m_user.m_nCallLog = 1;
    prefs.m_global.m_nCallLogFilter = 0xFF;
    prefs.m_global.m_nCallLogTypeFilter = 0xFF;
    FreshMenu();
    CallLogRecord call;
    call.dwCallType = 2;
    call.bCompleted = 1;
    call.timeStart = call.timeEnd = CTime::GetCurrentTime();
    call.strIncomingNumber = "4165550123";
    g_pAppData->m_callLog->AddCallLogEntry(call);
    s_dlg->SendMessage(WM_COMMAND, ID_TOOLS_CALL_LOG);
    ASSERT_NE(nullptr, s_dlg->m_pCallLogDlg);
    CDlgCallLog* pLog = s_dlg->m_pCallLogDlg;
    ASSERT_TRUE(mainwndtest::PumpUntil([&] { return pLog->m_list.GetItemCount() > 0; }));
    pLog->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pLog->m_list.SetSelectionMark(0);
    ASSERT_TRUE(mainwndtest::PumpUntil(
        [] {
            CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
            return !pBook || !pBook->IsBusy();
        },
        10000));
    s_hCallLog = pLog->GetSafeHwnd();
    s_bClosePosted = s_bStayed = false;
    SetTimer(NULL, 0, 50, &CallLogUnderItsDialog::CloseFromLoop);
    pLog->SendMessage(WM_COMMAND, ID_CALLLOG_ADD_NUMBER);
    EXPECT_TRUE(s_bClosePosted);
    EXPECT_TRUE(s_bStayed);
    EXPECT_EQ(pLog, s_dlg->m_pCallLogDlg);
    EXPECT_FALSE(pLog->IsBusy());
    // Once the dialog is done, the Call Log closes as usual.
    pLog->SendMessage(WM_CLOSE);
    EXPECT_TRUE(mainwndtest::PumpUntil([] { return s_dlg->m_pCallLogDlg == nullptr; }));
    g_pAppData->m_callLog->RemoveAll();
    g_pAppData->m_callLog->m_bModified = FALSE;
    prefs.m_pri = savedPri;
    prefs.m_user = savedUser;
    prefs.m_global = savedGlobal;
}

// A voice call up: the exit, once confirmed where the warning is on, ends
// the call and leaves the rest to the connection manager; the program does
// not end at once either way.
TEST_F(ExitCheck, AVoiceCallIsEndedFirstAndTheExitWaitsForIt)
{
    CPreferences& prefs = g_pAppData->m_prefs;
    const UserPrefs savedUser = prefs.m_user;
    const BYTE savedVoice = prefs.m_pri.m_bVoice;
    prefs.m_pri.m_bVoice = 1;
    const struct {
        const char* what;
        int warning;
        int button;  // 0: no warning shown
        BYTE exiting;
    } rows[] = {
        {"warning declined", 1, IDCANCEL, 0},
        {"warning confirmed", 1, IDOK, 1},
        {"warning off", 0, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        prefs.m_user.m_nExitWarning = row.warning;
        g_pAppData->m_bExiting = 0;
        s_dlg->m_pConnMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, NULL);
        std::vector<Answer> answers;
        if (row.button) {
            Answer warning;
            warning.caption = "Warning";
            warning.button = row.button;
            warning.photo = "exit-voice-call-warning";
            answers.push_back(warning);
        }
        User user(answers);
        EXPECT_FALSE(s_dlg->IsSafeToExit());
        std::vector<std::string> seen = user.Finish();
        ASSERT_EQ(answers.size(), seen.size());
        if (row.button) {
            EXPECT_NE(std::string::npos, seen[0].find("Proceeding shall terminate any calls currently in place"))
                << seen[0];
        }
        EXPECT_EQ(row.exiting, g_pAppData->m_bExiting);
        g_pAppData->m_bExiting = 0;
        s_dlg->m_pConnMgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    }
    prefs.m_user = savedUser;
    prefs.m_pri.m_bVoice = savedVoice;
}

}  // namespace
}  // namespace commandstest
