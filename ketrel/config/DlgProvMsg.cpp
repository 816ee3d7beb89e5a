/*
 * Shows one of several messages on a single page, either as an end of the wizard with only OK or
 * as a text with the normal buttons. ShowMessage resets layout and texts, fills in the requested
 * kind and shows the page last; ShowMessageId loads a string and passes it on.
 */
#include "DlgProvMsg.h"

#include "app/AppData.h"
#include "app/BitmapWnd.h"

BOOL CDlgProvMsg::OnInitDialog()
{
    CProvPage::OnInitDialog();
    const BrandingConfig* pBranding = g_pAppData ? &g_pAppData->m_branding : NULL;
    CreatePictures(IDC_PROV_LOGO_PLACE, pBranding ? pBranding->PathOf(pBranding->strActivationWizardImage) : "",
                   IDB_PROV_WIZARD);
    return TRUE;
}

// Swaps two sets of controls: the navigation buttons against OK, the logo and the picture.
// Controls that do not exist are skipped.
void CDlgProvMsg::SetTerminalLayout(BOOL bTerminal)
{
    for (int id : {IDC_PROV_NEXT, IDC_PROV_BACK, IDCANCEL, IDC_PROV_HINTS})
        if (CWnd* pButton = GetDlgItem(id))
            pButton->ShowWindow(bTerminal ? SW_HIDE : SW_SHOW);
    for (int id : {IDOK, IDC_PROV_LOGO})
        if (CWnd* pWnd = GetDlgItem(id))
            pWnd->ShowWindow(bTerminal ? SW_SHOW : SW_HIDE);
    if (m_pPicture)
        m_pPicture->ShowWindow(bTerminal ? SW_SHOW : SW_HIDE);
}

void CDlgProvMsg::ShowMessage(int nKind, const CRect* pRect, LPCSTR lpszText)
{
    // Each call starts from the terminal layout, so buttons left by an earlier KindText do not
    // stay.
    SetTerminalLayout(TRUE);
    CWnd* pNoCoverage = GetDlgItem(IDC_PROV_NO_COVERAGE);
    CWnd* pMessage = GetDlgItem(IDC_PROV_MESSAGE);
    // Both texts are hidden first, so an unknown kind shows neither and no earlier message
    // remains.
    pNoCoverage->ShowWindow(SW_HIDE);
    pMessage->ShowWindow(SW_HIDE);
    CString format, text;
    switch (nKind) {
    case KindNoCoverage:
        pNoCoverage->ShowWindow(SW_SHOW);
        break;
    case KindWrongCode:
        format.LoadString(IDS_PROV_WRONG_CODE);
        text.Format(format, (LPCSTR)ProductName(), (LPCSTR)DeviceWord());
        pMessage->SetWindowText(text);
        pMessage->ShowWindow(SW_SHOW);
        break;
    case KindFailedCommit:
        format.LoadString(IDS_PROV_FAILED);
        text.Format(format, lpszText ? lpszText : "", (LPCSTR)DeviceWord());
        pMessage->SetWindowText(text);
        pMessage->ShowWindow(SW_SHOW);
        break;
    case KindText:
        pMessage->SetWindowText(lpszText ? lpszText : "");
        pMessage->ShowWindow(SW_SHOW);
        // The only kind that brings the navigation buttons back, so the user can carry on.
        SetTerminalLayout(FALSE);
        break;
    default:
        break;
    }
    Show(pRect);
}

void CDlgProvMsg::ShowMessageId(int nKind, const CRect* pRect, UINT nStringId)
{
    CString text;
    if (nStringId)
        text.LoadString(nStringId);
    ShowMessage(nKind, pRect, text);
}
