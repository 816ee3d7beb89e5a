// Temporary until i26 and i27 land; deleted at merge.
#pragma once

#include <afxwin.h>

class CDlgSMSManager : public CDialog {
public:
    enum { IDD = 269 };
};

class CDlgPhonebook : public CDialog {
public:
    enum { IDD = 160 };
};
