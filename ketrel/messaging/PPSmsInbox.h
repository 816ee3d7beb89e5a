// The Inbox tab of the SMS window: the received messages, newest first, the
// unread ones in bold; the preview marks a message read once the user has
// seen it and moved on. Links in a message dial, start an SMS, go to the
// phone book or open a web page; the sender goes to the phone book.
#pragma once

#include <vector>

#include "SmsListPage.h"

class CDlgAddPhoneNumber;
class CSmsGauge;

class CPPSmsInbox : public CSmsListPage {
public:
    enum { UM_INBOX_RELOAD = WM_USER + 90 };  // 1114
    // Posted with the reload, as the page's first step after creation.
    static const WPARAM kReloadTag = 31;

    CPPSmsInbox();
    ~CPPSmsInbox() override;

    // TRUE while the page's Add Phone Number dialog runs.
    BOOL IsBusy() const { return m_pAddNumberDlg != NULL; }
    void SetContextMenu(CMenu* pManagerMenu);
    void AddSenderToPhoneBook();
    void SetLink(const CString& strLink) { m_strLink = strLink; }
    // A link of a message view was released on with this mouse button
    // message.
    void OnLink(CRichMessageView* pView, const CString& strLink, UINT nMouseMessage);

    // Where a web link is handed to the shell; tests record instead.
    static HINSTANCE(WINAPI* s_pfnShellExecute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    // The address a web link opens: http or https only, "www." gets
    // "http://"; empty for anything else.
    static CString WebAddress(const CString& strLink);

protected:
    CSMSBox* Store() const override;
    void FillRow(int nRow, const CSMSMessage& message) override;
    CString PreviewText(const CSMSMessage& message) override;
    int Compare(const CSMSMessage& first, const CSMSMessage& second, int nColumn) const override;
    void UpdateStatus() override;
    void UpdateMenu() override;
    void BeforeShowRow(int nRow) override;
    void AfterShowRow() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static BOOL IsUnread(DWORD_PTR dwItemData);
    void MarkRead(CSMSMessage& message);
    void AddToPhoneBook(BOOL bSender);
    void DialLink();
    void ShowLinkMenu();

    CButton m_template;
    CStatic m_gaugePlace;
    CSmsGauge* m_pGauge;
    CDlgAddPhoneNumber* m_pAddNumberDlg;
    CString m_strLink;
    CMenu* m_pContextMenu;
    CMenu* m_pManagerMenu;
    std::vector<UINT> m_contextIds;
};
