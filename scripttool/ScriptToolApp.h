// ZJScriptTool's application: it runs the main dialog and ends.
#pragma once

#include <afxwin.h>

class CScriptToolApp : public CWinApp {
public:
    CScriptToolApp();

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
