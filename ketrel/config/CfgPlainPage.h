// The window side of a configuration page whose fields belong to no NAM:
// one load on the first showing (and again after Reset or Apply, at once
// when the page has been shown), change notifications ignored while the
// page fills its own controls, the dialog's Save and Reset following the
// page's modified state, and Enter doing nothing.
#pragma once

#include <afxdlgs.h>

#include "CfgPage.h"

class CDlgModemConfig;

class CCfgPlainPage : public CPropertyPage, public ICfgPage {
public:
    explicit CCfgPlainPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

    // Called by the dialog before the page joins the sheet.
    void Init(CDlgModemConfig* pDlg);
    void Reset() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // A load pending and nothing modified; pages add their own flags.
    virtual void ResetFlags() { m_bLoadPending = TRUE; }
    virtual void LoadFromModem() = 0;
    // The page's own start, after the pattern's.
    virtual void OnInitPage() {}
    // Save and Reset enabled exactly when the page is modified.
    void OnFieldChanged();
    // A reload when the page has been shown, as Apply and Reset end.
    void ReloadIfShown();
    BOOL HasWindow() const { return m_hWnd != NULL && ::IsWindow(m_hWnd); }

    CDlgModemConfig* m_pDlg = nullptr;
    // Set at the first showing; only Init and the page's start clear it.
    BOOL m_bActive = FALSE;
    // Raised while the page fills its controls from the modem.
    BOOL m_bLoading = FALSE;
    BOOL m_bLoadPending = TRUE;
};
