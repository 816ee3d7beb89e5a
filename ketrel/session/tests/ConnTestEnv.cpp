// The shared set-up of the connection manager's tests.
#include "ConnTestEnv.h"

#include "VyxUtility.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ObjConn.h"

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
    g_pAppData = new CAppData;
    g_pAppData->m_prefs.m_global.m_bLog = 1;
    CUtility* pUtility = new CUtility;
    pUtility->OpenLogFile();
    g_pUtility = pUtility;
    m_pMain = new CDlgKetrel;
}

CConnTestEnv::~CConnTestEnv()
{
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
