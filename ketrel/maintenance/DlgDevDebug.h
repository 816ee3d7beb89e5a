// The device debug window of the vehicle modem. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgDevDebug : public CDlgNotYet {
public:
    enum { IDD = IDD_DEV_DEBUG };
    explicit CDlgDevDebug(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
