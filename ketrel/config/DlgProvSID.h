// The home SID page: the System ID the service provider gave, proposed
// from the modem when it is already activated.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvSID : public CProvPage {
public:
    enum { IDD = IDD_PROV_SID };
    // The SID is 15 bits.
    enum { kMaxSid = 32767, kMaxChars = 5 };
    explicit CDlgProvSID(CWnd* pParent) : CProvPage(IDD, pParent) {}

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh();
    virtual void OnNext();
    afx_msg void Check();
    DECLARE_MESSAGE_MAP()
};
