// The "Data Byte Counter" window of the Call Log's View menu. It says it
// is not there yet; the maintenance windows' work fills it in.
#pragma once

#include <afxwin.h>

class CDlgByteCounter : public CDialog {
public:
    enum { IDD = 1602 };
    explicit CDlgByteCounter(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}
};
