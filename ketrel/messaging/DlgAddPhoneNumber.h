// Temporary until i27-phonebook lands; deleted at merge.
#pragma once

#include <afxwin.h>

class CDlgAddPhoneNumber : public CDialog {
public:
    enum { IDD = 347 };
    explicit CDlgAddPhoneNumber(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}
    void OnContactsChanged() {}
    CString m_strNumber;
};
