// The code entry dialog: a caption, a prompt and one masked entry. The
// caller sets the fields before DoModal and reads the entry after IDOK;
// the entry is wiped when the object goes.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgCodePrompt : public CDialog {
public:
    enum { IDD = IDD_CODE_PROMPT };
    explicit CDlgCodePrompt(CWnd* pParent = NULL);
    ~CDlgCodePrompt() override;

    CString m_strCaption;
    CString m_strPrompt;
    // Adds ES_NUMBER to the entry.
    BOOL m_bDigitsOnly;
    int m_nMaxLength;
    CString m_strEntry;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
