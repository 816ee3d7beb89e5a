// The About dialog and its pages; see DlgAbout.h.
#include "DlgAbout.h"

#include <afxcmn.h>
#include <shellapi.h>

#include "AboutSettings.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "app/ProductInfo.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

namespace {

// The logo, band and page-area controls serve here only as place holders: their rectangles tell
// where to draw or where to put the property sheet.
enum : UINT {
    kRetInfo = 1128, kCarrierLogo = 1198, kMakerLogo = 1243, kLogoBand = 1244, kPageArea = 1406, kWebSite = 3,
};
const DWORD kHelpTopic = 1592;

BOOL ShellOpen(LPCSTR lpszAddress)
{
    // ShellExecute reports success by a value above 32; the result is a number dressed as a
    // handle, so it is compared as an integer.
    return (INT_PTR)ShellExecuteA(NULL, "open", lpszAddress, NULL, NULL, SW_SHOWNORMAL) > 32;
}

void ShowHelp()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(kHelpTopic, TRUE);
}

}  // namespace

BOOL (*CDlgAbout::s_pfnOpenWebSite)(LPCSTR) = ShellOpen;

// LoadValues assigns into the page's own value members, so the pointers taken by Bind stay good
// and a repeated call shows fresh text without binding again.
void CPPZjAboutPage::Reload()
{
    LoadValues();
    for (const Field& f : m_fields)
        SetDlgItemText(f.nId, *f.pText);
}

BOOL CPPZjAboutPage::OnInitDialog()
{
    // The base class comes first; Reload then fills the controls, which exist by now.
    CPropertyPage::OnInitDialog();
    Reload();
    return TRUE;
}

LRESULT CPPZjAboutPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        ShowHelp();
        return TRUE;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Each Bind keeps the address of a string inside m_values, not its text, so a page must stay where
// it was constructed; a copy would still point into the first page. The strings are empty until
// LoadValues runs.
CPPZjAboutGeneral::CPPZjAboutGeneral() : CPPZjAboutPage(IDD)
{
    Bind(1407, m_values.strPhone);
    Bind(1408, m_values.strEsn);
    Bind(1409, m_values.strPrl);
    Bind(1410, m_values.strBatch);
    Bind(1010, m_values.strVersion);
    Bind(1011, m_values.strBuildDate);
    Bind(1412, m_values.strTestHistory);
    Bind(1012, m_values.strReleaseSet);
}

LRESULT CPPZjAboutGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kReloadMessage) {
        Reload();
        return 0;
    }
    return CPPZjAboutPage::WindowProc(message, wParam, lParam);
}

// Some control ids recur on the Radio page with the same numbers; they don't clash, as each page
// sets text only in its own window.
CPPZjAboutZj::CPPZjAboutZj() : CPPZjAboutPage(IDD)
{
    Bind(1004, m_values.strFirmware);
    Bind(1005, m_values.strBuildDate);
    Bind(1006, m_values.strBootLoader);
    Bind(1008, m_values.strDeviceName);
    Bind(1009, m_values.strFsn);
    Bind(1411, m_values.strHardware);
}

CPPZjAboutRf::CPPZjAboutRf() : CPPZjAboutPage(IDD)
{
    Bind(1004, m_values.strFirmware);
    Bind(1005, m_values.strBuildDate);
    Bind(1006, m_values.strBootLoader);
    Bind(1411, m_values.strHardware);
}

BOOL CDlgRetInfo::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The table below holds references into this local, so it has to live until the loop has set
    // the texts. The values are read once, when the dialog opens.
    RetInfo values = CAboutModel::ReadRetInfo(AboutFacts::FromAppData());
    const struct {
        UINT nId;
        const CString& text;
    } fields[] = {
        {1157, values.strEsn},         {1067, values.strHardware},    {1068, values.strFirmware},
        {1159, values.strRoamlist},    {1161, values.strUpTime},      {1042, values.strCallDuration},
        {1071, values.strActivation1}, {1072, values.strActivation2}, {1070, values.strPriChecksum},
    };
    for (const auto& f : fields)
        SetDlgItemText(f.nId, f.text);
    return TRUE;
}

CDlgAbout::CDlgAbout(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgAbout::~CDlgAbout()
{
    delete m_pLogo;
}

BOOL CDlgAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strWindowTitle;
    if (g_pAppData && g_pAppData->m_pProductInfo)
        strWindowTitle = g_pAppData->m_pProductInfo->GetWindowTitle();
    // True only when the application data exists, which is what lets the next line use the pointer
    // unchecked.
    BOOL bRemoteAccess = g_pAppData && g_pAppData->m_prefs.m_pri.m_bRemoteAccess;
    int nYmrMode = bRemoteAccess ? g_pAppData->m_Ymr.GetYmrMode() : 0;
    SetWindowText(CAboutModel::Title(strWindowTitle, bRemoteAccess, nYmrMode));

    m_pLogo = new CPaletteBitmap;
    CString strLogo;
    // The fallback bitmap is chosen together with the file: m_bLogos equal to 1 takes
    // strAboutLogoAlt and IDB_ABOUT_MAKER_LOGO, any other value strAboutLogo and IDB_ABOUT_MAKER.
    // Without application data the path stays empty.
    UINT nFallback = IDB_ABOUT_MAKER;
    if (g_pAppData) {
        const BrandingConfig& branding = g_pAppData->m_branding;
        BOOL bAlt = g_pAppData->m_prefs.m_pri.m_bLogos == 1;
        strLogo = branding.PathOf(bAlt ? branding.strAboutLogoAlt : branding.strAboutLogo);
        if (bAlt)
            nFallback = IDB_ABOUT_MAKER_LOGO;
    }
    m_pLogo->LoadFileOrResource(strLogo, nFallback);
    // Paint copies the logo without stretching, so with larger fonts it is fitted to its control
    // here, once.
    if (!CUtility::IsSmallFonts()) {
        CRect frame = ItemRect(kMakerLogo);
        m_pLogo->ScaleTo((WORD)frame.Width(), (WORD)frame.Height());
    }

    CDlgKetrel* pMain = g_pDlgKetrel;
    // Either switch shows the button; both are read only as the dialog opens.
    BOOL bDebug = pMain && (pMain->m_bDebugSwitch || pMain->m_bAdvancedItems);
    GetDlgItem(kRetInfo)->ShowWindow(bDebug ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kWebSite, CAboutSettings::WebCaption());
    AddPages();
    CenterWindow();
    return TRUE;
}

