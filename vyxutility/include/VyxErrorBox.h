// CVyxErrorBox: the library's error box (dialog 5101 of its language library):
// the message with the system's error icon, and a detail pane that opens and
// closes under the buttons. It opens with the pane closed.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

class VYXUTILITY_API CVyxErrorBox : public CDialog {
public:
    explicit CVyxErrorBox(CWnd* pParent = NULL);

    CString m_strMessage;
    CString m_strDetail;
    BYTE m_bExpanded;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Called when the Details button is pressed.
    afx_msg void OnToggle();
    // Takes the detail pane's height and 20 pixels off the box, or gives them
    // back; the button works only when there is a detail to show.
    void Toggle();

    DECLARE_MESSAGE_MAP()
};
