// The main window of ZJKetrel: a dialog that start-up runs modally and
// that every part reaches through g_pDlgKetrel while it exists.
#pragma once

#include <afxwin.h>

#include <atomic>

class CDlgDebugTool;
class CObjConnMgr;

class CDlgKetrel : public CDialog {
public:
    explicit CDlgKetrel(CWnd* pParent = NULL);
    virtual ~CDlgKetrel();

    enum { IDD = 102 };

    // The Modem Debug window while it is open, else NULL.
    CDlgDebugTool* m_pDlgDebugTool;
    // Set by the hidden debug code: log records reach the Modem Debug
    // window even when logging is off.
    BOOL m_bDebugSwitch;
    // Made with the window's other children, deleted with this object.
    CObjConnMgr* m_pConnMgr;

protected:
    BOOL OnInitDialog() override;
    // Exit, Esc and the close box all end the program through here.
    void OnCancel() override;
    afx_msg LRESULT OnShowInstance(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The steps that must run before the modal run returns.
    void RunExitSteps();
};

// The main window object from its construction until it is destroyed.
extern std::atomic<CDlgKetrel*> g_pDlgKetrel;
