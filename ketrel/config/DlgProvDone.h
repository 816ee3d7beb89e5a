// The activation wizard's completion page, shown after a good commit while
// the modem resets; Finish ends the wizard.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvDone : public CProvPage {
public:
    enum { IDD = IDD_PROV_DONE };
    explicit CDlgProvDone(CWnd* pParent) : CProvPage(IDD, pParent) {}

protected:
    virtual BOOL OnInitDialog();
    // Its Next button is Finish.
    virtual void OnNext();
};
