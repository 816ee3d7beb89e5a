// The code entry dialog: a caption, a prompt and one entry, masked or plain,
// digits only or not, limited or not. The caller sets the members, runs it
// and reads m_strCode after IDOK; Cancel empties the entry, and the entry
// is wiped when the object goes.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgCodePrompt : public CDialog {
public:
    enum { IDD = IDD_CODE_PROMPT };
    explicit CDlgCodePrompt(CWnd* pParent = NULL);
    ~CDlgCodePrompt() override;

    BYTE m_bPassword;
    BYTE m_bDigitsOnly;
    // 0: no limit.
    int m_nMaxChars;
    CString m_strPrompt;
    CString m_strCaption;
    CString m_strCode;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Called when the window is closed from its frame: as Cancel, without
    // emptying anything the caller put in.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
