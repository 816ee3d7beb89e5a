// The Software Update window: after a check found an update (prompt mode
// 1) it offers the download with Yes and No; from the menu (settings mode
// 0) it explains the updates and offers "Check Now". Both keep the monthly
// check box, which the caller reads back after the window ends.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgUpdate : public CDialog {
public:
    enum { IDD = IDD_SOFTWARE_UPDATE };
    explicit CDlgUpdate(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}

    void SetPromptMode(int nMode, int nAutoCheck)
    {
        m_nMode = nMode;
        m_bAutoCheck = nAutoCheck != 0;
    }

    // 1 prompt, 0 settings.
    int m_nMode = 1;
    // The monthly check box, read back after the window ends.
    bool m_bAutoCheck = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    afx_msg void OnCheckNow();
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    DECLARE_MESSAGE_MAP()

private:
    void SetupMode();
    void ReadBox();
};
