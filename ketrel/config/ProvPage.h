// What every page of the activation wizard shares: it is shown by the
// controller at a screen rectangle, keeps the rectangle it was last shown
// at, and turns its buttons into the controller's messages. Pages that
// draw the maker's pictures make their logo window here too.
#pragma once

#include <afxwin.h>

class CBitmapWnd;
class CDlgProvision;

// Messages the pages post to the controller. Next, Back and "show the
// message page" carry the address of the posting page's rectangle, which
// lives as long as the page.
enum {
    UM_PROV_NEXT = WM_USER + 100,
    UM_PROV_BACK = WM_USER + 101,
    UM_PROV_FINISH = WM_USER + 102,
    UM_PROV_HINTS = WM_USER + 103,
    UM_PROV_MESSAGE = WM_USER + 104,
};

class CProvPage : public CDialog {
public:
    CProvPage(UINT nIDTemplate, CWnd* pParent);
    virtual ~CProvPage();

    // Moves to the rectangle when one is given, shows the page, then
    // refreshes what it shows.
    virtual void Show(const CRect* pRect);
    void SetController(CDlgProvision* pController) { m_pController = pController; }
    UINT GetTemplateId() const { return m_nTemplateId; }

protected:
    virtual BOOL OnInitDialog();
    // Called after the page was shown.
    virtual void Refresh() {}
    virtual void OnNext();
    virtual void OnBack();
    // The Hints message's lParam.
    virtual LPARAM HintsParam() { return 0; }
    // Enter does nothing; the pages' buttons act.
    virtual void OnOK() {}
    // Cancel and Esc end the whole wizard.
    virtual void OnCancel();

    void PostToController(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Remembers where the page stands, for the page shown next.
    void StoreRect();
    void EnableNext(BOOL bEnable);
    // The maker's pictures: the carrier's logo into 1210 and the wizard's
    // picture over a placeholder, the branding's file first.
    void CreatePictures(UINT nPlaceholderId, const CString& strImagePath, UINT nBitmapId);
    static CString ProductName();
    static CString CompanyName();
    static CString DeviceWord();

    afx_msg void OnNextClicked();
    afx_msg void OnBackClicked();
    afx_msg void OnHints();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

    UINT m_nTemplateId;
    CRect m_rcPage;
    CDlgProvision* m_pController = nullptr;
    CBitmapWnd* m_pPicture = nullptr;
};
