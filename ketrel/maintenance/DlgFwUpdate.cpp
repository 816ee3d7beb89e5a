// The firmware update dialog's handlers. The download itself is the modem
// library's: the dialog hands it the image and shows the status codes it
// reports, one step of the bar each.
#include "DlgFwUpdate.h"

#include <string.h>

#include "ShuttingDown.h"
#include "VyxCdma1x.h"

namespace {

// Posted to the dialog by a good download's last status code.
const UINT UM_FW_DOWNLOAD_DONE = WM_APP + 52;
const DWORD kBlockSize = 1400;
// A whole download reports three steps before the blocks (0, 2, 4) and five
// after them (9 to 17): with room for all of them the bar ends full rather
// than wrapping round while the device reboots.
const int kExtraSteps = 8;
const DWORD kLastCode = 17;

const bool kFinal[kLastCode + 1] = {false, true, false, true, false, true, false, false, true,
                                    false, true, false, true, false, true, false, true, false};

CString LoadText(UINT nId)
{
    CString text;
    if (nId)
        text.LoadString(nId);
    return text;
}

// A NUL-ended text of the header, kept to at most nMax characters.
CString HeaderText(const BYTE* pHeader, size_t nAt, size_t nMax)
{
    const char* p = reinterpret_cast<const char*>(pHeader + nAt);
    size_t nRoom = CDlgFwUpdate::kHeaderSize - nAt;
    size_t n = strnlen(p, nRoom);
    return CString(p, (int)(n < nMax ? n : nMax));
}

const int kChoiceButtons[] = {IDC_FW_UPDATE_NOW, IDC_FW_UPDATE_LATER, IDC_FW_ASK_AGAIN};

}  // namespace

FwUpdateStatus FwUpdateStatusOf(DWORD dwCode)
{
    if (dwCode > kLastCode || dwCode == 6)
        return {0, false};
    return {IDS_FW_STATUS_0 + (UINT)dwCode, kFinal[dwCode]};
}

int FwUpdateProgressRange(DWORD dwImageSize)
{
    return (int)((dwImageSize + kBlockSize - 1) / kBlockSize) + kExtraSteps;
}

std::atomic<HWND> CDlgFwUpdate::s_hOpen{NULL};

BEGIN_MESSAGE_MAP(CDlgFwUpdate, CDialog)
    ON_BN_CLICKED(IDC_FW_UPDATE_NOW, OnUpdateNow)
    ON_BN_CLICKED(IDC_FW_UPDATE_LATER, OnUpdateLater)
    ON_BN_CLICKED(IDC_FW_ASK_AGAIN, OnAskAgain)
    ON_BN_CLICKED(IDC_FW_DOWNLOAD, OnDownload)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_FW_DOWNLOAD_DONE, OnDownloadDone)
    ON_MESSAGE(UM_CNS_FWUPDATE_INFO, OnFwUpdateInfoMessage)
END_MESSAGE_MAP()

CDlgFwUpdate::CDlgFwUpdate(const CString& strTitle, CWnd* pParent) : CDialog(IDD, pParent), m_strTitle(strTitle) {}

CDlgFwUpdate::~CDlgFwUpdate() {}

void CDlgFwUpdate::SetNewFirmware(const BYTE* pHeader, DWORD dwLength, const CString& strPath)
{
    m_nRadioMode = 0;
    m_strNewVersion = HeaderText(pHeader, 284, kVersionMax);
    m_strNewBuildDate = HeaderText(pHeader, 368, kBuildDateMax);
    m_dwImageSize = dwLength;
    m_strImagePath = strPath;
    m_nChoice = ChoiceNow;
    m_strTitle = LoadText(IDS_FW_TITLE_ZJ);
}

void CDlgFwUpdate::SetVersions(const CString& strProgram, const CString& strCurrent, const CString& strNew)
{
    m_nRadioMode = 1;
    m_strImagePath = strProgram;
    m_strCurrentVersion = strCurrent;
    m_strNewVersion = strNew;
    m_nChoice = ChoiceNow;
    m_strTitle = LoadText(IDS_FW_TITLE_RADIO);
}

