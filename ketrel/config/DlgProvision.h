// The activation wizard. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgProvision : public CDlgNotYet {
public:
    enum { IDD = IDD_PROVISION_NOT_YET };
    explicit CDlgProvision(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    void SetStartStep(int nStep) { m_nStartStep = nStep; }
    int m_nStartStep = 0;
};
