// The data pane: the dial-up connection to use, its number or the Mobile IP
// account, and the Connect button, which reads Cancel while the call is
// set up and Disconnect while it is up. The connection manager and the
// main window report a call's progress through UpdateState and
// EnableConnect; the pane itself only starts and ends calls.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CPaletteBitmap;
class CSkinButton;

class CDataPane : public CDialog {
public:
    enum { IDD = 254 };
    // Pane states.
    enum { StateIdle = 0, StateConnecting = 1, StateConnected = 2 };

    CDataPane();
    ~CDataPane() override;

    // The main window's first skin bitmap; not owned. Without it the pane
    // makes none of its controls' set-up.
    void SetBackground(CPaletteBitmap* pImage);

    void UpdateState(int nState, BOOL bEnable, BOOL bDialUpPending);
    void EnableConnect(BOOL bEnable);
    void SetDialUpReady(BOOL bEnable, BOOL bFailed);
    void SetDialUpStatusText(LPCSTR lpszText);
    afx_msg void OnConnectionSelected();
    void FillMipProfiles();
    void ShowAccountList(BOOL bShow);
    void EnableDialNumber(BOOL bEnable);
    // Selects the entry whose name is exactly the text; FALSE when the
    // list holds none.
    BOOL SelectConnection(LPCSTR lpszName);

    int GetState() const { return m_nState; }
    CComboBox* ConnectionList() { return (CComboBox*)GetDlgItem(1082); }
    CSkinButton* GetConnMgrButton() const { return m_pBtnConnMgr; }
    // The address tip of Connect: empty when none is shown.
    CString GetAddressTip() const { return m_strAddressTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnConnect();
    // The hidden button's call test.
    afx_msg void OnCallTest();
    afx_msg void OnMipProfileChanged();
    afx_msg void OnListDropDown();
    afx_msg void OnListCloseUp();
    afx_msg void OnNumberChanged();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CDataPane(const CDataPane&) = delete;
    CDataPane& operator=(const CDataPane&) = delete;

    void CreateConnMgrButton();
    // "IP = " and the connection's address, or empty.
    static CString AddressLine();
    void SetAddressTip(const CString& strLine);
    void Enable(UINT nId, BOOL bEnable);
    void Show(UINT nId, BOOL bShow);
    // Enabled Mobile IP profiles after profile 0.
    static int CountEnabledProfiles();

    CPaletteBitmap* m_pBackground;
    bool m_bBackgroundGiven;
    int m_nState;
    CSkinButton* m_pBtnConnMgr;
    CPaletteBitmap* m_pConnMgrImages[3];
    CToolTipCtrl m_tip;
    CString m_strAddressTip;
    CBrush m_brush;
};
