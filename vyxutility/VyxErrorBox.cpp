// CVyxErrorBox: the error box that CVyxEventMgr::Report shows while the event
// file is open. Its template comes from the language library through the
// resource chain, which is therefore made ready before the base finds it.
#include "VyxUtility.h"
#include "VyxErrorBox.h"
#include "VyxUtilityInternal.h"
#include "resource.h"

namespace {

// Runs before CDialog's constructor looks for the template.
UINT ErrorBoxTemplate()
{
    VyxResourceDllReady();
    return IDD_VYX_ERROR_BOX;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVyxErrorBox, CDialog)
    ON_BN_CLICKED(IDC_VYX_ERROR_TOGGLE, OnToggle)
END_MESSAGE_MAP()

CVyxErrorBox::CVyxErrorBox(CWnd* pParent)
    : CDialog(ErrorBoxTemplate(), pParent), m_bExpanded(1)
{
}

void CVyxErrorBox::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VYX_ERROR_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_VYX_ERROR_DETAIL, m_strDetail);
}

BOOL CVyxErrorBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (LPCSTR appName = AfxGetAppName())
        SetWindowText(appName);
    SendDlgItemMessage(IDC_VYX_ERROR_ICON, STM_SETICON, (WPARAM)::LoadIconA(NULL, IDI_HAND), 0);
    VyxInsertCarriageReturns(m_strDetail);  // an edit control breaks lines at CR LF only
    UpdateData(FALSE);
    Toggle();
    return TRUE;
}

void CVyxErrorBox::OnToggle()
{
    Toggle();
}

void CVyxErrorBox::Toggle()
{
    CRect box, detail;
    GetWindowRect(&box);
    GetDlgItem(IDC_VYX_ERROR_DETAIL)->GetWindowRect(&detail);
    int change = detail.Height() + 20;
    int height = box.Height() + (m_bExpanded ? -change : change);
    SetWindowPos(NULL, 0, 0, box.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bExpanded = !m_bExpanded;
    GetDlgItem(IDC_VYX_ERROR_TOGGLE)->EnableWindow(!m_strDetail.IsEmpty());
}

void VyxShowErrorBox(LPCSTR lpszMessage, LPCSTR lpszDetail)
{
    CVyxErrorBox box;
    box.m_strMessage = lpszMessage;
    box.m_strDetail = lpszDetail;
    box.DoModal();
}
