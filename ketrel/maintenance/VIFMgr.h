// The version-information manager: a hidden window inside the application
// data that holds the installed release's version file, fetches the
// server's one into "bin2\" below the program folder, compares the package
// numbers and posts UM_VIF_CHECK_RESULT to the window that asked.
#pragma once

#include <afxwin.h>

#include "DatVIF.h"
#include "HttpDownload.h"

class CVIFMgr : public CWnd {
public:
    CVIFMgr();
    virtual ~CVIFMgr();

    // Reads the installed package's version file; returns and keeps
    // whether it loaded.
    BOOL LoadLocalVIF(LPCSTR lpszPath);
    // Fetches the server's version file from "Update URL" and posts the
    // result (wParam 1 newer, 0 not, -1 no connection, -2 unreadable) with
    // the cookie to the owner. Does nothing while a check runs or without
    // an owner.
    void StartCheck(CWnd* pOwner, DWORD dwCookie);
    // Records the check's time and compares the fetched file with the
    // installed one; TRUE when the server's package is larger, or when no
    // installed file was loaded.
    BOOL IsUpdateNewer();
    DWORD GetLocalPackage() const { return m_bLocalLoaded ? m_localVif.GetPackage() : 0; }
    // The download address the fetched version file gives; empty while
    // none was fetched.
    void GetUpdateUrl(CString* pstrUrl) const { *pstrUrl = m_strUpdateUrl; }
    bool IsBusy() const { return m_bBusy; }

    // "bin2\" below the program folder, where both downloads go.
    static CString DownloadFolder();

protected:
    afx_msg LRESULT OnHttpEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PostResult(int nResult);
    void RecordCheck();

    bool m_bBusy;
    CHttpDownload m_download;
    BOOL m_bLocalLoaded;
    CDatVIF m_localVif;
    // The window that asked, by handle: it may be gone when the result comes.
    HWND m_hOwner;
    DWORD m_dwCookie;
    CString m_strTarget;
    CString m_strUpdateUrl;
};
