// The splash screen: the product picture, the carrier's logo (or the
// maker's) and the program's version, shown while the main window starts
// and kept up for at least four seconds.
#pragma once

#include <afxwin.h>

#include "VyxBmpCtrl.h"
#include "app/PaletteBitmap.h"

class CDlgSplash : public CDialog {
public:
    enum { IDD = 225 };
    // How long the splash stays up at the least.
    static constexpr DWORD kMinimumShowMs = 4000;

    CDlgSplash();
    ~CDlgSplash() override;

    // Makes and shows the splash modeless over pParent; FALSE when it is
    // shown already or cannot be made. nStringId (unless it is -1) loads
    // the text member.
    BOOL Show(CWnd* pParent, UINT nStringId);
    // Waits, still dispatching messages, until the splash has been up for
    // the minimum time, then takes it down.
    void Close();
    bool IsShown() const { return m_bShown; }
    CString GetText() const { return m_strText; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg LRESULT OnTick(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CDlgSplash(const CDlgSplash&) = delete;
    CDlgSplash& operator=(const CDlgSplash&) = delete;

    void PaintVersion(CDC* pDC);

    CPaletteBitmap m_background;
    bool m_bShown;
    bool m_bBranding;
    DWORD m_dwInitTime;
    DWORD m_dwCloseTime;
    CVyxBmpCtrl m_logo;
    CString m_strText;
};
