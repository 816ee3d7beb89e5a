// The upgrade dialog's handlers: each reads its controls, calls CPstUpgrade
// and writes the outcome back. Status codes become texts through the string
// table, one string per code.
#include "DlgBinUpgrade.h"

#include <afxdlgs.h>

#include "AppData.h"
#include "session/ProcNotif.h"
#include "ReleaseName.h"
#include "ShuttingDown.h"
#include "UpgradeMessages.h"
#include "Utility.h"
#include "VyxCdma1x.h"
#include "config/DlgCodePrompt.h"

namespace {

const char kLogSource[] = "DlgKetrel";
const int kLogError = 3;
const int kCodeLength = 6;
// The highest code OnUpgradeStatus turns into a text. It adds the code to IDS_UPGRADE_STATUS_0, so
// the string ids must run on without a gap up to this offset.
const int kMaxStatus = 31;

struct KindTexts {
    UINT nCaption;
    UINT nInstructions;
    LPCSTR lpszExtension;
    UINT nFilter;
    UINT nNotUpdated;
};

// Indexed directly by m_nKind, so the rows must stay in the order of the KindFirmware and KindPrl
// values. Code that indexes it tests for those two kinds first.
const KindTexts kKinds[] = {
    {IDS_BIN_FIRMWARE_CAPTION, IDS_BIN_FIRMWARE_SELECT, "bin", IDS_BIN_FIRMWARE_FILTER, IDS_BIN_FIRMWARE_NOT_UPDATED},
    {IDS_BIN_PRL_CAPTION, IDS_BIN_PRL_SELECT, "prl", IDS_BIN_PRL_FILTER, IDS_BIN_PRL_NOT_UPDATED},
};

// An id missing from the string table gives an empty text, because a failed load leaves the new
// string as it was.
CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The kind's extension at the very end of the path, case ignored.
bool EndsWithExtension(CString strPath, LPCSTR lpszExtension)
{
    // The path came by value, so the caller's spelling is untouched. The extension is not lowered,
    // so kKinds must hold it in lower case: "C:\A.BIN" ends in ".bin" and passes.
    strPath.MakeLower();
    CString strEnd = CString(".") + lpszExtension;
    return strPath.GetLength() >= strEnd.GetLength() && strPath.Right(strEnd.GetLength()) == strEnd;
}

}  // namespace

int CDlgBinUpgrade::s_nRunning = 0;

BEGIN_MESSAGE_MAP(CDlgBinUpgrade, CDialog)
    ON_BN_CLICKED(IDC_BIN_OK, OnCheckFile)
    ON_BN_CLICKED(IDC_BIN_YES, OnYes)
    ON_BN_CLICKED(IDC_BIN_NO, OnNo)
    ON_BN_CLICKED(IDC_BIN_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_BIN_CANCEL, OnCancelButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_PRL_STATUS, OnUpgradeStatus)
    ON_MESSAGE(UM_FW_STATUS, OnUpgradeStatus)
    ON_MESSAGE(UM_PRL_PENDING, OnUpgradeActivity)
    ON_MESSAGE(UM_FW_PENDING, OnUpgradeActivity)
    ON_MESSAGE(UM_UPGRADE_STEP, OnUpgradeProgress)
    ON_MESSAGE(UM_UPGRADE_PROGRESS, OnUpgradeProgress)
END_MESSAGE_MAP()

