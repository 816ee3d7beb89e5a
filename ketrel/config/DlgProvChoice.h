// The activation wizard's choice between manual and voice-assisted (or
// automated) activation; the carrier's mask says which are offered.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvChoice : public CProvPage {
public:
    enum { IDD = IDD_PROV_CHOICE };
    CDlgProvChoice(CDlgProvision* pController, CWnd* pParent);

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh() { UpdateNext(); }
    virtual void OnNext();
    // Next only with a radio checked.
    afx_msg void UpdateNext();
    // Hidden groups leave no hole: the visible ones move up.
    void StackGroups();
    DECLARE_MESSAGE_MAP()
};
