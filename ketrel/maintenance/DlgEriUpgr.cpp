// The ERI upgrade's handlers. The file is checked by loading it as the
// program loads the modem's own, and what goes to the modem is the image
// the table writes back, so a file the program cannot read never reaches
// the modem.
#include "DlgEriUpgr.h"

#include <afxdlgs.h>

#include <vector>

#include "AppData.h"
#include "session/DatERI.h"
#include "session/ObjConnMgr.h"
#include "ShuttingDown.h"
#include "Utility.h"
#include "VyxCdma1x.h"

namespace {

// Checks an ERI file, rebuilds its image and writes that to the modem file of each ticked NAM,
// reporting each step in the status box. OnStart reads the controls into the members, Upgrade does
// the work from those members, and only a full success reads the versions from the modem again.
// LoadEri serves both sides: with the user's path it checks the file, with the names in
// kModemFiles it reads what the modem holds.
const char kLogSource[] = "DlgEriUpgr";
const int kLogError = 3;
const DWORD kFileTimeoutMs = 5000;
// Entry 0 is NAM 1 and entry 1 is NAM 2, the same order as bTicked in Upgrade; the two must stay
// in step.
const char* const kModemFiles[2] = {"eri_nam1", "eri_nam2"};

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

void LogError(LPCSTR lpszText, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, kLogSource, kLogError, nLine, nValue);
}

CString VersionText(LPCSTR lpszFile)
{
    // The table is loaded only for its version and dropped on return; a failed load becomes the
    // "unavailable" text.
    CDatERI eri;
    if (!CObjConnMgr::LoadEri(&eri, lpszFile, 0, NULL))
        return LoadText(IDS_ERI_UNAVAILABLE);
    CString text;
    text.Format(LoadText(IDS_ERI_VERSION_FMT), (unsigned)eri.GetVersion());
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgEriUpgr, CDialog)
    ON_BN_CLICKED(IDC_ERI_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_ERI_START, OnStart)
    ON_BN_CLICKED(IDC_ERI_NAM1, OnSelectionChanged)
    ON_BN_CLICKED(IDC_ERI_NAM2, OnSelectionChanged)
    ON_EN_CHANGE(IDC_ERI_PATH, OnSelectionChanged)
END_MESSAGE_MAP()

CDlgEriUpgr::CDlgEriUpgr(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgEriUpgr::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without program data both NAMs stay visible.
    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_bSingleNam) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_ERI_NAM2), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_ERI_NAM2_VERSION), SW_HIDE);
    }
    // Setting the path reads the controls back: the ticks go first.
    CheckDlgButton(IDC_ERI_NAM1, m_bNam1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ERI_NAM2, m_bNam2 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_ERI_PATH, m_strPath);
    RefreshVersions();
    UpdateStartButton();
    return TRUE;
}

void CDlgEriUpgr::ReadControls()
{
    GetDlgItemText(IDC_ERI_PATH, m_strPath);
    m_bNam1 = IsDlgButtonChecked(IDC_ERI_NAM1) == BST_CHECKED;
    // A hidden NAM 2 is never written, whatever its box holds.
    HWND hNam2 = ::GetDlgItem(m_hWnd, IDC_ERI_NAM2);
    m_bNam2 = ::IsWindowVisible(hNam2) && IsDlgButtonChecked(IDC_ERI_NAM2) == BST_CHECKED;
}

void CDlgEriUpgr::RefreshVersions()
{
    m_strNam1Version = VersionText(kModemFiles[0]);
    m_strNam2Version = VersionText(kModemFiles[1]);
    SetDlgItemText(IDC_ERI_NAM1_VERSION, m_strNam1Version);
    SetDlgItemText(IDC_ERI_NAM2_VERSION, m_strNam2Version);
}

void CDlgEriUpgr::UpdateStartButton()
{
    // The members are refreshed first, since the button's state is worked out from them. Only a
    // path and a tick are asked for here; whether the file is usable is found out in Upgrade.
    ReadControls();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ERI_START), !m_strPath.IsEmpty() && (m_bNam1 || m_bNam2));
}

void CDlgEriUpgr::OnSelectionChanged()
{
    UpdateStartButton();
}