CDlgBinUpgrade::CDlgBinUpgrade(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgBinUpgrade::~CDlgBinUpgrade()
{
    delete m_pUpgrade;
}

bool CDlgBinUpgrade::IsNewerRelease(const char* a, const char* b)
{
    return CReleaseName::IsNewer(a, b);
}

BOOL CDlgBinUpgrade::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nKind == KindFirmware || m_nKind == KindPrl) {
        SetWindowText(LoadText(kKinds[m_nKind].nCaption));
        SetDlgItemText(IDC_BIN_INSTRUCTIONS, LoadText(kKinds[m_nKind].nInstructions));
    } else {
        SetWindowText("");
    }
    if (g_pAppData)
        m_strPath = g_pAppData->m_strAppDir;
    delete m_pUpgrade;
    m_pUpgrade = new CPstUpgrade;
    // The port, wait cap, final pause and host are copied into the new upgrade object here, so the
    // caller has to set these members before the dialog opens.
    m_pUpgrade->SetPortName(m_strPortName);
    m_pUpgrade->SetWaitCap(m_dwWaitCap);
    m_pUpgrade->SetFinalPause(m_dwFinalPauseMs);
    m_pUpgrade->SetHost(m_pPrlHost);
    SetStatusId(IDS_BIN_SELECT_FILE);
    SetDlgItemText(IDC_BIN_ACTIVITY, "");
    if (CProgressCtrl* pProgress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_BIN_PROGRESS))) {
        pProgress->SetRange(0, 100);
        pProgress->SetStep(1);
        pProgress->SetPos(0);
    }
    // Yes and No stay hidden until OnCheckFile has a question for them to answer.
    ShowControl(IDC_BIN_YES, false);
    ShowControl(IDC_BIN_NO, false);
    m_bDone = false;
    return TRUE;
}

void CDlgBinUpgrade::OnDestroy()
{
    delete m_pUpgrade;
    // OnYes tests this pointer after the code prompt, whose message loop may have let the window
    // be destroyed.
    m_pUpgrade = nullptr;
    CDialog::OnDestroy();
}

void CDlgBinUpgrade::SetStatus(LPCSTR lpszText)
{
    SetDlgItemText(IDC_BIN_STATUS, lpszText);
}

void CDlgBinUpgrade::SetStatusId(UINT nId)
{
    SetStatus(LoadText(nId));
}