void CDlgFwUpdate::SetCurrentFirmware(const CString& strBuildDate, const CString& strVersion)
{
    m_strCurrentBuildDate = strBuildDate;
    m_strCurrentVersion = strVersion;
}

BOOL CDlgFwUpdate::OnInitDialog()
{
    CDialog::OnInitDialog();
    s_hOpen = m_hWnd;
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    SetDlgItemText(IDC_FW_NEW_DATE, m_strNewBuildDate);
    SetDlgItemText(IDC_FW_NEW_VERSION, m_strNewVersion);
    SetDlgItemText(IDC_FW_CUR_DATE, m_strCurrentBuildDate);
    SetDlgItemText(IDC_FW_CUR_VERSION, m_strCurrentVersion);
    SetDlgItemText(IDC_FW_QUESTION, LoadText(IDS_FW_QUESTION));
    SetChoice(ChoiceNow, IDC_FW_UPDATE_NOW, IDS_FW_DOWNLOAD);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    return TRUE;
}

void CDlgFwUpdate::OnDestroy()
{
    HWND hMine = m_hWnd;
    s_hOpen.compare_exchange_strong(hMine, NULL);
    CDialog::OnDestroy();
}

void CDlgFwUpdate::SetChoice(int nChoice, int nButton, UINT nText)
{
    for (int nId : kChoiceButtons)
        CheckDlgButton(nId, nId == nButton ? BST_CHECKED : BST_UNCHECKED);
    m_nChoice = nChoice;
    SetDlgItemText(IDC_FW_DOWNLOAD, LoadText(nText));
}

void CDlgFwUpdate::OnUpdateNow()
{
    SetChoice(ChoiceNow, IDC_FW_UPDATE_NOW, IDS_FW_DOWNLOAD);
}

void CDlgFwUpdate::OnUpdateLater()
{
    SetChoice(ChoiceLater, IDC_FW_UPDATE_LATER, IDS_FW_FINISH);
}

void CDlgFwUpdate::OnAskAgain()
{
    SetChoice(ChoiceAskAgain, IDC_FW_ASK_AGAIN, IDS_FW_FINISH);
}

void CDlgFwUpdate::ShowDownloadPart(bool bDownload)
{
    const int nDownload[] = {IDC_FW_PROGRESS, IDC_FW_STATUS_GROUP, IDC_FW_STATUS};
    const int nChoose[] = {IDC_FW_UPDATE_NOW, IDC_FW_UPDATE_LATER, IDC_FW_ASK_AGAIN, IDC_FW_QUESTION, IDC_FW_DOWNLOAD};
    for (int nId : nDownload)
        ::ShowWindow(::GetDlgItem(m_hWnd, nId), bDownload ? SW_SHOW : SW_HIDE);
    for (int nId : nChoose)
        ::ShowWindow(::GetDlgItem(m_hWnd, nId), bDownload ? SW_HIDE : SW_SHOW);
}

