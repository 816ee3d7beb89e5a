// The activation wizard's information page: what to have at hand before
// calling the service provider.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvInfo : public CProvPage {
public:
    enum { IDD = IDD_PROV_INFO };
    explicit CDlgProvInfo(CWnd* pParent) : CProvPage(IDD, pParent) {}

protected:
    virtual BOOL OnInitDialog();
    virtual void Refresh() { Deselect(); }
    // A read-only text shows no selection.
    void Deselect();
};
