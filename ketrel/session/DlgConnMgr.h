// "Connection Manager": the dial-up entries that dial through the modem,
// the details of the selected one, its properties, the default connection
// and a Connect button that starts or ends the data call for it. The list
// is the application data's dial-up entry list, read and edited in place.
#pragma once

#include <afxwin.h>

#include "ConnMgrDlgHost.h"

class CDlgConnProps;
class CDunItem2;

class CDlgConnMgr : public CDialog {
public:
    enum { IDD = 139 };

    // pHost NULL: the program's own side (the running connection manager).
    explicit CDlgConnMgr(CWnd* pOwner, IConnMgrDlgHost* pHost = NULL);
    ~CDlgConnMgr() override;

    // The selection when the dialog was closed with Close, else empty.
    CString m_strSelectedName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnProperties();
    afx_msg void OnSetDefault();
    afx_msg void OnConnect();
    afx_msg void OnHints();
    // Called when the list's selection changes.
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    CDlgConnMgr(const CDlgConnMgr&) = delete;
    CDlgConnMgr& operator=(const CDlgConnMgr&) = delete;

    void RefillList();
    void ShowDetails();
    void UpdateButtons();
    CString SelectedName() const;
    // The list item of that name (case ignored) and its index, or NULL.
    CDunItem2* FindItem(LPCSTR lpszName, INT_PTR* pnIndex) const;
    CString BuildNumber(const CDunItem2& item) const;
    void EditProperties(CDunItem2& item, INT_PTR nIndex, const CString& strName);
    // The active Mobile IP profile takes the 1x entry's new credentials.
    void StoreMipAccount(const CString& strUser, const CString& strPassword);
    void Enable(int nId, BOOL bEnable);
    IMipStore* Mip() const { return m_pHost->GetMipStore(); }

    CWnd* m_pOwner;
    CConnMgrDlgHost m_programHost;
    IConnMgrDlgHost* m_pHost;
    CListBox m_list;
    CDlgConnProps* m_pProps;
    int m_nRestoreSel;
};
