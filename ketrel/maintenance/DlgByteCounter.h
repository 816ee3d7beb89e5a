// The "Data Byte Counter" window of the Call Log's View menu: the modem's
// lifetime transmitted and received byte counts, and their reset.
#pragma once

#include <afxwin.h>

#include "resource.h"

// A count of bytes as the byte-count texts read (bytes, KB or MB), for
// counts past 32 bits too.
CString FormatLifetimeBytes(unsigned long long ullBytes);

class CDlgByteCounter : public CDialog {
public:
    enum { IDD = IDD_BYTE_COUNTER };
    explicit CDlgByteCounter(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}

    void Refresh();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnResetCounter();
    DECLARE_MESSAGE_MAP()
};
