// The Options dialog: the user's preferences and the modem settings of the
// General, Display, Messaging, Sounds and Voice pages (and the Security
// page when a caller includes it), the vehicle modem's Advanced and Network
// pages unless secure configuration keeps them from a user who is not an
// administrator, filled from a copy of the working set,
// applied in a fixed order and saved on OK or a confirmed Cancel. What it
// decides lives in CPrefDialogModel; this is its window.
#pragma once

#include <afxwin.h>

#include <memory>
#include <vector>

#include "PPPrefConn.h"
#include "PPPrefData.h"
#include "PPPrefSMS.h"
#include "PPPrefScreen.h"
#include "PPPrefSecurity.h"
#include "PPPrefSound.h"
#include "PPPrefVoice.h"
#include "PPPrefZjFallback.h"
#include "PPZjAdvance.h"
#include "PrefDialogModel.h"
#include "resource.h"

class CPPSmsPropertySheet;

class CDlgPref : public CDialog, private IPrefUi {
public:
    enum { IDD = IDD_PREF };
    // pMain: the main window's services; none leaves them undone.
    explicit CDlgPref(IPrefMainWindow* pMain = NULL, CWnd* pParent = NULL);
    ~CDlgPref() override;

    // The page shown first by its dialog id; any other id leaves the
    // first page.
    void SetInitialPage(UINT nPageId) { m_nInitialPage = nPageId; }
    UINT m_nInitialPage = 0;
    // The product never shows the Security page; tests include it.
    void IncludeSecurityPage() { m_bSecurityIncluded = 1; }

    // What the pages ask of their dialog.
    void EnableApply(BOOL bOn);
    void InitPageModel(CPrefPage& model);
    BOOL IsCallActive() { return Main().IsCallActive(); }
    DWORD Timeout() const;
    IPrefUi& Ui() { return *this; }
    IPrefMainWindow& Main();
    PrefFlags Flags() const { return m_flags; }
    // Lock Now and Check Now: close at once, applying nothing.
    void CloseWithoutAsking();

    CPrefDialogModel* Model() { return m_pModel.get(); }
    CPPSmsPropertySheet* Sheet() { return m_pSheet; }
    UINT ActivePageId();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    int Ask(UINT nStringId, UINT nType) override;
    void Inform(const CString& strText) override;
    BOOL PromptCode(UINT nCaptionId, UINT nPromptId, BOOL bMasked, BOOL bDigitsOnly, int nMaxChars,
                    CString& strEntry) override;

    // Every page object, shown in the sheet or not.
    std::vector<CPPPrefPage*> AllPages();
    void CreatePages();
    void ShowPages();
    void SaveAndClose();
    void OnApply();
    void OnRestoreDefaults();
    void OnHints();
    void CancelClose();
    CWnd* BoxOwner();

    BYTE m_bCloseWithoutAsking = 0;
    CPPSmsPropertySheet* m_pSheet = nullptr;
    CPPPrefConn m_pageGeneral;
    CPPPrefData m_pageData;
    CPPPrefSecurity m_pageSecurity;
    CPPPrefSMS m_pageMessaging;
    CPPPrefSound m_pageSounds;
    CPPPrefScreen m_pageDisplay;
    CPPPrefVoice m_pageVoice;
    CPPZjAdvance m_pageAdvance;
    CPPPrefZjFallback m_pageNetwork;
    BYTE m_bApplyPending = 0;
    BYTE m_bSecurityIncluded = 0;
    // Always 1: the Data page is shown.
    BYTE m_bDataIncluded = 1;
    IPrefMainWindow* m_pMain;
    PrefFlags m_flags;
    std::unique_ptr<CPrefDialogModel> m_pModel;
};
