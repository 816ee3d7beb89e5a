// The GPS settings of the vehicle modem. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgGpsSettings : public CDlgNotYet {
public:
    enum { IDD = IDD_GPS_SETTINGS };
    explicit CDlgGpsSettings(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
