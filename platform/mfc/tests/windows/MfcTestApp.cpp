// A program on the class library, started as the suite's programs start:
// the library's WinMain runs the application object's InitInstance. With
// "-run" the main window is modeless and the application's loop runs until
// that window goes; otherwise the main window runs modally in InitInstance.
// Each step leaves a mark in the registry for the test that started it.
#include <afxwin.h>

#include "WinTestIds.h"

namespace {

const char kMainTitle[] = "MfcTestApp main";

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    void Mark(LPCSTR lpszName);
};

CTestApp theApp;

class CMainDialog : public CDialog {
public:
    explicit CMainDialog(BOOL bModeless) : CDialog(IDD_TEST_KEYS), m_bModeless(bModeless) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText(AfxGetAppName());
        return TRUE;
    }
    afx_msg void OnClose()
    {
        theApp.Mark("Closed");
        CDialog::OnClose();
    }
    void OnCancel() override
    {
        if (m_bModeless)
            DestroyWindow();
        else
            CDialog::OnCancel();
    }
    void PostNcDestroy() override
    {
        if (m_bModeless)
            delete this;
    }

    BOOL m_bModeless;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace

void CTestApp::Mark(LPCSTR lpszName)
{
    HKEY hKey = GetAppRegistryKey();
    if (hKey == NULL)
        return;
    DWORD dwValue = 1;
    RegSetValueExA(hKey, lpszName, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof dwValue);
    RegCloseKey(hKey);
}

BOOL CTestApp::InitInstance()
{
    SetRegistryKey("Corvane Test\\MfcApp");
    // The program names itself, as the suite's main program does.
    free((void*)m_pszAppName);
    m_pszAppName = _strdup(kMainTitle);
    AfxGetModuleState()->m_lpszCurrentAppName = m_pszAppName;
    Mark("Started");

    if (strstr(m_lpCmdLine, "-run") != NULL) {
        CMainDialog* pDlg = new CMainDialog(TRUE);
        if (!pDlg->Create(IDD_TEST_KEYS)) {
            delete pDlg;
            return FALSE;
        }
        pDlg->ShowWindow(SW_SHOW);
        m_pMainWnd = pDlg;
        return TRUE;
    }
    CMainDialog dlg(FALSE);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}

int CTestApp::ExitInstance()
{
    Mark("Exited");
    return CWinApp::ExitInstance();
}
