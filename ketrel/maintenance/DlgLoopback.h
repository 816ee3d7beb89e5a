// The continuous loopback test. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgLoopback : public CDlgNotYet {
public:
    enum { IDD = IDD_LOOPBACK };
    explicit CDlgLoopback(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
};
