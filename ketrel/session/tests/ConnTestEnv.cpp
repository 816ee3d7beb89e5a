// The shared set-up of the connection manager's tests.
#include "ConnTestEnv.h"
#include "ProgramParts.h"

#include "VyxUtility.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ObjConn.h"
#include "session/ObjConnIncoming.h"

// Builds the objects the manager's tests run on and takes them apart again. CConnTestEnv provides
// the application data, the log and the clock; ConnMgrModemTest puts a manager on an open modem
// session; CallModemTest adds the call notifications, which a hook on the shared recorder hands to
// the manager. Each SetUp calls its base first and each TearDown calls it last, so the modem is
// there for as long as the manager's window.
static CWinApp theApp("SessionConnTest");

static CTime s_now(2026, 3, 14, 9, 0, 0);

static CTime FixedClock()
{
    return s_now;
}

CConnTestEnv::CConnTestEnv() : m_pMain(NULL)
{
    CObjConn::s_pfnGetCurrentTime = FixedClock;
}

void CConnTestEnv::Open()
{
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    CUtility* pUtility = new CUtility;
    pUtility->OpenLogFile();
    g_pUtility = pUtility;
    m_pMain = new CDlgKetrel;
}

CConnTestEnv::~CConnTestEnv()
{
    // Without Open there is nothing to free. The main window object goes first, and g_pUtility is
    // cleared before its object is deleted, so nothing run by that destructor can reach it through
    // the global.
    if (!m_pMain)
        return;
    delete m_pMain;
    CUtility* pUtility = g_pUtility;
    g_pUtility = NULL;
    delete pUtility;
    delete g_pAppData;
    g_pAppData = NULL;
}

std::string CConnTestEnv::Log() const
{
    std::string text;
    CString path = GetExeDirectory() + "ketrellog.txt";
    // The log can still be open for writing in CUtility, so the sharing mode must allow writers,
    // or the open fails and the log reads as empty.
    HANDLE hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD dwRead = 0;
    while (ReadFile(hFile, buffer, sizeof buffer, &dwRead, NULL) && dwRead > 0)
        text.append(buffer, dwRead);
    CloseHandle(hFile);
    return text;
}

void CConnTestEnv::SetClock(int hour, int minute, int second)
{
    s_now = CTime(2026, 3, 14, hour, minute, second);
}

void ConnMgrModemTest::SetUp()
{
    ModemTest::SetUp();
    env.Open();
    OpenSession();
    m_mgr.SetHost(&host);
    m_mgr.SetDunLayer(&dun);
    ASSERT_TRUE(m_mgr.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, NULL, NULL));
    m_mgr.Init();
}

void ConnMgrModemTest::TearDown()
{
    m_mgr.DestroyWindow();
    ModemTest::TearDown();
}

void CallModemTest::SetUp()
{
    ConnMgrModemTest::SetUp();
    g_pAppData->CreateProductInfo();
    g_pAppData->m_prefs.m_pri.m_bVoice = 1;
    g_pAppData->m_prefs.m_pri.m_bDormancy = 0;
    // The caller's number comes only when asked for, as the session opening asks.
    ASSERT_EQ(VYX_RC_OK, VyxNotify(13, 1000));
    CObjConnMgr* pMgr = &m_mgr;
    CNotificationRecorder::Instance().SetHook([pMgr](const DWORD* pRecord) {
        // The pump's routing: the call ids, and 65 as a disconnect.
        DWORD id = pRecord[0];
        if ((id >= 9 && id <= 16) || id == 34 || id == 38 || id == 48) {
            pMgr->OnModemCallNotification(pRecord);
        } else if (id == 65) {
            // The record is const, so 65 goes on as a copy: {65, a, b, c} arrives as {15, a, b,
            // c}. Ids outside the list are dropped.
            DWORD copy[4] = {15, pRecord[1], pRecord[2], pRecord[3]};
            pMgr->OnModemCallNotification(copy);
        }
    });
}

void CallModemTest::TearDown()
{
    // The hook holds a pointer to m_mgr, so it must go before the manager does.
    CNotificationRecorder::Instance().SetHook(nullptr);
    ConnMgrModemTest::TearDown();
}

void CallModemTest::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, m_mgr.GetSafeHwnd(), 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

bool CallModemTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        // Wakes on a new message or after 20 ms, since done() may turn true without any message
        // arriving.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
}

std::vector<std::string> CallModemTest::ModemCalls(const std::string& function)
{
    std::vector<std::string> calls;
    for (const std::string& line : Control().Log())
        if (line.find(" " + function + "(") != std::string::npos)
            calls.push_back(line.substr(line.find(function)));
    return calls;
}

void CallModemTest::RingTick()
{
    if (CObjConnIncoming* pIncoming = m_mgr.GetIncomingObj())
        pIncoming->m_dwLastRingTick = GetTickCount() - 6001;
    Tick();
}

int CConnTestEnv::LoggedCount(const std::string& text) const
{
    std::string log = Log();
    int count = 0;
    // Counts occurrences, so two on one line count twice.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        count++;
    return count;
}
