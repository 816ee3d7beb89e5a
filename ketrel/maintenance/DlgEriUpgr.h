// The roaming-indicator (ERI) upgrade dialog: checks an ERI file by reading
// it into a table, rebuilds its image from the table and writes it into the
// modem's file system for NAM 1, NAM 2 or both. It stays open after a run.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgEriUpgr : public CDialog {
public:
    enum { IDD = IDD_ERI_UPGRADE };
    explicit CDlgEriUpgr(CWnd* pParent = NULL);

    CString m_strPath;
    BOOL m_bNam1 = FALSE;
    BOOL m_bNam2 = FALSE;
    CString m_strNam1Version;
    CString m_strNam2Version;
    CString m_strStatus;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}

    afx_msg void OnBrowse();
    afx_msg void OnStart();
    afx_msg void OnSelectionChanged();
    DECLARE_MESSAGE_MAP()

    void RefreshVersions();
    void UpdateStartButton();

private:
    // Runs the upgrade, appending to the status box; false at the first failure.
    bool Upgrade();
    void Append(UINT nText, bool bLineEnd);
    void AppendText(const CString& strText, bool bLineEnd);
    void ReadControls();
};
