// The Modem Configuration dialog and its pages. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgModemConfig : public CDlgNotYet {
public:
    enum { IDD = IDD_MODEM_CONFIG_NOT_YET };
    explicit CDlgModemConfig(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
