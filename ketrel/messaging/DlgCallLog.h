// The Call Log window. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgCallLog : public CDlgNotYet {
public:
    enum { IDD = IDD_CALL_LOG };
    explicit CDlgCallLog(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    // Missed calls only, or every call.
    void SetMissedView(bool bMissed) { m_bMissedView = bMissed; }
    bool m_bMissedView = false;
};
