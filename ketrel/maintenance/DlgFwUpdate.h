// The Firmware Update dialog: offers the vehicle modem's firmware image,
// which the modem library then downloads while the dialog follows its
// status codes, or the card's radio firmware, whose update program the main
// window starts once the user agrees.
#pragma once

#include <afxwin.h>

#include <afxcmn.h>

#include <atomic>

#include "resource.h"

// A status code of the download delivered as a message rather than a
// call (wParam: a word that is not read, lParam: the code).
#define UM_CNS_FWUPDATE_INFO (WM_USER + 509)

// What one status code of the download shows: its text's string and
// whether it ends the download (the user may then try again or close).
struct FwUpdateStatus {
    UINT nText;  // 0: an empty text
    bool bFinal;
};
FwUpdateStatus FwUpdateStatusOf(DWORD dwCode);
// The progress bar's top for an image: one step per block, and eight more.
int FwUpdateProgressRange(DWORD dwImageSize);

class CDlgFwUpdate : public CDialog {
public:
    enum { IDD = IDD_FW_UPDATE };
    enum { ChoiceNone = 0, ChoiceNow = 1, ChoiceLater = 2, ChoiceAskAgain = 3 };
    // Sizes of the header's texts the dialog keeps.
    enum { kVersionMax = 84, kBuildDateMax = 8, kHeaderSize = 400 };

    CDlgFwUpdate(const CString& strTitle, CWnd* pParent);
    ~CDlgFwUpdate() override;

    // The vehicle modem's image: its first 400 bytes, its size and path.
    void SetNewFirmware(const BYTE* pHeader, DWORD dwLength, const CString& strPath);
    // The card's radio firmware: its update program and the two versions.
    void SetVersions(const CString& strProgram, const CString& strCurrent, const CString& strNew);
    // The vehicle modem's firmware now, as the modem reports it.
    void SetCurrentFirmware(const CString& strBuildDate, const CString& strVersion);
    int GetChoice() const { return m_nChoice; }

    // A status code of the download. On the modem library's thread it only
    // sets texts, the bar and the buttons; the end of a good download is
    // posted to the window, whose thread shows the box and closes it.
    void OnFwUpdateInfo(DWORD dwNotRead, DWORD dwCode);
    // The same for whatever firmware dialog is open now; nothing when none.
    static void ShowFwUpdateInfo(DWORD dwCode);

    CString m_strTitle;
    CString m_strNewBuildDate;
    CString m_strNewVersion;
    CString m_strCurrentBuildDate;
    CString m_strCurrentVersion;
    int m_nRadioMode = 0;
    int m_nChoice = ChoiceNone;
    DWORD m_dwImageSize = 0;
    CString m_strImagePath;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    afx_msg void OnUpdateNow();
    afx_msg void OnUpdateLater();
    afx_msg void OnAskAgain();
    afx_msg void OnDownload();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDownloadDone(WPARAM, LPARAM);
    afx_msg LRESULT OnFwUpdateInfoMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static void ShowStatus(HWND hDlg, DWORD dwCode);
    void SetChoice(int nChoice, int nButton, UINT nText);
    // The choice part (question, choices, push button) or the download part.
    void ShowDownloadPart(bool bDownload);
    // From the confirmed start until a final code or the last one: the
    // push button is hidden or disabled all that time.
    bool IsDownloading() const;

    static std::atomic<HWND> s_hOpen;
};
