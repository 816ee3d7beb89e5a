// The foundation's view of the main window reads g_pDlgKetrel at each
// call, which the main window sets when it is made and clears when it
// goes; the modem library's thread logs too, so the pointer is read once
// per call.
#include "MainWindowLink.h"

#include "DlgKetrel.h"
#include "maintenance/DebugCapture.h"

namespace {

class CMainWindowLink : public IAppMainWindow {
public:
    BOOL Exists() override { return g_pDlgKetrel.load() != NULL; }

    HWND GetHwnd() override
    {
        CDlgKetrel* pMainWnd = g_pDlgKetrel;
        return pMainWnd ? pMainWnd->m_hWnd : NULL;
    }

    void CaptureLogRecord(const LogRecord& record, BYTE bLog) override
    {
        // The ring looks for the Modem Debug window under its own lock.
        CDlgKetrel* pMainWnd = g_pDlgKetrel;
        if (pMainWnd && (pMainWnd->m_bDebugSwitch || bLog != 0))
            PostDebugCapture(&record);
    }
};

}  // namespace

IAppMainWindow& MainWindowLink()
{
    static CMainWindowLink s_link;
    return s_link;
}
