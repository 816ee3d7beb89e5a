// The IOTA URL dialog; see DlgIOTAURL.h.
#include "DlgIOTAURL.h"

#include "AboutSettings.h"
#include "QeIOTAHelper.h"
#include "VyxPsa.h"
#include "app/Preferences.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

namespace {

const char kLogSource[] = "DlgIOTAURL";
const int kLogLow = 0;
// Addresses are read through a buffer of this many characters.
const DWORD kUrlBuffer = 240;

enum : UINT {
    kUrlBox = 1238, kStart = 1375, kStop = 1376, kStatus = 1377, kRestore = 1379, kLaunchMip = 1388,
};

const char kLoadFailed[] = "LoadLibrary(vyxpsa.dll) Failed";
const char kRestoreFailed[] = "VYXPSA_RestoreFactoryDefaults Failed";

typedef int(WINAPI* PsaRestoreProc)(int);

void Log(LPCSTR lpszText)
{
    CUtility::LogMessage(lpszText, kLogSource, kLogLow, __LINE__);
}

// Names count from 1: index 0 gives "URL1" and index 4 gives "URL5".
CString ValueName(int nIndex)
{
    CString name;
    name.Format("URL%d", nIndex + 1);
    return name;
}

}  // namespace

// A value that cannot be read becomes an empty entry, so the list keeps its five places. Shown and
// Save index that many without checking the size.
void CIotaUrlList::Load()
{
    CRegHelper reg(1);
    for (int i = 0; i < kKept; ++i) {
        char text[kUrlBuffer] = "";
        m_urls[i] = reg.GetString(m_strKey, ValueName(i), text, sizeof text) ? CString(text) : CString();
    }
}

// Writes the first five entries, empty ones included. After two starts the list holds seven, and
// the two oldest fall away here.
void CIotaUrlList::Save() const
{
    CRegHelper reg(1);
    for (int i = 0; i < kKept; ++i)
        reg.SetString(m_strKey, ValueName(i), m_urls[i]);
}

// Exactly 1 counts as success; any other value gives the failure line.
CString CIotaUrlList::ReadResultText(LPARAM lParam)
{
    return lParam == 1 ? "READFILE_COMPLETE_SUCCESSFUL\r\n" : "READFILE_COMPLETE_FAILED\r\n";
}

CString CIotaUrlList::PostResultText(LPARAM lParam)
{
    switch (lParam) {
    case 0:
        return "POST_FAILED\r\n";
    case 1:
        return "POST_SUCCESSFUL_MORE_DATA\r\n";
    case 2:
        return "POST_SUCCESSFUL\r\n";
    default:
        return "POST_UNKNOWN\r\n";
    }
}

CDlgIOTAURL::CDlgIOTAURL(CWnd* pParent, CQeIOTAHelper* pHelper) : CDialog(IDD, pParent), m_pHelper(pHelper) {}

CDlgIOTAURL::~CDlgIOTAURL()
{
    delete m_pUrls;
}

// A helper given to the constructor wins over the main window's. The result is null when there is
// neither, so callers test it before use.
CQeIOTAHelper* CDlgIOTAURL::Helper()
{
    if (m_pHelper)
        return m_pHelper;
    CDlgKetrel* pMain = g_pDlgKetrel;
    return pMain ? &pMain->m_IOTAHelper : nullptr;
}

BOOL CDlgIOTAURL::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list is created here, not in the constructor, so the methods that use it without a test
    // depend on this having run.
    m_pUrls = new CIotaUrlList(CPreferences::GetGroupKey(kRegIota));
    m_pUrls->Load();
    // A library that a running session holds stays with it.
    EnableControls(TRUE);
    SetDlgItemText(kUrlBox, CAboutSettings::IotaTestUrl());
    return TRUE;
}

void CDlgIOTAURL::EnableControls(BOOL bEnable)
{
    for (UINT id : {kRestore, kUrlBox, kLaunchMip})
        if (CWnd* pWnd = GetDlgItem(id))
            pWnd->EnableWindow(bEnable);
}

// Reads the whole status text back and sets it again with the new part at the end; the added text
// must bring its own line break.
void CDlgIOTAURL::AppendStatus(const CString& strText)
{
    CString text;
    GetDlgItemText(kStatus, text);
    SetDlgItemText(kStatus, text + strText);
}