void CDlgFwUpdate::OnDownload()
{
    if (m_nChoice == ChoiceLater) {
        EndDialog(IDCANCEL);
        return;
    }
    if (m_nChoice == ChoiceAskAgain) {
        ::DeleteFileA(m_strImagePath);
        EndDialog(IDCANCEL);
        return;
    }
    if (m_nRadioMode) {
        EndDialog(IDOK);
        return;
    }
    ShowDownloadPart(true);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    SetDlgItemText(IDC_FW_STATUS, "");
    CString strQuestion;
    strQuestion.Format(LoadText(IDS_FW_CONFIRM_FMT), (LPCSTR)m_strNewBuildDate, (LPCSTR)m_strNewVersion);
    int nAnswer = ::MessageBoxA(m_hWnd, strQuestion, LoadText(IDS_PRODUCT_NAME),
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // The box answers the window's messages: the program may have ended
    // meanwhile, and this window with it.
    if (IsShuttingDown() || !::IsWindow(m_hWnd))
        return;
    if (nAnswer != IDYES) {
        ShowDownloadPart(false);
        return;
    }
    CProgressCtrl* pBar = (CProgressCtrl*)GetDlgItem(IDC_FW_PROGRESS);
    ::SendMessageA(pBar->GetSafeHwnd(), PBM_SETRANGE32, 0, FwUpdateProgressRange(m_dwImageSize));
    ::SendMessageA(pBar->GetSafeHwnd(), PBM_SETSTEP, 1, 0);
    ::SendMessageA(pBar->GetSafeHwnd(), PBM_SETPOS, 0, 0);
    VyxZjFwDownload(m_strImagePath);
}

bool CDlgFwUpdate::IsDownloading() const
{
    HWND hButton = ::GetDlgItem(m_hWnd, IDC_FW_DOWNLOAD);
    return ::IsWindowVisible(::GetDlgItem(m_hWnd, IDC_FW_STATUS)) &&
           !(::IsWindowVisible(hButton) && ::IsWindowEnabled(hButton));
}

// Escape and the close box come here too. While the device takes its new
// firmware the window stays: its end, or a failure, gives the way out back.
void CDlgFwUpdate::OnCancel()
{
    if (IsDownloading())
        return;
    m_nChoice = ChoiceLater;
    EndDialog(IDCANCEL);
}

void CDlgFwUpdate::OnTimer(UINT_PTR)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_FW_PROGRESS, PBM_STEPIT, 0, 0);
}

void CDlgFwUpdate::OnFwUpdateInfo(DWORD, DWORD dwCode)
{
    ShowStatus(m_hWnd, dwCode);
}

LRESULT CDlgFwUpdate::OnFwUpdateInfoMessage(WPARAM wParam, LPARAM lParam)
{
    OnFwUpdateInfo((DWORD)wParam, (DWORD)lParam);
    return 0;
}

void CDlgFwUpdate::ShowFwUpdateInfo(DWORD dwCode)
{
    if (HWND hDlg = s_hOpen)
        ShowStatus(hDlg, dwCode);
}

// Works on the window's handle only: a window gone meanwhile takes none of
// these calls, and the library thread never holds the dialog object.
void CDlgFwUpdate::ShowStatus(HWND hDlg, DWORD dwCode)
{
    if (!::IsWindow(hDlg))
        return;
    FwUpdateStatus status = FwUpdateStatusOf(dwCode);
    HWND hStatus = ::GetDlgItem(hDlg, IDC_FW_STATUS);
    ::SetWindowTextA(hStatus, LoadText(status.nText));
    ::UpdateWindow(hStatus);
    ::SendDlgItemMessageA(hDlg, IDC_FW_PROGRESS, PBM_STEPIT, 0, 0);
    HWND hButton = ::GetDlgItem(hDlg, IDC_FW_DOWNLOAD);
    ::EnableWindow(hButton, status.bFinal);
    if (status.bFinal) {
        // A failed download leaves the choice to the user: again, or close.
        ::ShowWindow(hButton, SW_SHOW);
        ::ShowWindow(::GetDlgItem(hDlg, IDCANCEL), SW_SHOW);
    }
    if (dwCode == kLastCode)
        ::PostMessageA(hDlg, UM_FW_DOWNLOAD_DONE, 0, 0);
}

LRESULT CDlgFwUpdate::OnDownloadDone(WPARAM, LPARAM)
{
    ::MessageBoxA(m_hWnd, LoadText(IDS_FW_UPDATED), LoadText(IDS_PRODUCT_NAME), MB_OK | MB_ICONINFORMATION);
    if (IsShuttingDown() || !::IsWindow(m_hWnd))
        return 0;
    EndDialog(IDOK);
    return 0;
}
