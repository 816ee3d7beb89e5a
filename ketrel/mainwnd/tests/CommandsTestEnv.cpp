/*
 * Builds one main window before the first test and lets a second thread answer the dialogs that a
 * test's commands raise. A test makes a User with its answers, sends the command, which may block
 * in a modal loop, and then calls Finish to collect the texts that were seen. The User's thread
 * finds each window, reads it and posts the button, while the test's thread keeps handling
 * messages. State that lives as long as the window is put back in each test's set-up, and registry
 * values a test wrote are removed in its tear-down.
 */
#include "CommandsTestEnv.h"
#include "ProgramParts.h"

#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace commandstest {

CDlgKetrel* MainWindowTest::s_dlg = NULL;
HWND User::s_mainWindow = NULL;

// The thread starts inside the initialiser list and uses the other members at once. It must
// therefore stay the last member declared, since members are built in order of declaration. The
// event is manual-reset, so Finish can be called by the test and again by the destructor.
User::User(std::vector<Answer> answers, DWORD timeoutMs)
    : m_answers(std::move(answers)),
      m_timeoutMs(timeoutMs),
      m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(&User::Run, this)
{
}

User::~User()
{
    Finish();
    CloseHandle(m_done);
}

std::vector<std::string> User::Finish()
{
    // The user reads captions of this thread's windows: this thread answers
    // until the user is done.
    uitest::WaitUntil([this] { return WaitForSingleObject(m_done, 0) == WAIT_OBJECT_0; }, INFINITE);
    // A second call finds the thread already joined. The texts are read only after the join, so
    // they need no lock.
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void User::Run()
{
    for (const Answer& answer : m_answers) {
        bool menu = answer.caption == "#32768";
        DWORD timeout = answer.timeoutMs ? answer.timeoutMs : m_timeoutMs;
        HWND window = menu ? uitest::WaitForWindow("#32768", timeout, true)
                           : uitest::WaitForOwnWindow(answer.caption.c_str(), "#32770", s_mainWindow, timeout);
        // The answers left over are dropped, and the caller notices by getting fewer texts than it
        // gave answers.
        if (!window)
            break;
        if (!answer.entry.empty())
            SetDlgItemTextA(window, IDC_CODE_ENTRY, answer.entry.c_str());
        // The texts are taken before the look and the button, either of which may close the
        // window.
        m_seen.push_back(menu ? std::string("menu") : uitest::StaticTexts(window));
        if (answer.look)
            answer.look(window);
        if (!answer.photo.empty())
            uitest::Photograph(answer.photo.c_str(), window);
        if (menu) {
            PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
            uitest::WaitForWindowGone(window, m_timeoutMs);
        } else if (answer.stays) {
            // No wait for the window to go here, as it would use up the timeout on a window meant
            // to stay.
            if (answer.button)
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer.button, BN_CLICKED), 0);
        } else {
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer.button, BN_CLICKED), 0);
            // A prompt that comes back is a new window; wait for this one to go.
            uitest::WaitForWindowGone(window, m_timeoutMs);
        }
    }
    SetEvent(m_done);
}

namespace {

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

}  // namespace

void MainWindowEnvironment::SetUp()
{
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->CreateProductInfo();
    // Logging is switched on before the log file is opened below.
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    g_pAppData->m_strRegBase = kRegPrefBase;
    CUtility* pUtility = new CUtility;
    pUtility->OpenLogFile();
    g_pUtility = pUtility;
    CDlgKetrel*& dlg = MainWindowTest::s_dlg;
    dlg = new CDlgKetrel;
    ASSERT_TRUE(dlg->Create(CDlgKetrel::IDD, NULL));
    dlg->ShowWindow(SW_SHOW);
    dlg->FinishStartup();
    User::s_mainWindow = dlg->GetSafeHwnd();
}

// The window goes first, while the application data and the utility object still exist. The global
// pointer is cleared before its object is deleted, so nothing can reach the object through it
// during deletion.
void MainWindowEnvironment::TearDown()
{
    CDlgKetrel*& dlg = MainWindowTest::s_dlg;
    if (dlg) {
        dlg->DestroyWindow();
        delete dlg;
        dlg = NULL;
    }
    CUtility* pUtility = g_pUtility;
    g_pUtility = NULL;
    delete pUtility;
    delete g_pAppData;
    g_pAppData = NULL;
}

void MainWindowTest::SetUp()
{
    ModemTest::SetUp();
    OpenSession();
    ASSERT_NE(nullptr, s_dlg);
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    ASSERT_NE(nullptr, pMgr);
    // Written straight into the members, so whatever call an earlier test left is forgotten
    // without a state change being announced.
    pMgr->m_nState = CObjConnMgr::StateIdle;
    pMgr->m_nCallKind = CObjConnMgr::KindNone;
    pMgr->m_bModemLocked = FALSE;
    pMgr->m_bAutoConnectEnabled = TRUE;
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    pri.m_nCarrierId = 1;
}

void MainWindowTest::TearDown()
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\" + kRegPri;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        for (const std::string& name : m_settings)
            RegDeleteValueA(key, name.c_str());
        RegCloseKey(key);
    }
    m_settings.clear();
    ModemTest::TearDown();
}

void MainWindowTest::SetCarrierSetting(const char* name, const char* value)
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\" + kRegPri;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL,
                                             &key, NULL));
    // The size counts the closing zero, as REG_SZ data needs: "1" is stored as two bytes.
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    RegCloseKey(key);
    m_settings.push_back(name);
}

std::string MainWindowTest::Log() const
{
    std::string text;
    uitest::ReadWholeFile(Here("ketrellog.txt"), text);
    return text;
}

BOOL MainWindowTest::Command(UINT id, LPARAM lParam)
{
    return (BOOL)s_dlg->SendMessage(WM_COMMAND, id, lParam);
}

// The CMenu object stays the same, so pointers to it remain good, but its handle and those of its
// submenus are new. The old menu has to be destroyed before the object can load another.
void MainWindowTest::FreshMenu()
{
    CMenu* pMenu = s_dlg->m_pMainMenu;
    pMenu->DestroyMenu();
    pMenu->LoadMenu(IDR_MAIN_MENU);
}

std::string MainWindowTest::Here(const std::string& relative)
{
    return uitest::ProgramFolder() + relative;
}

}  // namespace commandstest
