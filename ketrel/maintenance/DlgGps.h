// The GPS position window of the vehicle modem. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgGps : public CDlgNotYet {
public:
    enum { IDD = IDD_GPS };
    explicit CDlgGps(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
