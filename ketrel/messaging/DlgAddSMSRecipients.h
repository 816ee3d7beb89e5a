// Add SMS Recipients: edits a compose window's recipient list, by typing
// addresses or picking numbers from the phone book's tree. It stands as a
// modeless child of the compose window and acts like a modal one: the
// compose window stays disabled until it reports OK or Cancel.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CDlgSMSOut;
class CSMSMessage;
struct SMSRecipient;

class CDlgAddSMSRecipients : public CDialog {
public:
    enum { IDD = 315 };
    static const int kMaxRows = 10;
    static const int kAddressLimit = 50;

    explicit CDlgAddSMSRecipients(CDlgSMSOut* pOwner);
    ~CDlgAddSMSRecipients() override;

    // The message whose recipients the next initialisation shows.
    void SetMessage(CSMSMessage* pMessage) { m_pMessage = pMessage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnClose();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Add();
    void Remove();
    void UpdateButtons();
    void OnTreeClick();
    void Report(int nResult);
    SMSRecipient* SlotOf(int nRow) const;
    void FreeRows();

    CTreeCtrl m_tree;
    CEdit m_address;
    CButton m_remove;
    CButton m_add;
    CButton m_place;
    // Where the next Add takes its address: 1 the tree, 0 the edit.
    int m_bFromTree;
    CSMSMessage* m_pMessage;
    CListCtrl m_list;
    CDlgSMSOut* m_pOwner;
};
