// The "Advanced" page; see PPZjAdvance.h.
#include "PPZjAdvance.h"

#include "DlgPref.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Binds the modem's advanced fields to the model and passes edits of five of them on through
// Edited. ShowModel writes the values and then enables controls by what the model allows. The log
// file can also be chosen with Browse, which updates the model and the edit itself.
enum : UINT {
    kDeviceName = 1008, kSecured = 1418, kLogFile = 1001, kAddress = 1000, kRemotePort = 1002, kLocalPort = 1003,
    kTimer = 1429, kServiceAlert = 1196, kBrowse = 1430,
};
const DWORD kHelpTopic = 256;

}  // namespace

CPPZjAdvance::CPPZjAdvance() : CPPPrefPage(IDD, m_values)
{
    BindText(kDeviceName, 0, m_values.m_strDeviceName);
    BindCheck(kSecured, 0, m_values.m_bSecured);
    BindText(kLogFile, 0, m_values.m_strLogFile);
    BindText(kAddress, 0, m_values.m_strAddress);
    BindText(kRemotePort, 0, m_values.m_strRemotePort);
    BindText(kLocalPort, 0, m_values.m_strLocalPort);
    BindText(kTimer, 0, m_values.m_strTimer);
    BindCheck(kServiceAlert, 0, m_values.m_bServiceAlert);
}

BOOL CPPZjAdvance::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // EM_LIMITTEXT restrains what the user types, not text set by the program, so a longer loaded
    // name would still show whole.
    GetDlgItem(kDeviceName)->SendMessage(EM_LIMITTEXT, CPrefZjAdvanceModel::kMaxName, 0);
    GetDlgItem(kAddress)->SendMessage(EM_LIMITTEXT, CPrefZjAdvanceModel::kMaxAddress, 0);
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    ShowModel();
    return TRUE;
}

void CPPZjAdvance::ShowModel()
{
    CPPPrefPage::ShowModel();
    if (!GetSafeHwnd())
        return;
    GetDlgItem(kSecured)->EnableWindow(m_values.CanEditSecured());
    // The address and both ports share one answer from the model and are enabled or greyed
    // together.
    for (UINT id : {kAddress, kRemotePort, kLocalPort})
        GetDlgItem(id)->EnableWindow(m_values.CanEditLink());
    GetDlgItem(kTimer)->EnableWindow(m_values.CanEditTimer());
}

void CPPZjAdvance::OnBoundChanged(UINT nId)
{
    switch (nId) {
    case kDeviceName:
        m_values.Edited(CPrefZjAdvanceModel::DeviceName);
        break;
    case kAddress:
        m_values.Edited(CPrefZjAdvanceModel::Address);
        break;
    case kRemotePort:
        m_values.Edited(CPrefZjAdvanceModel::RemotePort);
        break;
    case kLocalPort:
        m_values.Edited(CPrefZjAdvanceModel::LocalPort);
        break;
    case kTimer:
        m_values.Edited(CPrefZjAdvanceModel::Timer);
        break;
    // The log file and the two check boxes end here: their bindings suffice and the model gets no
    // Edited call.
    default:
        break;
    }
}

BOOL CPPZjAdvance::OnPageCommand(UINT nId, UINT)
{
    if (nId != kBrowse)
        return FALSE;
    OnBrowse();
    return TRUE;
}

void CPPZjAdvance::OnBrowse()
{
    CString filter;
    filter.LoadString(IDS_ZJ_IO_LOG_FILTER);
    // OFN_FILEMUSTEXIST is left out, so a log file that does not exist yet can be named. The
    // present path is offered as the start.
    CFileDialog dialog(TRUE, "txt", m_values.m_strLogFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    INT_PTR result = dialog.DoModal();
    // Shutdown may begin while the file dialog is open; the page's controls are then left alone.
    if (IsShuttingDown() || result != IDOK)
        return;
    CString path = dialog.GetPathName();
    m_values.m_strLogFile = path;
    if (!path.IsEmpty())
        GetDlgItem(kLogFile)->SetWindowText(path);
    // The choice did not come from typing in a bound control, so the page is marked changed here.
    Changed(0);
}

LRESULT CPPZjAdvance::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpTopic, FALSE);
        // The message stops here, with or without a utility object to show the topic.
        return TRUE;
    }
    return CPPPrefPage::WindowProc(message, wParam, lParam);
}
