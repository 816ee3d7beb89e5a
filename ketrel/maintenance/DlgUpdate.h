// The Software Update prompt: from the menu (mode 0) it asks whether to
// check now, after a check found an update (mode 1) whether to download
// it. Both keep the automatic-check box. Not built yet beyond its buttons
// and the box: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgUpdate : public CDlgNotYet {
public:
    enum { IDD = IDD_SOFTWARE_UPDATE_NOT_YET };
    explicit CDlgUpdate(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}

    void SetPromptMode(int nMode, int nAutoCheck)
    {
        m_nMode = nMode;
        m_bAutoCheck = nAutoCheck != 0;
    }

    int m_nMode = 0;
    // The automatic-check box, read back after the prompt ends.
    bool m_bAutoCheck = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    void ReadBox();
};
