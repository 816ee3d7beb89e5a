#include "DlgFwUpdate.h"

#include <string.h>

void CDlgFwUpdate::SetNewFirmware(const BYTE* pHeader, DWORD dwLength, const CString& strPath)
{
    memcpy(m_header, pHeader, sizeof m_header);
    m_dwImageLength = dwLength;
    m_strImagePath = strPath;
}

void CDlgFwUpdate::SetVersions(const CString& strProgram, const CString& strCurrent, const CString& strNew)
{
    m_strProgram = strProgram;
    m_strCurrentVersion = strCurrent;
    m_strNewVersion = strNew;
}

void CDlgFwUpdate::SetCurrentFirmware(const CString& strBuildDate, const CString& strVersion)
{
    m_strCurrentBuildDate = strBuildDate;
    m_strCurrentVersion = strVersion;
}

BOOL CDlgFwUpdate::OnInitDialog()
{
    CDlgNotYet::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    return TRUE;
}