void CDlgEriUpgr::OnBrowse()
{
    CFileDialog dlg(TRUE, "bin", NULL, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, LoadText(IDS_ERI_FILTER), this);
    INT_PTR nAnswer = dlg.DoModal();
    // The window may have been destroyed while the file dialog ran its message loop, so this is
    // tested before a control is touched.
    if (IsShuttingDown() || !::IsWindow(m_hWnd) || nAnswer != IDOK)
        return;
    SetDlgItemText(IDC_ERI_PATH, dlg.GetPathName());
    UpdateStartButton();
}

void CDlgEriUpgr::AppendText(const CString& strText, bool bLineEnd)
{
    // The whole text is kept here and set anew each time. Without a line end the next text
    // continues the line, which puts the result right after "verifying" or "upgrading".
    m_strStatus += strText;
    if (bLineEnd)
        m_strStatus += "\r\n";
    SetDlgItemText(IDC_ERI_STATUS, m_strStatus);
    // Setting the text returns the view to the top, so it is scrolled down by the full line count
    // to show the newest line. The immediate repaint matters because Upgrade handles no messages
    // while it works.
    HWND hStatus = ::GetDlgItem(m_hWnd, IDC_ERI_STATUS);
    ::SendMessageA(hStatus, EM_LINESCROLL, 0, ::SendMessageA(hStatus, EM_GETLINECOUNT, 0, 0));
    ::UpdateWindow(hStatus);
}

void CDlgEriUpgr::Append(UINT nText, bool bLineEnd)
{
    AppendText(LoadText(nText), bLineEnd);
}

void CDlgEriUpgr::OnStart()
{
    ReadControls();
    m_strStatus.Empty();
    SetDlgItemText(IDC_ERI_STATUS, "");
    if (Upgrade()) {
        Append(IDS_ERI_COMPLETED, true);
        RefreshVersions();
    }
}

bool CDlgEriUpgr::Upgrade()
{
    Append(IDS_ERI_VERIFYING, false);
    CDatERI eri;
    DWORD dwSize = 0;
    if (!CObjConnMgr::LoadEri(&eri, m_strPath, 1, &dwSize)) {
        LogError("LoadEri Failed", __LINE__);
        Append(IDS_ERI_FAILED, true);
        Append(IDS_ERI_INVALID_FILE, true);
        Append(IDS_ERI_UPGRADE_FAILED, true);
        return false;
    }
    // The buffer goes with the vector on every path.
    std::vector<BYTE> image(dwSize ? dwSize : 1);
    WORD wSaved = 0;
    WORD wCrc = 0;
    // The size is tested before the cast: 65536 would become 0 as a WORD. Save is then not called,
    // and the log shows 0 for bytes saved and CRC.
    if (dwSize > 0xFFFF || !eri.Save(image.data(), (WORD)dwSize, wSaved, &wCrc)) {
        Append(IDS_ERI_FAILED, true);
        Append(IDS_ERI_PROCESS_ERROR, true);
        Append(IDS_ERI_UPGRADE_FAILED, true);
        LogError("daEri.Save() Failed", __LINE__);
        LogError("Bytes Reqd: %u", __LINE__, (int)dwSize);
        LogError("Bytes Saved: %u", __LINE__, wSaved);
        LogError("Bytes CRC: %u", __LINE__, wCrc);
        return false;
    }
    Append(IDS_ERI_OK, true);
    const BOOL bTicked[2] = {m_bNam1, m_bNam2};
    // NAM 1 goes first, and a failure ends the run: if NAM 1 fails, NAM 2 is not attempted; if NAM
    // 2 fails, NAM 1 has already been written.
    for (int nNam = 0; nNam < 2; nNam++) {
        if (!bTicked[nNam])
            continue;
        CString strLine;
        strLine.Format(LoadText(IDS_ERI_UPGRADING_FMT), (unsigned)(nNam + 1), (unsigned)eri.GetVersion());
        AppendText(strLine, false);
        // The length sent is the count Save reported, not the size LoadEri gave.
        if (VyxSetEFile(kModemFiles[nNam], image.data(), wSaved, kFileTimeoutMs) != VYX_RC_OK) {
            Append(IDS_ERI_FAILED, true);
            Append(IDS_ERI_DOWNLOAD_ERROR, true);
            Append(IDS_ERI_UPGRADE_FAILED, true);
            return false;
        }
        Append(IDS_ERI_OK, true);
    }
    return true;
}
