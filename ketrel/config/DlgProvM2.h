// The activation code page: shows the modem's ESN for the service
// representative and opens the modem's write session with the code.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvM2 : public CProvPage {
public:
    enum { IDD = IDD_PROV_M2 };
    explicit CDlgProvM2(CWnd* pParent) : CProvPage(IDD, pParent) {}

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh();
    virtual void OnNext();
    afx_msg void UpdateNext();
    DECLARE_MESSAGE_MAP()
};
