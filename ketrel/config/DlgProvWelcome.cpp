/*
 * Greets the user by product, and by company when one is set, and places one of two pictures
 * according to the logo preference. It relies on the base class for navigation.
 */
#include "DlgProvWelcome.h"

#include "app/AppData.h"

BOOL CDlgProvWelcome::OnInitDialog()
{
    CProvPage::OnInitDialog();
    CString format, text;
    if (CompanyName().IsEmpty()) {
        format.LoadString(IDS_PROV_WELCOME_ONE);
        text.Format(format, (LPCSTR)ProductName());
    } else {
        format.LoadString(IDS_PROV_WELCOME);
        // The company comes first here, so the resource string has to take its arguments in that
        // order.
        text.Format(format, (LPCSTR)CompanyName(), (LPCSTR)ProductName());
    }
    SetDlgItemText(IDC_PROV_HEADING, text);
    format.LoadString(IDS_PROV_WELCOME_TEXT);
    text.Format(format, (LPCSTR)ProductName());
    SetDlgItemText(IDC_PROV_TEXT, text);

    const BrandingConfig* pBranding = g_pAppData ? &g_pAppData->m_branding : NULL;
    // Without application data the wizard picture is used. The other branch therefore runs only
    // when pBranding is set, and needs no test of it.
    if (!g_pAppData || g_pAppData->m_prefs.m_pri.m_bLogoPlacement == 1)
        CreatePictures(IDC_PROV_LOGO_PLACE, pBranding ? pBranding->PathOf(pBranding->strActivationWizardImage) : "",
                       IDB_PROV_WIZARD);
    else
        CreatePictures(IDC_PROV_ABOUT_PLACE, pBranding->PathOf(pBranding->strAboutLargeImage), IDB_PROV_ABOUT_LARGE);
    return TRUE;
}
