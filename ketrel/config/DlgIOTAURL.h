// The IOTA URL dialog: the provisioning server's address. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgIOTAURL : public CDlgNotYet {
public:
    enum { IDD = IDD_IOTA_URL_NOT_YET };
    explicit CDlgIOTAURL(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
