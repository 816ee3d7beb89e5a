// The roaming-indicator upgrade dialog. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgEriUpgr : public CDlgNotYet {
public:
    enum { IDD = IDD_ERI_UPGRADE_NOT_YET };
    explicit CDlgEriUpgr(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
