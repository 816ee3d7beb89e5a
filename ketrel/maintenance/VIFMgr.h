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
    // The download address the fetched version file gives; empty while
    // none was fetched.
    void GetUpdateUrl(CString* pstrUrl) const { *pstrUrl = m_strUpdateUrl; }

private:
    CString m_strUpdateUrl;
};
