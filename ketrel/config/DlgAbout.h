// The About dialog. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgAbout : public CDlgNotYet {
public:
    enum { IDD = IDD_ABOUT_NOT_YET };
    explicit CDlgAbout(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
