// The program's "Warning" box: a heading, a message, Continue and Cancel,
// and, when the caller gives a display preference, a "Do not show this
// warning again." box that Continue stores into it.
#pragma once

#include <afxwin.h>

class CDlgWarning : public CDialog {
public:
    enum { IDD = 191 };
    // Continue alone, in the middle.
    enum { kModeContinueOnly = 1 };

    // pShowPref: the 32-bit "show this warning" value (1 show, 0 do not),
    // or NULL for a box without the check box.
    CDlgWarning(UINT nTitleId, UINT nHeadingId, UINT nMessageId, int nMode, int* pShowPref, CWnd* pParent);
    CDlgWarning(UINT nTitleId, UINT nHeadingId, LPCSTR lpszMessage, int nMode, int* pShowPref, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void LoadTexts(UINT nTitleId, UINT nHeadingId);

    CString m_strTitle;
    CString m_strHeading;
    CString m_strMessage;
    int m_nMode;
    int* m_pShowPref;
};
