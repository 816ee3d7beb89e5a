// Asks, for a message that was partly sent or failed, whether to send it
// again to every recipient or only to those it did not reach. A modeless
// child of the compose window that acts like a modal one.
#pragma once

#include <afxwin.h>

class CDlgSMSOut;

class CDlgSMSResendWarning : public CDialog {
public:
    enum { IDD = 316 };

    explicit CDlgSMSResendWarning(CDlgSMSOut* pOwner);

    // After Continue: TRUE when every recipient gets the message again.
    BOOL IsAllChosen() const { return m_bAll; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Report(int nResult);

    CButton m_all;
    CButton m_failed;
    CDlgSMSOut* m_pOwner;
    BOOL m_bAll;
};
