// The Firmware Update dialog: offers the vehicle modem's firmware image or
// the card's update program. Not built yet: the window says so; it keeps
// what the main window gives it.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgFwUpdate : public CDlgNotYet {
public:
    enum { IDD = IDD_FW_UPDATE_NOT_YET };
    CDlgFwUpdate(const CString& strTitle, CWnd* pParent) : CDlgNotYet(IDD, pParent), m_strTitle(strTitle) {}

    void SetNewFirmware(const BYTE* pHeader, DWORD dwLength, const CString& strPath);
    void SetVersions(const CString& strProgram, const CString& strCurrent, const CString& strNew);
    void SetCurrentFirmware(const CString& strBuildDate, const CString& strVersion);

    CString m_strTitle;
    BYTE m_header[400] = {};
    DWORD m_dwImageLength = 0;
    CString m_strImagePath;
    CString m_strProgram;
    CString m_strCurrentVersion;
    CString m_strNewVersion;
    CString m_strCurrentBuildDate;

protected:
    BOOL OnInitDialog() override;
};
