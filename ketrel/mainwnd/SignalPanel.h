// The strip of small icons in the upper right of the main window (or of
// the compact window): signal bars, 1x availability, roaming, and what the
// connection is doing, with optional send and receive animations. The
// notification handlers call its updates; the tick follows the manager's
// state.
#pragma once

#include <afxwin.h>

#include "ActivityIndicator.h"

class CDlgKetrel;
class CPaletteBitmap;

class CSignalPanel : public CDialog {
public:
    enum { IDD = 395 };
    // Looks of the connection icon.
    enum { ConnBlank = 0, ConnVoice = 1, ConnData = 2, ConnHighSpeed = 3, ConnInitFailed = 4, ConnDormant = 6 };

    CSignalPanel(CWnd* pMain, CPaletteBitmap* pBackground, const CRect& rcHome);
    ~CSignalPanel() override;

    // Makes the panel as a child of pParent over its home rectangle.
    BOOL CreateAt(CWnd* pParent);
    // Moves the panel onto another window's panel place and skin.
    void Rehome(CWnd* pHost, CPaletteBitmap* pBackground);

    void UpdateRssi();
    void OnServiceChanged() { UpdateRssi(); }
    void UpdateRoaming();
    void Update1xIndicator();
    void ShowRxActivity(int nOn);
    void ShowTxActivity(int nOn);

    // Bars 1 to 5 of a signal strength in dBm.
    static int RssiToLevel(int nDbm);

    CString m_roamText;
    CActivityIndicator m_roamIcon;
    CVyxBmpCtrl m_rssiIcon;
    CVyxBmpCtrl m_1xIcon;
    CVyxBmpCtrl m_connIcon;
    CVyxBmpCtrl m_voiceIcon;
    CActivityIndicator m_txAnim;
    CActivityIndicator m_rxAnim;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSignalPanel(const CSignalPanel&) = delete;
    CSignalPanel& operator=(const CSignalPanel&) = delete;

    void OnTick();
    void SetConnIcon(bool bShow, int nLook, UINT nTip);
    void ShowActivity(CActivityIndicator& anim, CActivityIndicator& other, int nOn, UINT nTip);
    void StopActivity();
    void SetRoamIcon(int nLook, bool bFlash, const CString& strText);
    struct ShownTip {
        CString strText;
        bool bSet = false;
    };
    void SetTipOnce(CVyxBmpCtrl& icon, ShownTip& shown, const CString& strTip);

    CWnd* m_pMain;
    CStatic m_placeholders[5];
    CPaletteBitmap* m_background;
    CRect m_homeRect;
    bool m_bActivity;
    // The tool tips the connection icons were last given.
    ShownTip m_connTip;
    ShownTip m_voiceTip;
};
