// The application object and the program's start: AfxWinMain sets up the
// global CWinApp (instance, command line, names), runs InitInstance, and
// then its message loop unless InitInstance answered FALSE. The application
// is also the last stop of a command that no window handled: ID_APP_EXIT
// closes the main window.
#include <afxwin.h>

#include "WindowState.h"

// Keeps the one application object reachable from everywhere and drives the program from start to
// exit. The CWinApp constructor records the object in the module state and in its thread's state,
// so it must exist before AfxWinMain looks both up. AfxWinInit then fills in whatever names are
// still unset, and InitInstance decides between the message loop and an immediate ExitInstance.
// The strings the object holds are heap copies that its destructor frees. The registry functions
// build per-user keys from two of those strings.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    // A function-local static with constant initial values is ready even when a global CWinApp is
    // constructed before this file's own globals.
    static AFX_MODULE_STATE state = {NULL, NULL};
    return &state;
}

CWinApp* AFXAPI AfxGetApp()
{
    return AfxGetModuleState()->m_pCurrentWinApp;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    // A worker thread without a main window of its own shares the
    // application's, as MFC's threads do.
    if (CWinThread* pThread = AfxGetThread()) {
        if (CWnd* pWnd = pThread->GetMainWnd())
            return pWnd;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL ? pApp->GetMainWnd() : NULL;
}

// The copy comes from malloc, so its owner releases it with free; NULL stays NULL and keeps
// meaning "not set".
static char* DuplicateString(LPCSTR lpsz)
{
    return lpsz != NULL ? _strdup(lpsz) : NULL;
}

// The program file's name without folder and extension ("ZJKetrel").
static CString ModuleTitle(HINSTANCE hInstance)
{
    char path[MAX_PATH];
    DWORD nLength = ::GetModuleFileNameA(hInstance, path, MAX_PATH);
    // A return equal to the buffer size means the path was cut short, so it is treated like a
    // failure and gives an empty title.
    if (nLength == 0 || nLength >= MAX_PATH)
        return CString();
    CString title(path);
    // For "C:\bin\ZJKetrel.exe" the last backslash is at 6, so Mid(7) leaves "ZJKetrel.exe"; the
    // dot at 8 then gives Left(8), "ZJKetrel". Without a backslash ReverseFind gives -1 and Mid(0)
    // keeps everything. A name whose only dot is its first character is kept whole.
    title = title.Mid(title.ReverseFind('\\') + 1);
    int nDot = title.ReverseFind('.');
    return nDot > 0 ? title.Left(nDot) : title;
}

// The module's own name wins, then the application's, then the program file's title. The pointer
// stays owned here or by the application, so callers must not free it.
LPCSTR AFXAPI AfxGetAppName()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    if (pState->m_lpszCurrentAppName != NULL)
        return pState->m_lpszCurrentAppName;
    if (pState->m_pCurrentWinApp != NULL && pState->m_pCurrentWinApp->m_pszAppName != NULL)
        return pState->m_pCurrentWinApp->m_pszAppName;
    // Built once, on the first call that gets this far, and kept for the life of the process.
    static char* pszTitle = DuplicateString(ModuleTitle(NULL));
    return pszTitle != NULL ? pszTitle : "";
}

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(DuplicateString(lpszAppName)),
      m_pszRegistryKey(NULL),
      m_pszProfileName(NULL),
      m_pszHelpFilePath(NULL),
      m_pszExeName(NULL),
      m_hInstance(NULL),
      m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL)
{
    // The application lives on the thread that builds it, at program load.
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetModuleState()->m_pCurrentWinApp = this;
    // From here AfxGetThread answers this object on the constructing thread, which is how
    // AfxWinMain finds it.
    AfxWindowThreadState().pThread = this;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    if (pState->m_pCurrentWinApp == this)
        pState->m_pCurrentWinApp = NULL;
    // Compares pointers, not text: only a module name that shares this object's string is cleared,
    // and that must happen before the string is freed below.
    if (pState->m_lpszCurrentAppName == m_pszAppName)
        pState->m_lpszCurrentAppName = NULL;
    free((void*)m_pszAppName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszExeName);
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    CWinApp* pApp = AfxGetApp();
    // Having no application is not a failure here; AfxWinMain tests pApp itself and then returns
    // -1.
    if (pApp == NULL)
        return TRUE;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;

    CString title = ModuleTitle(hInstance);
    // Only names still NULL are filled in, so one given to the constructor survives. The
    // application name comes from the string resource if there is one, otherwise from the file
    // title.
    if (pApp->m_pszExeName == NULL)
        pApp->m_pszExeName = DuplicateString(title);
    if (pApp->m_pszAppName == NULL) {
        CString name;
        if (!name.LoadString(AFX_IDS_APP_TITLE))
            name = title;
        pApp->m_pszAppName = DuplicateString(name);
    }
    if (pApp->m_pszHelpFilePath == NULL) {
        char path[MAX_PATH];
        DWORD nLength = ::GetModuleFileNameA(hInstance, path, MAX_PATH);
        if (nLength > 0 && nLength < MAX_PATH) {
            CString help(path);
            int nDot = help.ReverseFind('.');
            // The dot counts only after the last backslash. In "C:\app.v2\tool" the dot is at 6
            // and the backslash at 9, so nothing is cut and the result is "C:\app.v2\tool.HLP".
            if (nDot > help.ReverseFind('\\'))
                help = help.Left(nDot);
            pApp->m_pszHelpFilePath = DuplicateString(help + ".HLP");
        }
    }
    if (pApp->m_pszProfileName == NULL)
        pApp->m_pszProfileName = DuplicateString(title + ".INI");
    // The module's name stays unset, so AfxGetAppName follows m_pszAppName
    // when the program replaces it, until the program sets its own.
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxUnhookWindowCreate();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // Stays -1 when initialization is refused or there is no application or thread object.
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    try {
        if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pApp != NULL &&
            pThread != NULL && pApp->InitApplication()) {
            // On FALSE the loop never runs, so a main window that was already created has to be
            // destroyed here before ExitInstance supplies the exit code.
            if (!pThread->InitInstance()) {
                if (pThread->m_pMainWnd != NULL)
                    pThread->m_pMainWnd->DestroyWindow();
                nReturnCode = pThread->ExitInstance();
            } else {
                nReturnCode = pThread->Run();
            }
        }
    } catch (CException* e) {
        char text[256] = "";
        if (!e->GetErrorMessage(text, sizeof text))
            lstrcpynA(text, "An unexpected error occurred.", sizeof text);
        // The message is already copied into text, so the exception can be released before the box
        // is shown.
        e->Delete();
        ::MessageBoxA(NULL, text, AfxGetAppName(), MB_OK | MB_ICONSTOP);
        nReturnCode = -1;
    }
    AfxWinTerm();
    return nReturnCode;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // After Run, m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage. If
    // this object's loop never took a message, it is still zeroed and the result is 0.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // Without a main window nothing would ever end the loop.
    if (m_pMainWnd == NULL)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = DuplicateString(lpszRegistryKey);
    free((void*)m_pszProfileName);
    // The profile name changes from an .INI file name to the plain application name, because
    // GetAppRegistryKey uses it as the key below the registry key's name.
    m_pszProfileName = DuplicateString(m_pszAppName != NULL ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

// Opens or creates software\<registry key>\<profile name> under HKEY_CURRENT_USER. The caller must
// close the result; it is NULL before SetRegistryKey or when a step fails. The parent keys can be
// closed first, since an open subkey does not depend on them.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    HKEY hSoftKey = NULL, hCompanyKey = NULL, hAppKey = NULL;
    DWORD dwDisposition;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE | KEY_READ, NULL, &hCompanyKey, &dwDisposition) == ERROR_SUCCESS) {
            if (::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE | KEY_READ, NULL, &hAppKey, &dwDisposition) != ERROR_SUCCESS)
                hAppKey = NULL;
            ::RegCloseKey(hCompanyKey);
        }
        ::RegCloseKey(hSoftKey);
    }
    return hAppKey;
}

// Creates the section if it is missing and closes the application key on both outcomes, so the
// caller has just the returned key to close.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hSectionKey = NULL;
    DWORD dwDisposition;
    if (::RegCreateKeyExA(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                          NULL, &hSectionKey, &dwDisposition) != ERROR_SUCCESS)
        hSectionKey = NULL;
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_GROUP_ICON), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const
{
    return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_GROUP_CURSOR), lpszResourceName);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    ::WinHelpA(pMainWnd->GetSafeHwnd(), m_pszHelpFilePath, nCmd, dwData);
}

void CWinApp::OnAppExit()
{
    // The main window decides: its WM_CLOSE handler may refuse to close.
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_FINDER);
}
