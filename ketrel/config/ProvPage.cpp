/*
 * Gives the wizard's pages their common behaviour as dialogs: a button click becomes a message
 * posted to the parent window, which decides what happens next. Next and Back first store the
 * page's screen rectangle in m_rcPage and post its address, so the following page can be shown at
 * the same place through Show. The carrier logo and the names come from the application's product
 * information, and each lookup copes with that being absent.
 */
#include "ProvPage.h"

#include "app/AppData.h"
#include "app/BitmapWnd.h"
#include "app/PaletteBitmap.h"
#include "app/ProductInfo.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CProvPage, CDialog)
    ON_BN_CLICKED(IDC_PROV_NEXT, &CProvPage::OnNextClicked)
    ON_BN_CLICKED(IDC_PROV_BACK, &CProvPage::OnBackClicked)
    ON_BN_CLICKED(IDC_PROV_HINTS, &CProvPage::OnHints)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

// The picture window's draw mode: copied as it is.
const int kCopyBitmap = 1;

}  // namespace

CProvPage::CProvPage(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent), m_nTemplateId(nIDTemplate) {}

CProvPage::~CProvPage()
{
    delete m_pPicture;
}

BOOL CProvPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString title;
    title.LoadString(IDS_PROV_TITLE);
    SetWindowText(title);
    return TRUE;
}

void CProvPage::Show(const CRect* pRect)
{
    if (pRect)
        MoveWindow(pRect);
    ShowWindow(SW_SHOW);
    Refresh();
}

void CProvPage::StoreRect()
{
    GetWindowRect(&m_rcPage);
}

// Posting returns before the message is handled, so a pointer passed here must outlive the calling
// handler; a rectangle local to OnNext or OnBack would be gone by then.
void CProvPage::PostToController(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(nMessage, wParam, lParam);
}

void CProvPage::EnableNext(BOOL bEnable)
{
    if (CWnd* pNext = GetDlgItem(IDC_PROV_NEXT))
        pNext->EnableWindow(bEnable);
}

void CProvPage::OnNext()
{
    StoreRect();
    PostToController(UM_PROV_NEXT, (WPARAM)&m_rcPage, 0);
}

void CProvPage::OnBack()
{
    StoreRect();
    PostToController(UM_PROV_BACK, (WPARAM)&m_rcPage, 0);
}

// The message map names this function, which is not virtual, and it calls OnNext, which is; a
// derived page changes the button by overriding OnNext.
void CProvPage::OnNextClicked()
{
    OnNext();
}

void CProvPage::OnBackClicked()
{
    OnBack();
}

void CProvPage::OnHints()
{
    PostToController(UM_PROV_HINTS, m_nTemplateId, HintsParam());
}

BOOL CProvPage::OnHelpInfo(HELPINFO*)
{
    OnHints();
    return TRUE;
}

void CProvPage::OnCancel()
{
    PostToController(UM_PROV_FINISH, 0, 0);
    CDialog::OnCancel();
}

void CProvPage::CreatePictures(UINT nPlaceholderId, const CString& strImagePath, UINT nBitmapId)
{
    CProductInfo* pInfo = g_pAppData ? g_pAppData->m_pProductInfo : NULL;
    if (CPaletteBitmap* pLogo = pInfo ? pInfo->GetCarrierAboutLogo() : NULL) {
        if (CWnd* pStatic = GetDlgItem(IDC_PROV_LOGO))
            if (CBitmap* pBitmap = pLogo->GetBitmap())
                pStatic->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)pBitmap->GetSafeHandle());
    }
    CWnd* pPlace = GetDlgItem(nPlaceholderId);
    if (!pPlace)
        return;
    CRect rc;
    pPlace->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rc);
    m_pPicture = new CBitmapWnd;
    if (!m_pPicture->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rc, this, IDC_PROV_LOGO_WND)) {
        // Resetting the pointer keeps the destructor from deleting the object a second time.
        delete m_pPicture;
        m_pPicture = nullptr;
        return;
    }
    m_pPicture->SetBitmap(strImagePath, kCopyBitmap, nBitmapId);
}

CString CProvPage::ProductName()
{
    // Null application data or product information gives an empty string.
    CProductInfo* pInfo = g_pAppData ? g_pAppData->m_pProductInfo : NULL;
    return pInfo ? pInfo->GetProductName() : CString();
}

CString CProvPage::CompanyName()
{
    CProductInfo* pInfo = g_pAppData ? g_pAppData->m_pProductInfo : NULL;
    return pInfo ? pInfo->GetCompanyName() : CString();
}

CString CProvPage::DeviceWord()
{
    CProductInfo* pInfo = g_pAppData ? g_pAppData->m_pProductInfo : NULL;
    return pInfo ? pInfo->GetDeviceWord(FALSE) : CString();
}
