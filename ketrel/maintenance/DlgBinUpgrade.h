// The Firmware Upgrade and PRL Upgrade dialog: the user picks an image or a
// PRL file, reads its release against the modem's, answers Yes or No and
// watches the download, which CPstUpgrade runs inside the Yes handler while
// this window keeps answering its messages. The window refuses to close
// while the download runs: a flash cut off midway leaves no firmware.
#pragma once

#include <afxwin.h>

#include <afxcmn.h>

#include "PstUpgrade.h"
#include "resource.h"

class CDlgBinUpgrade : public CDialog {
public:
    enum { IDD = IDD_BIN_UPGRADE };
    enum { KindFirmware = 0, KindPrl = 1 };

    explicit CDlgBinUpgrade(CWnd* pParent = NULL);
    ~CDlgBinUpgrade() override;

    // 0 firmware, 1 PRL; before the dialog runs.
    void SetUpgradeKind(int nKind) { m_nKind = nKind; }
    // Whether release a is newer than release b.
    static bool IsNewerRelease(const char* a, const char* b);
    // Whether an upgrade dialog is writing to the card now; the program's
    // exit waits for it.
    static bool IsUpgradeRunning() { return s_nRunning > 0; }
    // Counts an upgrade as running for as long as it lives.
    class CRunningMark {
    public:
        CRunningMark() { s_nRunning++; }
        ~CRunningMark() { s_nRunning--; }
        CRunningMark(const CRunningMark&) = delete;
        CRunningMark& operator=(const CRunningMark&) = delete;
    };

    int m_nKind = KindFirmware;
    // Seams for tests, handed to the download when it is made: the COM
    // port to use instead of searching, a cap on its reply waits, the pause
    // after a good download and the PRL road's host.
    CString m_strPortName;
    DWORD m_dwWaitCap = 0;
    DWORD m_dwFinalPauseMs = 10000;
    IPrlUpgradeHost* m_pPrlHost = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    // Called when OK is pressed: checks the file and asks, or closes when done.
    afx_msg void OnCheckFile();
    afx_msg void OnYes();
    afx_msg void OnNo();
    afx_msg void OnBrowse();
    afx_msg void OnCancelButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnUpgradeStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpgradeActivity(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpgradeProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(LPCSTR lpszText);
    void SetStatusId(UINT nId);
    void ShowControl(int nId, bool bShow);
    void EnableControl(int nId, bool bEnable);
    // The close box, Esc and the session-loss closer all end here.
    void TryClose();

    static int s_nRunning;

    CString m_strPath;
    CPstUpgrade* m_pUpgrade = nullptr;
    bool m_bDone = false;
    bool m_bMayClose = true;
    int m_nActivity = 0;
};
