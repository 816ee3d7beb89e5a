// The version information of the installed package ("build.vif"), kept by
// a hidden child window that the application data creates at start-up.
#pragma once

#include <afxwin.h>

class CVIFMgr : public CWnd {
public:
    CVIFMgr();
    virtual ~CVIFMgr();

    // Loads the installed package's version information from that file.
    BOOL LoadLocalVIF(LPCSTR lpszPath);
};
