// The common body of the windows that the main window's commands open but
// that are not built yet: each is its own class with its own template,
// which says so. Run modally it ends like any dialog; opened modeless it
// hides on OK or Cancel, and the main window keeps it for the next time.
#pragma once

#include <afxwin.h>

class CDlgNotYet : public CDialog {
public:
    explicit CDlgNotYet(UINT nIDTemplate, CWnd* pParent = NULL)
        : CDialog(nIDTemplate, pParent)
    {
    }

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override
    {
        m_bModeless = true;
        return CDialog::Create(nIDTemplate, pParentWnd);
    }

protected:
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }

private:
    void Close(int nResult)
    {
        if (m_bModeless)
            ShowWindow(SW_HIDE);
        else
            EndDialog(nResult);
    }

    bool m_bModeless = false;
};
