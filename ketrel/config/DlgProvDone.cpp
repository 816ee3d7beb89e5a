/*
 * Fills the closing page with thanks and a picture, and turns its Next button into the finish
 * message, on which the controller ends the modal dialog with result 1.
 */
#include "DlgProvDone.h"

#include "app/AppData.h"

BOOL CDlgProvDone::OnInitDialog()
{
    CProvPage::OnInitDialog();
    CString format, text;
    // The two formats take different arguments, so the string and its argument list are chosen
    // together.
    if (CompanyName().IsEmpty()) {
        format.LoadString(IDS_PROV_THANKS_ONE);
        text.Format(format, (LPCSTR)ProductName());
    } else {
        format.LoadString(IDS_PROV_THANKS);
        text.Format(format, (LPCSTR)ProductName(), (LPCSTR)CompanyName());
    }
    SetDlgItemText(IDC_PROV_HEADING, text);
    const BrandingConfig* pBranding = g_pAppData ? &g_pAppData->m_branding : NULL;
    CreatePictures(IDC_PROV_LOGO_PLACE, pBranding ? pBranding->PathOf(pBranding->strActivationWizardImage) : "",
                   IDB_PROV_WIZARD);
    return TRUE;
}

void CDlgProvDone::OnNext()
{
    PostToController(UM_PROV_FINISH, 0, 0);
}
