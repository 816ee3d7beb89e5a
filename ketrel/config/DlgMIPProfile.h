// The Mobile IP Profile dialog, which edits one profile for the M.IP page.
// Not built yet: the window says so, and whatever closes it, nothing was
// confirmed.
#pragma once

#include "DatMIP.h"
#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgMIPProfile : public CDlgNotYet {
public:
    enum { IDD = IDD_MIP_PROFILE };
    explicit CDlgMIPProfile(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}

    // A copy of the profile in; the edited record out after IDOK.
    MipProfile m_profile;

protected:
    void OnOK() override { EndDialog(IDCANCEL); }
};