// Gives a control's rectangle in this dialog's client coordinates, the ones painting and
// MoveWindow use; an id with no control gives an empty rectangle.
CRect CDlgAbout::ItemRect(UINT nId)
{
    CRect rect;
    if (CWnd* pItem = GetDlgItem(nId)) {
        pItem->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CDlgAbout::AddPages()
{
    CPropertyPage* pages[] = {&m_pageGeneral, &m_pageZj, &m_pageRf};
    for (CPropertyPage* pPage : pages) {
        // Has every page's window created along with the sheet rather than on first showing, so
        // that the code below can place and number all three. It must be set before the sheet is
        // created.
        pPage->m_psp.dwFlags |= PSP_PREMATURE;
        m_sheet.AddPage(pPage);
    }
    m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0);
    // Lets the Tab key move into the controls of the embedded sheet.
    m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    CRect place = ItemRect(kPageArea);
    m_sheet.MoveWindow(&place);
    // The sheet sized itself for its pages; its tabs and pages take the
    // whole place instead.
    if (CTabCtrl* pTabs = m_sheet.GetTabControl()) {
        CRect client, display;
        m_sheet.GetClientRect(&client);
        pTabs->MoveWindow(&client);
        // The tab control now fills the sheet's client area from its origin, so the display area
        // AdjustRect works out, the part left below the tabs, also suits the pages as children of
        // the sheet.
        display = client;
        pTabs->AdjustRect(FALSE, &display);
        for (CPropertyPage* pPage : pages)
            if (pPage->GetSafeHwnd())
                pPage->MoveWindow(&display);
    }
    // Runs parallel to the pages array above; a change of order in one needs the same in the
    // other.
    const UINT ids[] = {IDD_ABOUT_GENERAL, IDD_ABOUT_ZJ, IDD_ABOUT_RF};
    for (int i = 0; i < 3; ++i)
        if (pages[i]->GetSafeHwnd())
            pages[i]->SetDlgCtrlID((int)ids[i]);
}

void CDlgAbout::OpenMakerWebSite()
{
    s_pfnOpenWebSite(CAboutSettings::WebAddress());
}

void CDlgAbout::OnRetInfo()
{
    CDlgRetInfo dlg(NULL);
    dlg.DoModal();
}

BOOL CDlgAbout::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Other commands, OK and Cancel among them, go on to the base class, which closes the dialog
    // for those two.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kWebSite:
            OpenMakerWebSite();
            return TRUE;
        case kRetInfo:
            OnRetInfo();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgAbout::Paint()
{
    // Constructed on each WM_PAINT even if nothing gets drawn: it validates the update region,
    // without which Windows would keep sending the message.
    CPaintDC dc(this);
    CRect band = ItemRect(kLogoBand);
    dc.FillSolidRect(&band, RGB(255, 255, 255));
    // A one-pixel black line on the band's last row: with bottom at 60 it lies at y = 59. The band
    // is filled before the logos, which are drawn over it.
    dc.FillSolidRect(band.left, band.bottom - 1, band.Width(), 1, RGB(0, 0, 0));
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    if (m_pLogo && m_pLogo->GetBitmap()) {
        CRect frame = ItemRect(kMakerLogo);
        m_pLogo->SelectInto(&dc, &memory);
        dc.BitBlt(frame.left, frame.top, frame.Width(), frame.Height(), &memory, 0, 0, SRCCOPY);
        // The same memory DC serves the carrier's logo next, so each SelectInto is paired with a
        // Deselect.
        m_pLogo->Deselect();
    }
    CPaletteBitmap* pCarrier =
        g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetCarrierAboutLogo() : nullptr;
    if (pCarrier && pCarrier->GetBitmap()) {
        CRect frame = ItemRect(kCarrierLogo);
        pCarrier->SelectInto(&dc, &memory);
        // Skips the bitmap's first row and column. A frame at (10, 10) of 100 by 50 gets 98 by 53
        // pixels at (11, 11), so the picture ends at y = 64, four rows below the frame's bottom of
        // 60.
        dc.BitBlt(frame.left + 1, frame.top + 1, frame.Width() - 2, frame.Height() + 3, &memory, 1, 1, SRCCOPY);
        pCarrier->Deselect();
    }
}

LRESULT CDlgAbout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class must not see this message, as Paint has already done the whole begin and end
    // of painting.
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    if (message == WM_HELP) {
        ShowHelp();
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