void CDlgBinUpgrade::ShowControl(int nId, bool bShow)
{
    if (CWnd* pControl = GetDlgItem(nId))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgBinUpgrade::EnableControl(int nId, bool bEnable)
{
    if (CWnd* pControl = GetDlgItem(nId))
        pControl->EnableWindow(bEnable);
}

void CDlgBinUpgrade::OnBrowse()
{
    if (m_nKind != KindFirmware && m_nKind != KindPrl)
        return;
    const KindTexts& kind = kKinds[m_nKind];
    CFileDialog dialog(TRUE, kind.lpszExtension, NULL,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, LoadText(kind.nFilter), this);
    // Starts in the folder of the current path: "C:\fw\a.bin" is cut to "C:\fw\". Without a
    // backslash the text is used whole.
    CString strFolder = m_strPath;
    int nSlash = strFolder.ReverseFind('\\');
    if (nSlash >= 0)
        strFolder = strFolder.Left(nSlash + 1);
    // The structure keeps a bare pointer, so strFolder must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = strFolder;
    if (dialog.DoModal() == IDOK)
        m_strPath = dialog.GetPathName();
    SetStatus("");
    // Runs after a cancelled browse too; the box then shows m_strPath unchanged, in place of what
    // was typed.
    SetDlgItemText(IDC_BIN_PATH, m_strPath);
}

void CDlgBinUpgrade::OnCheckFile()
{
    // After a successful upgrade the same button carries the "done" text set by OnYes, and
    // pressing it closes the dialog instead of checking a file.
    if (m_bDone) {
        EndDialog(IDCANCEL);
        return;
    }
    CString strPath;
    GetDlgItemText(IDC_BIN_PATH, strPath);
    bool bKnownKind = m_nKind == KindFirmware || m_nKind == KindPrl;
    // The kind is tested before the extension because kKinds may be indexed only with a known
    // kind.
    if (strPath.IsEmpty() || !bKnownKind || !EndsWithExtension(strPath, kKinds[m_nKind].lpszExtension)) {
        SetStatusId(IDS_BIN_FILE_CORRUPTED);
        return;
    }
    // OnYes downloads from this member and does not read the box again, so the file upgraded is
    // the one checked here.
    m_strPath = strPath;
    EnableControl(IDC_BIN_OK, false);
    EnableControl(IDC_BIN_BROWSE, false);

    CString strQuestion;
    if (m_nKind == KindFirmware) {
        SetStatusId(IDS_BIN_CHECKING_VERSION);
        // Paints the "checking" text at once: the file read and the modem query below hold this
        // thread before it gets back to its message loop.
        if (CWnd* pStatus = GetDlgItem(IDC_BIN_STATUS))
            pStatus->UpdateWindow();
        CString strRelease = CPstUpgrade::ReadImageVersion(strPath);
        if (strRelease.IsEmpty()) {
            SetStatusId(IDS_BIN_FILE_CORRUPTED);
            return;
        }
        char version[256] = {0};
        DWORD dwTimeout = g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
        if (VyxGetFirmwareVersion(version, sizeof version, dwTimeout) != VYX_RC_OK) {
            SetStatusId(IDS_BIN_NO_MODEM_VERSION);
            return;
        }
        version[sizeof version - 1] = 0;
        // The resource string must take two strings in this order: the modem's present version,
        // then the file's release.
        strQuestion.Format(LoadText(IDS_BIN_OVERWRITE_FMT), version, (LPCSTR)strRelease);
    } else {
        CString strId = CPstUpgrade::ReadPrlId(strPath);
        if (strId.IsEmpty()) {
            SetStatusId(IDS_BIN_FILE_CORRUPTED);
            return;
        }
        strQuestion.Format(LoadText(IDS_BIN_UPLOAD_PRL_FMT), (LPCSTR)strId);
    }
    SetStatus(strQuestion);
    ShowControl(IDC_BIN_YES, true);
    ShowControl(IDC_BIN_NO, true);
}

void CDlgBinUpgrade::OnNo()
{
    if (m_nKind == KindFirmware || m_nKind == KindPrl)
        SetStatusId(kKinds[m_nKind].nNotUpdated);
    ShowControl(IDC_BIN_YES, false);
    ShowControl(IDC_BIN_NO, false);
    EnableControl(IDC_BIN_OK, true);
    EnableControl(IDC_BIN_PATH, true);
    EnableControl(IDC_BIN_BROWSE, true);
}

void CDlgBinUpgrade::OnYes()
{
    // The download dispatches messages while it waits, so a second Yes could arrive during a run;
    // m_bMayClose is false for that whole time and turns it away.
    if (!m_pUpgrade || !m_bMayClose)
        return;
    ShowControl(IDC_BIN_YES, false);
    ShowControl(IDC_BIN_NO, false);
    ShowControl(IDC_BIN_CANCEL, false);
    m_bMayClose = false;
    HWND hWnd = GetSafeHwnd();
    // Stays in place when no download runs, as after a cancelled code prompt. Being neither 0 nor
    // 4, it takes the last branch below, which brings Cancel back.
    int nResult = 5;
    {
        CRunningMark running;
        if (m_nKind == KindFirmware) {
            nResult = m_pUpgrade->DownloadFirmware(m_strPath, hWnd);
        } else if (m_nKind == KindPrl) {
            WORD wLocked = 1;
            DWORD dwTimeout = g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
            VYX_RCODE rc = VyxPstGetPRLLocked(&wLocked, dwTimeout);
            if (rc != VYX_RC_OK) {
                CUtility::LogMessage("PstPRLLocked failed(%u)", kLogSource, kLogError, __LINE__, (int)rc);
                // A failed query counts as locked, so the user is asked for the code rather than
                // the download being tried without one.
                wLocked = 1;
            }
            CString strCode;
            bool bGoOn = true;
            if (wLocked) {
                CDlgCodePrompt prompt(this);
                prompt.m_strCaption = LoadText(IDS_BIN_AUTH_CAPTION);
                prompt.m_strPrompt = LoadText(IDS_BIN_AUTH_PROMPT);
                prompt.m_nMaxChars = kCodeLength;
                bGoOn = prompt.DoModal() == IDOK;
                if (bGoOn)
                    strCode = prompt.m_strCode;
                else
                    SetStatus("");
            }
            // The code prompt's loop may have ended the program meanwhile.
            if (bGoOn && ::IsWindow(hWnd) && m_pUpgrade && !IsShuttingDown())
                nResult = m_pUpgrade->DownloadPrl(m_strPath, hWnd, wLocked != 0, strCode);
            for (int i = 0; i < strCode.GetLength(); i++)
                strCode.SetAt(i, '\0');
        }
    }
    // The waits dispatched every message: the window may be gone by now.
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
        return;

    if (nResult == 0) {
        // Cancel stays hidden after success; OnCheckFile sees this flag and lets the relabelled OK
        // button close the dialog.
        m_bDone = true;
        SetStatusId(IDS_BIN_UPGRADED);
        SetDlgItemText(IDC_BIN_OK, LoadText(IDS_BIN_DONE));
        EnableControl(IDC_BIN_OK, true);
    } else if (nResult == 4) {
        SetStatusId(IDS_BIN_NO_FILE);
    } else {
        // No status is set here, so the last text shown during the run stays in view.
        EnableControl(IDC_BIN_CANCEL, true);
        ShowControl(IDC_BIN_CANCEL, true);
    }
    if (ProcNotif* pNotif = g_pProcNotif)
        if (!IsShuttingDown())
            pNotif->RestartNotifications();
    // Set back only once the download has returned; until then TryClose refuses to end the dialog.
    m_bMayClose = true;
    EnableControl(IDC_BIN_OK, true);
    EnableControl(IDC_BIN_PATH, true);
    EnableControl(IDC_BIN_BROWSE, true);
    SetDlgItemText(IDC_BIN_ACTIVITY, "");
}

LRESULT CDlgBinUpgrade::OnUpgradeStatus(WPARAM, LPARAM lParam)
{
    // The code is read through the pointer, so the sender must keep it valid until this handler
    // returns. A null pointer becomes -1, which, like 32 or the progress and pending codes, shows
    // IDS_BIN_MISSED_ONE.
    LONG nCode = lParam ? *reinterpret_cast<const LONG*>(lParam) : -1;
    if (nCode >= 0 && nCode <= kMaxStatus && nCode != CPstUpgrade::StatusProgress &&
        nCode != CPstUpgrade::StatusPending)
        SetStatusId(IDS_UPGRADE_STATUS_0 + (UINT)nCode);
    else
        SetStatusId(IDS_BIN_MISSED_ONE);
    SetDlgItemText(IDC_BIN_ACTIVITY, "");
    return 0;
}

LRESULT CDlgBinUpgrade::OnUpgradeActivity(WPARAM, LPARAM)
{
    // Draws 0 to 6 dashes in turn as a sign of life: a count of 6 gives six, 7 gives an empty text
    // and 8 gives one.
    SetDlgItemText(IDC_BIN_ACTIVITY, CString('-', m_nActivity % 7));
    m_nActivity++;
    return 0;
}

LRESULT CDlgBinUpgrade::OnUpgradeProgress(WPARAM, LPARAM)
{
    CProgressCtrl* pProgress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_BIN_PROGRESS));
    if (!pProgress)
        return 0;
    pProgress->ShowWindow(SW_SHOW);
    // StepIt wraps to the start once it passes the end of the range, so a full bar is left at 100
    // however many more messages come.
    if (pProgress->GetPos() != 100)
        pProgress->StepIt();
    return 0;
}

// The close box, the Cancel button and the Esc key all end here, so one flag guards every one of
// them during an upgrade. The dialog's result is IDCANCEL even after a successful run.
void CDlgBinUpgrade::TryClose()
{
    if (!m_bMayClose) {
        CUtility::AppMessageBoxId(IDS_UPGRADE_IN_PROGRESS, GetSafeHwnd(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDCANCEL);
}

void CDlgBinUpgrade::OnClose()
{
    TryClose();
}

// Overridden because the base class would end the dialog at once on Esc, even in the middle of a
// download.
void CDlgBinUpgrade::OnCancel()
{
    TryClose();
}

void CDlgBinUpgrade::OnCancelButton()
{
    TryClose();
}
