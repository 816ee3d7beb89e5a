// The program's start: the main dialog is the whole program.
#include "ScriptToolApp.h"

#include <afxdisp.h>

#include "ScriptToolDlg.h"

BEGIN_MESSAGE_MAP(CScriptToolApp, CWinApp)
END_MESSAGE_MAP()

CScriptToolApp theApp;

CScriptToolApp::CScriptToolApp() {}

BOOL CScriptToolApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    CScriptToolDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    // No message loop after the dialog: the program ends here.
    return FALSE;
}
