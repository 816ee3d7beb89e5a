// The SMS window: a resizable dialog whose client area is a property sheet
// with the Inbox and Outbox pages, a menu bar that follows the active
// page, and the owner of every open compose window. It also holds the
// program-wide sending lock: one compose window sends at a time.
#pragma once

#include <afxcmn.h>
#include <afxdlgs.h>
#include <afxmt.h>

#include <vector>

#include "PPSmsInbox.h"
#include "PPSmsOutbox.h"

class CDlgSMSOut;
class CSMSMessage;

// The page host of the SMS window and of the Options dialog: F1 and Enter
// inside it go to its parent dialog.
class CPPSmsPropertySheet : public CPropertySheet {
public:
    CPPSmsPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    // 1: the sheet takes F1 as handled and leaves help to the pages.
    int m_nNoHelp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDlgSMSManager : public CDialog {
public:
    enum { IDD = 269 };
    enum {
        UM_SMS_UPDATE_MENU = WM_USER + 80,     // 1104, to the active page
        UM_SMS_REMOVE_COMPOSE = WM_USER + 90,  // 1114: wParam the compose window
        UM_SMS_REFRESH = WM_USER + 96,         // 1120
    };

    CDlgSMSManager();
    ~CDlgSMSManager() override;

    void OnComposeNewmessage();
    void OpenComposeForEdit(const CSMSMessage* pMessage);
    void OpenComposeForReply(const CSMSMessage* pMessage);
    void OpenComposeForForward(const CSMSMessage* pMessage);
    BOOL ActivateCompose(DWORD nMsgId);
    void RemoveCompose(CDlgSMSOut* pCompose);
    int GetComposeCount() const { return (int)m_composeWindows.size(); }
    CDlgSMSOut* GetComposeAt(int nIndex) const;

    CPPSmsInbox* GetInboxPage() { return &m_pageInbox; }
    // The pages' list pictures: check boxes and small pictures.
    CImageList* GetCheckImages() { return &m_checkImages; }
    CImageList* GetSmallImages() { return &m_smallImages; }

    void SetActivePage(CPropertyPage* pPage);
    void OnPageActivated(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const { return m_pActivePage; }
    BOOL IsPageBusy();

    // Any thread.
    BOOL TryLockSending();
    void UnlockSending();

    void OnCallBackSender();
    void OnHelpTopics();

    // What the SMS windows share: the carrier's name of the service and
    // their icons.
    static CString GetServiceName();
    static void SetIcons(CWnd* pWnd, UINT nLargeId, UINT nSmallId);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CDlgSMSOut* OpenCompose(CDlgSMSOut* pCompose);
    const CSMSMessage* SelectedMessage();
    void Close();

    CMenu* m_pCurrentMenu;
    CMenu* m_pMenuInbox;
    CMenu* m_pMenuOutbox;
    CPPSmsInbox m_pageInbox;
    CPPSmsOutbox m_pageOutbox;
    CImageList m_checkImages;
    CImageList m_smallImages;
    CImageList m_tabImages;
    CPPSmsPropertySheet* m_pSheet;
    CPropertyPage* m_pActivePage;
    std::vector<CDlgSMSOut*> m_composeWindows;
    CCriticalSection m_csSending;
    BOOL m_bSending;
    BOOL m_bClosed;
};
