// The software-update download window (modeless): fetches the update
// program into "bin2\" with progress, bytes, rate and time left, checks
// its signature when complete and tells the main window, which closes it.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include "HttpDownload.h"
#include "resource.h"

class CDlgUpdateDL : public CDialog {
public:
    enum { IDD = IDD_UPDATE_DL };
    explicit CDlgUpdateDL(CWnd* pParent = NULL);
    ~CDlgUpdateDL() override;

    // 1 when both texts are given (the source is taken and "Update File"
    // emptied), else -2.
    int SetSource(const CString& strUrl, const CString& strTarget);
    bool IsDownloading() const { return m_bDownloading; }

    // Progress in percent of a known total; a total of 0 is unknown. In 64
    // bits: received × 100 overflows 32 bits past about 42 MB.
    static int Percent(DWORD dwReceived, DWORD dwTotal);
    // "%H:%M:%S" of a number of seconds.
    static CString FormatTimeLeft(DWORD dwSeconds);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    afx_msg LRESULT OnHttpEvent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Finish();
    void Fail(UINT nStringId);
    void AskToClose();
    void UpdateProgress();

    CHttpDownload m_download;
    CString m_strUrl;
    CString m_strTarget;
    bool m_bSourceSet;
    bool m_bDownloading;
    DWORD m_dwTotal;
    DWORD m_dwReceived;
    DWORD m_dwStartTick;
    // The rate is measured over periods of more than three seconds.
    bool m_bRateStarted;
    DWORD m_dwRateTick;
    DWORD m_dwRateBytes;
    CProgressCtrl m_progress;
};
