// What the main window finds right after the modem session has opened:
// update programs for the card in Bin\ and a firmware image for the
// vehicle modem in ZJBin\; the start of an update program; and the
// Software Updates command with the check's and the download's results.
#include "DlgKetrel.h"
#include "maintenance/VIFMgr.h"

#include <new>

#include "AutoConnectHold.h"
#include "FwImageHeader.h"
#include "UpdateToolScan.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "maintenance/DlgFwUpdate.h"
#include "maintenance/DlgUpdate.h"
#include "maintenance/DlgUpdateDL.h"
#include "maintenance/ReleaseName.h"
#include "resource.h"
#include "session/ModemCall.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

// A macro rather than a function, so that __LINE__ gives the line of the call being logged.
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

namespace {

const int kLogError = 3;
const DWORD kVersionSize = 256;
// The newest releases an update program offered, at most 50 characters.
const char kLastBootValue[] = "Last Boot Upgrade";
const char kLastFirmwareValue[] = "Last Firmware Upgrade";
const DWORD kLastUpgradeSize = 51;
const char kUpdateFolder[] = "Bin\\";
const char kImageFolder[] = "ZJBin\\";
const char kImageFile[] = "zjvesta.bin";
const char kUpdaterArguments[] = "-go -zjvesta";
const char kDownloadFolder[] = "bin2\\";
const char kDownloadFile[] = "update.exe";
const char kVersionFile[] = "build.vif";

CString GlobalKey()
{
    return g_pAppData->m_strRegBase + "\\" + kRegGlobal;
}

// An empty result stands for a value that could not be read, and IsNewerThanModem() takes an empty
// release as nothing to offer.
CString ReadLastUpgrade(LPCSTR lpszValue)
{
    char text[kLastUpgradeSize] = "";
    CRegHelper reg(1);
    return reg.GetString(GlobalKey(), lpszValue, text, sizeof text) ? CString(text) : CString();
}

void WriteLastUpgrade(LPCSTR lpszValue, const CString& strRelease)
{
    CRegHelper reg(1);
    // Cut to 50 characters so that the text and its terminator fit the 51-byte buffer
    // ReadLastUpgrade() reads it back into.
    reg.SetString(GlobalKey(), lpszValue, strRelease.Left(kLastUpgradeSize - 1));
}

// A version of the modem: the text before its first blank, unless that
// blank comes first. FALSE when the read failed.
BOOL ReadModemVersion(VYX_RCODE(WINAPI* pfnRead)(char*, DWORD, DWORD), LPCSTR lpszFailure, CString* pstrVersion)
{
    char text[kVersionSize] = "";
    VYX_RCODE rc = pfnRead(text, sizeof text, ModemTimeout());
    if (rc != 0) {
        LOG1(lpszFailure, kLogError, rc);
        return FALSE;
    }
    // Ends the text inside the buffer even if the call filled all 256 bytes.
    text[sizeof text - 1] = '\0';
    CString version(text);
    int blank = version.Find(' ');
    if (blank > 0)
        version = version.Left(blank);
    *pstrVersion = version;
    return TRUE;
}

// A release newer than what the modem runs; never when the modem's version
// could not be read, since any release would then count as newer.
bool IsNewerThanModem(const CString& strRelease, BOOL bRead, const CString& strModem)
{
    return bRead && !strRelease.IsEmpty() && CReleaseName::IsNewer(strRelease, strModem);
}

CString ZjText(const char* pText, size_t nSize)
{
    // strnlen stops at the end of the field, so a text that fills it without a terminator is not
    // read past.
    return CString(pText, (int)strnlen(pText, nSize));
}

void SaveAutoCheck(const CDlgUpdate& dlg)
{
    // Reads the dialog object after its window has closed, so callers must save before they delete
    // it.
    g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck = dlg.m_bAutoCheck ? 1 : 0;
    g_pAppData->m_prefs.SaveUserPrefs();
}

// Shows a prompt that is already up (a second request while it runs).
void BringForward(CWnd* pWnd)
{
    // The pointer is set before DoModal() creates the window, so a request in between finds an
    // object with nothing to show yet.
    if (!pWnd->GetSafeHwnd())
        return;
    pWnd->ShowWindow(SW_SHOW);
    pWnd->SetActiveWindow();
    pWnd->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace

// Returns 0 for nothing to offer, 1 for an update program whose path is left in
// m_strUpdateToolPath, and 2 for a notice in strText about remembered releases. strText stays
// empty for 0 and 1.
int CDlgKetrel::CheckUpdateTools(CString& strText)
{
    strText.Empty();
    CString lastBoot = ReadLastUpgrade(kLastBootValue);
    CString lastFirmware = ReadLastUpgrade(kLastFirmwareValue);
    CString bootVersion, firmwareVersion;
    BOOL bootRead = ReadModemVersion(VyxGetBootVersion, "Get BootVersion failed: %i", &bootVersion);
    BOOL firmwareRead = ReadModemVersion(VyxGetFirmwareVersion, "Get FirmwareVersion failed: %i", &firmwareVersion);

    CUpdateToolScan scan;
    // When the scan returns false there is no program to start, so the releases remembered in the
    // registry are compared with the modem instead. Either or both can add a line to the notice.
    if (!scan.Scan(ProgramFolder() + kUpdateFolder)) {
        CString lines;
        if (IsNewerThanModem(lastBoot, bootRead, bootVersion))
            lines += "BOOT: " + lastBoot + "\r\n";
        if (IsNewerThanModem(lastFirmware, firmwareRead, firmwareVersion))
            lines += "Firmware: " + lastFirmware + "\r\n";
        if (lines.IsEmpty())
            return 0;
        strText.Format(LoadText(IDS_NEW_UPDATE_FMT), (LPCSTR)DeviceWord(FALSE));
        // Appended after Format(), so a percent sign in a release name is not taken for a format
        // code.
        strText += lines;
        return 2;
    }
    // Firmware is tested before boot: when both programs are newer than the modem, the firmware
    // one is returned.
    if (IsNewerThanModem(scan.m_firmware.strRelease, firmwareRead, firmwareVersion)) {
        m_strUpdateToolPath = scan.m_firmware.strPath;
        m_strModemFwVersion = firmwareVersion;
        m_strNewFwVersion = scan.m_firmware.strRelease;
        return 1;
    }
    if (IsNewerThanModem(scan.m_boot.strRelease, bootRead, bootVersion)) {
        m_strUpdateToolPath = scan.m_boot.strPath;
        return 1;
    }
    // Reached when neither program is offered. The registry value is replaced just by a newer
    // release, so an older program in the folder does not lower what is remembered.
    if (scan.m_boot.IsFound() && CReleaseName::IsNewer(scan.m_boot.strRelease, lastBoot))
        WriteLastUpgrade(kLastBootValue, scan.m_boot.strRelease);
    if (scan.m_firmware.IsFound() && CReleaseName::IsNewer(scan.m_firmware.strRelease, lastFirmware))
        WriteLastUpgrade(kLastFirmwareValue, scan.m_firmware.strRelease);
    return 0;
}

bool CDlgKetrel::ReadFirmwareImageHeader(CString strPath, BYTE* pHeader, DWORD* pdwLength)
{
    return CFwImageHeader::Read(strPath, pHeader, pdwLength) != FALSE;
}

// Returns true when the image's release or build date differs from the modem's; the test is for
// difference, not for newer. strPath is filled in either case. On true, m_pFwUpdateDlg holds the
// image's data, ready to be shown.
bool CDlgKetrel::CheckFirmwareImage(CString& strPath)
{
    strPath = ProgramFolder() + kImageFolder + kImageFile;
    BYTE header[CFwImageHeader::kSize];
    DWORD length = 0;
    if (!ReadFirmwareImageHeader(strPath, header, &length))
        return false;
    VYX_ZJ_TEXT92 version = {};
    version.dwSize = sizeof version;
    VYX_ZJ_TEXT16 date = {};
    date.dwSize = sizeof date;
    CString modemVersion, modemDate;
    if (VyxGetZjFwVersion(&version, ModemTimeout()) == 0)
        modemVersion = ZjText(version.szText, sizeof version.szText);
    if (VyxGetZjFwBuildDate(&date, ModemTimeout()) == 0)
        modemDate = ZjText(date.szText, sizeof date.szText);
    if (CFwImageHeader::Release(header) == modemVersion && CFwImageHeader::BuildDate(header) == modemDate)
        return false;
    // An object from an earlier check is used again and simply gets the new data. It stays with
    // the main window until DestroyCommandWindows() deletes it.
    if (!m_pFwUpdateDlg) {
        m_pFwUpdateDlg = new (std::nothrow) CDlgFwUpdate(LoadText(IDS_FIRMWARE_UPDATE), NULL);
        if (!m_pFwUpdateDlg)
            return false;
    }
    m_pFwUpdateDlg->SetNewFirmware(header, length, strPath);
    // The date comes before the version here; both are strings, so the compiler would not notice a
    // swap.
    m_pFwUpdateDlg->SetCurrentFirmware(modemDate, modemVersion);
    return true;
}

// Asks the user, checks the path and starts the program. True means it was started; a refusal, a
// rejected path and a failed start all give false.
bool CDlgKetrel::LaunchUpdateTool(CString strPath)
{
    if (strPath.IsEmpty())
        return false;
    SetViewMode(1);
    INT_PTR answer;
    {
        // The block limits the hold and the dialog to the time of the question: both are gone
        // before the program is started.
        CAutoConnectHold hold(m_pConnMgr);
        CDlgFwUpdate dlg("", NULL);
        dlg.SetVersions(strPath, m_strModemFwVersion, m_strNewFwVersion);
        CDlgFwUpdate* pPrepared = m_pFwUpdateDlg;
        // While the prompt is up the member points at this local dialog, so CloseModelessDialogs()
        // can cancel it. The prepared dialog must be put back before the block ends, or
        // DestroyCommandWindows() would later delete an object that lived on the stack.
        m_pFwUpdateDlg = &dlg;
        answer = dlg.DoModal();
        m_pFwUpdateDlg = pPrepared;
    }
    if (answer != IDYES && answer != IDOK)
        return false;
    // Only a program of our own Bin\ folder, named by its full path.
    CString folder = ProgramFolder() + kUpdateFolder;
    if (strPath.GetLength() <= folder.GetLength() || strPath.Left(folder.GetLength()).CompareNoCase(folder) != 0 ||
        strPath.Find('\\', folder.GetLength()) >= 0) {
        ShowMessageBox(LoadText(IDS_UPDATE_TOOL_FAILED) + strPath, "", MB_OK | MB_ICONSTOP);
        return false;
    }
    HINSTANCE result = ::ShellExecuteA(NULL, "open", strPath, kUpdaterArguments, NULL, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; it is not a real instance handle.
    if ((INT_PTR)result > 32) {
        m_bUpdaterStarted = true;
        return true;
    }
    ShowMessageBox(LoadText(IDS_UPDATE_TOOL_FAILED) + strPath, "", MB_OK | MB_ICONSTOP);
    return false;
}

void CDlgKetrel::OnSoftwareUpdates()
{
    // DoModal() keeps handling messages, so the command can arrive again while its prompt is up. A
    // pointer that is not NULL marks that case.
    if (m_pUpdateMenuDlg) {
        BringForward(m_pUpdateMenuDlg);
        return;
    }
    m_pUpdateMenuDlg = new (std::nothrow) CDlgUpdate;
    if (!m_pUpdateMenuDlg)
        return;
    m_pUpdateMenuDlg->SetPromptMode(0, g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck);
    // The automatic check setting is saved on OK alone; any other way out leaves the preference as
    // it was.
    if (m_pUpdateMenuDlg->DoModal() == IDOK)
        SaveAutoCheck(*m_pUpdateMenuDlg);
    delete m_pUpdateMenuDlg;
    m_pUpdateMenuDlg = NULL;
}

// A wParam of 1 means an update was found, -1 that the server failed, and other values that there
// is none. Without an update the user is told just when lParam is 1; otherwise the result passes
// silently.
LRESULT CDlgKetrel::OnUpdateCheckResult(WPARAM wParam, LPARAM lParam)
{
    int result = (int)wParam;
    if (result != 1) {
        if (lParam == 1)
            ShowMessageBoxId(result == -1 ? IDS_UPDATE_SERVER_FAILED : IDS_NO_UPDATE, "", MB_OK);
        return 0;
    }
    if (m_pUpdateResultDlg) {
        BringForward(m_pUpdateResultDlg);
        return 0;
    }
    m_pUpdateResultDlg = new (std::nothrow) CDlgUpdate;
    if (!m_pUpdateResultDlg)
        return 0;
    m_pUpdateResultDlg->SetPromptMode(1, g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck);
    INT_PTR answer;
    {
        CAutoConnectHold hold(m_pConnMgr);
        answer = m_pUpdateResultDlg->DoModal();
    }
    // OK and No both save the setting. Cancel, which CloseModelessDialogs() also posts, changes
    // nothing: no save, no download, and the version file stays.
    if (answer != IDCANCEL)
        SaveAutoCheck(*m_pUpdateResultDlg);
    if (answer == IDOK)
        OpenUpdateDownload();
    else if (answer == IDNO)
        ::DeleteFileA(ProgramFolder() + kDownloadFolder + kVersionFile);
    delete m_pUpdateResultDlg;
    m_pUpdateResultDlg = NULL;
    return 0;
}

// The download window is modeless and there is one at a time. If it exists already it is brought
// forward with the source it has, and no new address is asked for.
void CDlgKetrel::OpenUpdateDownload()
{
    if (!m_pUpdateDlDlg) {
        CString url;
        g_pAppData->m_vifMgr->GetUpdateUrl(&url);
        CDlgUpdateDL* pDownload = new (std::nothrow) CDlgUpdateDL;
        if (!pDownload)
            return;
        // A refused source leaves nothing behind to bring forward later.
        if (pDownload->SetSource(url, ProgramFolder() + kDownloadFolder + kDownloadFile) != 1 ||
            !pDownload->Create(CDlgUpdateDL::IDD, GetDesktopWindow())) {
            // Also reached when Create() fails; the member has not been set yet, so this local
            // pointer is the sole owner.
            delete pDownload;
            return;
        }
        // Set after both steps have succeeded, so the closers and later requests find a complete
        // window.
        m_pUpdateDlDlg = pDownload;
    }
    BringForward(m_pUpdateDlDlg);
}

LRESULT CDlgKetrel::OnUpdateDownloadDone(WPARAM, LPARAM)
{
    CString text;
    // Without product information the name is empty and the message is still shown.
    CString name = g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetAppNameText() : CString();
    text.Format(LoadText(IDS_UPDATE_DOWNLOADED_FMT), (LPCSTR)name);
    ShowMessageBox(text, "", MB_OK);
    return 0;
}

LRESULT CDlgKetrel::OnCloseUpdateDownload(WPARAM, LPARAM)
{
    // Destroys the window, deletes its object and clears the member, so the next
    // OpenUpdateDownload() starts with a new one. The old pointer must not be used after this.
    CloseUpdateDownloadDlg();
    return 0;
}
