// The Speed Dial window. Not built yet: the window says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgSpeedDial : public CDlgNotYet {
public:
    enum { IDD = IDD_SPEED_DIAL };
    explicit CDlgSpeedDial(CWnd* pParent = NULL) : CDlgNotYet(IDD, pParent) {}
    // Ordinary mode with no flag and two empty texts; else a contact's
    // number is being assigned.
    void SetAssignContact(BOOL bAssign, LPCSTR lpszName, LPCSTR lpszNumber)
    {
        m_bAssign = bAssign;
        m_strName = lpszName;
        m_strNumber = lpszNumber;
    }
    BOOL m_bAssign = FALSE;
    CString m_strName;
    CString m_strNumber;
};
