// The data account page, shown in Simple IP mode (step 5) or PAP mode
// (step 6). It reads the modem only the first time it shows in a mode;
// after that it shows what the controller holds, so Back keeps edits.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvAcct : public CProvPage {
public:
    enum { IDD = IDD_PROV_ACCT };
    enum { ModeSip = 0, ModeSipFixed = 1, ModePap = 2 };
    explicit CDlgProvAcct(CWnd* pParent) : CProvPage(IDD, pParent) {}

    void Show(const CRect* pRect, int nMode);
    int GetMode() const { return m_nMode; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnNext();
    virtual void OnBack();
    virtual LPARAM HintsParam() { return m_nMode; }
    void LoadSipCredentials();
    void LoadPapCredentials();
    void StoreFields();
    afx_msg void Check();
    DECLARE_MESSAGE_MAP()

    BOOL m_bFirstSip = TRUE;
    BOOL m_bFirstPap = TRUE;
    int m_nMode = ModeSip;
    // Where the user name's selection starts: after a proposed "@".
    int m_nSelectFrom = 0;
};
