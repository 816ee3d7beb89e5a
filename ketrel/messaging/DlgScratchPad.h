// The scratch pad: a note area the main window shows in place of its
// status display.
#pragma once

#include <afxwin.h>

class CDlgScratchPad : public CDialog {
public:
    enum { IDD = 287 };

    explicit CDlgScratchPad(CWnd* pParent = NULL);

    // The text field, once the window exists.
    CEdit* GetEdit() { return (CEdit*)GetDlgItem(1097); }

protected:
    // A child of the main window: Enter and Esc must not end it.
    void OnOK() override {}
    void OnCancel() override {}
};
