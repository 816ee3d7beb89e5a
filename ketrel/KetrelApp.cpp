// Start-up and shut-down of ZJKetrel. The objects live strictly nested:
// application data, then the utility object with the log, then the
// notification pump, then the main window; they go in reverse order.
#include "KetrelApp.h"

#include <afxdisp.h>
#include <stdlib.h>
#include <string.h>

#include "ProgramParts.h"
#include "VyxUtility.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/RegNames.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "messaging/RichEditLibrary.h"
#include "resource.h"
#include "session/ModemCallbackGate.h"
#include "session/ProcNotif.h"

// Each \xB2 is the byte 0xB2 of the ANSI code page; other programs of the
// suite look for this exact name.
static const char kInstanceMutex[] = "Linkora Vesta Ketrel -\xB2OneInstanceOnly\xB2";

BEGIN_MESSAGE_MAP(CKetrelApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CKetrelApp theApp;

CKetrelApp::CKetrelApp() {}

BOOL CKetrelApp::InitInstance()
{
    // VyxUtility's language library, before anything else: one that does not
    // load ends the program here, with its message, before any window or file.
    VyxResourceDllReady();
    LoadRichEdit20();
    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey(kRegAppKey);

    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_prefs.Load();
    // A second copy logs nothing (it never has a main window), so it keeps
    // its hands off the log file: opening it would empty the running copy's.
    g_pUtility = new CUtility(!IsOtherCopyRunning());
    g_pProcNotif = new ProcNotif;

    // The handle stays open for the life of the process.
    HANDLE hMutex = ::CreateMutexA(NULL, TRUE, kInstanceMutex);
    BOOL bOtherCopy = hMutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (hMutex)
        ::ReleaseMutex(hMutex);
    if (bOtherCopy)
        g_pAppData->KeepFilesUnchanged();

    if (g_pAppData->LoadAtStartup() != 0) {
        CString text, caption;
        text.LoadString(IDS_COMPONENTS_MISSING);
        caption.LoadString(IDS_UNABLE_TO_LAUNCH);
        ::MessageBoxA(NULL, text, caption, MB_OK);
    } else {
        CString title = g_pAppData->m_pProductInfo->GetWindowTitle();
        SetAppTitle(title);
        if (bOtherCopy) {
            if (HWND hFirst = ::FindWindowA(NULL, title))
                ::PostMessageA(hFirst, UM_SHOW_INSTANCE, 0, 0);
        } else if (!g_pAppData->LaunchPendingUpdate(TRUE)) {
            CDlgKetrel dlg;
            m_pMainWnd = &dlg;
            dlg.DoModal();
            m_pMainWnd = NULL;
            // The update downloaded in this session runs once we are gone.
            g_pAppData->LaunchPendingUpdate(FALSE);
        }
    }
    ShutDown();
    return FALSE;
}

BOOL CKetrelApp::IsOtherCopyRunning()
{
    HANDLE hMutex = ::OpenMutexA(SYNCHRONIZE, FALSE, kInstanceMutex);
    // A copy of another user may hold it out of our reach.
    if (!hMutex)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    ::CloseHandle(hMutex);
    return TRUE;
}

void CKetrelApp::SetAppTitle(const CString& strTitle)
{
    free(const_cast<char*>(m_pszAppName));
    m_pszAppName = _strdup(strTitle);
    AfxGetModuleState()->m_lpszCurrentAppName = m_pszAppName;
}

void CKetrelApp::ShutDown()
{
    // No modem callback starts from here on; the one under way ends first,
    // so nothing below is freed under it.
    CModemCallbackGate::Shut();
    if (ProcNotif* pPump = g_pProcNotif.exchange(NULL)) {
        if (pPump->GetSafeHwnd())
            pPump->DestroyWindow();
        delete pPump;
    }
    if (g_pAppData)
        g_pAppData->SaveStoresAtExit();
    // Cleared first, so that a late record finds no utility object.
    if (CUtility* pUtility = g_pUtility) {
        g_pUtility = NULL;
        delete pUtility;
    }
    // Kept while it goes: its clean-up and its preferences still use it.
    if (g_pAppData) {
        g_pAppData->Cleanup();
        delete g_pAppData;
        g_pAppData = NULL;
    }
}
