// What the Inbox and Outbox pages share for now: the list of one store's
// messages, the selected message shown in a message view below it, and
// the report to the manager when the page becomes active.
#pragma once

#include <afxcmn.h>
#include <afxdlgs.h>

#include "RichMessageView.h"

class CDlgSMSManager;
class CSMSBox;
class CSMSMessage;

class CSmsListPage : public CPropertyPage {
public:
    CSmsListPage(UINT nIDTemplate, UINT nAddressColumnId);

    void SetManager(CDlgSMSManager* pManager) { m_pManager = pManager; }
    void Refresh();
    // The message of the row at the list's selection mark, or NULL.
    CSMSMessage* GetSelectedMessage();

protected:
    // The store the page lists; NULL while there is none.
    virtual CSMSBox* Store() const = 0;
    virtual CString AddressOf(const CSMSMessage& message) const = 0;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CDlgSMSManager* m_pManager;

private:
    void ShowSelected();
    void Layout(int cx, int cy);

    UINT m_nAddressColumnId;
    CListCtrl m_list;
    CRichMessageView m_view;
};