void CDlgIOTAURL::OnStart()
{
    CString strUrl;
    GetDlgItemText(kUrlBox, strUrl);
    SetDlgItemText(kStatus, "");
    Log("OnStart");
    // The address is remembered before anything can fail, so a start that goes wrong still keeps
    // it. It goes in front even when already listed, so starting the same address twice fills two
    // places.
    m_pUrls->Add(strUrl);
    CQeIOTAHelper* pHelper = Helper();
    if (!pHelper)
        return;
    if (IsDlgButtonChecked(kLaunchMip) == BST_CHECKED) {
        Log("m_IOTAHelper.LaunchIOTA");
        pHelper->LaunchIOTA(strUrl, true, false);
    } else {
        // The library must be loaded before its VYXPSA_Init entry can be looked up. On failure the
        // return leaves the controls enabled, so the user can try again.
        if (!pHelper->LoadLibraryIfNone()) {
            Log(kLoadFailed);
            AppendStatus(CString(kLoadFailed) + "\n");
            return;
        }
        PsaInitProc pfnInit = reinterpret_cast<PsaInitProc>(pHelper->LibraryProc("VYXPSA_Init"));
        // The incomplete flag is set just around InitPSA and cleared whichever result it gives.
        pHelper->SetIOTAIncomplete(true);
        if (pHelper->InitPSA(pfnInit, strUrl) == 1)
            Log("QeIOTAInit Failed");
        pHelper->SetIOTAIncomplete(false);
    }
    // Both ways of starting end here. The address, restore and launch controls stay disabled until
    // a read or post result arrives or OnStop finds the library loaded; Start and Stop are not
    // among them.
    EnableControls(FALSE);
}

void CDlgIOTAURL::OnStop()
{
    CQeIOTAHelper* pHelper = Helper();
    if (!pHelper)
        return;
    // Terminating comes first and does not depend on the library; closing the session does, and
    // the controls are enabled again only in that case.
    pHelper->TerminateIOTA();
    if (pHelper->IsLibraryLoaded()) {
        pHelper->PSAClose();
        EnableControls(TRUE);
    }
}

void CDlgIOTAURL::OnRestore()
{
    Log("VYXPSA_RestoreFactoryDefaults");
    CQeIOTAHelper* pHelper = Helper();
    if (!pHelper)
        return;
    if (!pHelper->LoadLibraryIfNone()) {
        Log(kLoadFailed);
        AppendStatus(CString(kLoadFailed) + "\n");
        return;
    }
    // The lookup gives an untyped pointer, so the cast must match the library's signature and
    // calling convention. A null result means the entry is missing and must not be called.
    PsaRestoreProc pfnRestore = reinterpret_cast<PsaRestoreProc>(pHelper->LibraryProc("VYXPSA_RestoreFactoryDefaults"));
    if (!pfnRestore) {
        Log(kRestoreFailed);
        AppendStatus(CString(kRestoreFailed) + "\n");
        return;
    }
    pfnRestore(0);
}

void CDlgIOTAURL::OnUrlDropDown()
{
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(kUrlBox));
    CString strTyped;
    // ResetContent also clears the edit part of the box, so the typed address is saved first and
    // put back after the list is filled.
    pBox->GetWindowText(strTyped);
    pBox->ResetContent();
    for (const CString& url : m_pUrls->Shown())
        pBox->AddString(url);
    pBox->SetWindowText(strTyped);
}

void CDlgIOTAURL::OnReadFileCompleted(WPARAM, LPARAM lParam)
{
    EnableControls(TRUE);
    AppendStatus(CIotaUrlList::ReadResultText(lParam));
}

void CDlgIOTAURL::OnPostFileCompleted(WPARAM, LPARAM lParam)
{
    EnableControls(TRUE);
    AppendStatus(CIotaUrlList::PostResultText(lParam));
}

BOOL CDlgIOTAURL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (nId == kUrlBox && nCode == CBN_DROPDOWN) {
        OnUrlDropDown();
        return TRUE;
    }
    if (nCode == BN_CLICKED) {
        switch (nId) {
        case kStart:
            OnStart();
            return TRUE;
        case kStop:
            OnStop();
            return TRUE;
        case kRestore:
            OnRestore();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The close box and Escape come here too: closing always stops.
void CDlgIOTAURL::OnCancel()
{
    OnStop();
    if (m_pUrls)
        m_pUrls->Save();
    EndDialog(IDCANCEL);
}

void CDlgIOTAURL::OnOK()
{
    // Stops the session before the dialog goes, as Cancel does; the two differ only in the result
    // they return.
    OnStop();
    m_pUrls->Save();
    EndDialog(IDOK);
}
