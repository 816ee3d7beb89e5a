// One SID/NID pair of a NAM's home systems: the owner sets the pair and its
// number, runs the dialog and reads the pair back after IDOK. -1 stands
// for an empty edit either way; no range is checked here.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgSidNid : public CDialog {
public:
    enum { IDD = IDD_SID_NID };
    explicit CDlgSidNid(CWnd* pParent = NULL);

    long m_nNid;
    long m_nSid;
    int m_nPair;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
