// The application object of ZJKetrel. Its InitInstance is the program's
// whole life: it builds the program-wide objects, refuses a second running
// copy, runs the main window modally and tears everything down again.
#pragma once

#include <afxwin.h>

class CKetrelApp : public CWinApp {
public:
    CKetrelApp();

    // Always FALSE: the class library then ends the process without a
    // message loop of its own.
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Whether the single-instance mutex exists already; it is looked at
    // only, the mutex itself is made later in start-up.
    static BOOL IsOtherCopyRunning();
    // Replaces the application name by the application title.
    void SetAppTitle(const CString& strTitle);
    // Frees the pump, the utility object and the application data, in
    // that order.
    void ShutDown();
};
