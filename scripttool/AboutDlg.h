// The About box the system menu opens: the tool's icon and name.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    enum { IDD = IDD_ABOUTBOX };
};
