// The phone number page: the number the service provider gave (in three
// boxes for the carrier that splits it) and either the MIN/IMSI or the
// number again, proposed from the modem when it is already activated.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvM3 : public CProvPage {
public:
    enum { IDD = IDD_PROV_M3 };
    enum { kImsiChars = 10 };
    explicit CDlgProvM3(CWnd* pParent) : CProvPage(IDD, pParent) {}

    // The number is typed in boxes of 3, 3 and 4 digits; set for the
    // program by the page's initialisation.
    static BOOL m_bSplitMdn;

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh();
    virtual void OnNext();
    CString Number() const;
    // Next once the number is long enough and the second field fits it.
    afx_msg void Validate();
    afx_msg void OnFirstChanged();
    afx_msg void OnSecondChanged();
    // From a full box to the next one.
    void Advance(UINT nFrom, UINT nTo);
    DECLARE_MESSAGE_MAP()
};
