// The activation wizard's first page when it starts itself after the modem
// state was read: the product's greeting and the wizard's picture.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvWelcome : public CProvPage {
public:
    enum { IDD = IDD_PROV_WELCOME };
    explicit CDlgProvWelcome(CWnd* pParent) : CProvPage(IDD, pParent) {}

protected:
    virtual BOOL OnInitDialog();
};
