// The activation wizard's message page: no coverage, a wrong activation
// code, a failed commit, or a text of the caller's. In its terminal layout
// only OK is left, and OK ends the wizard.
#pragma once

#include "ProvPage.h"
#include "resource.h"

class CDlgProvMsg : public CProvPage {
public:
    enum { IDD = IDD_PROV_MSG };
    enum { KindNoCoverage = 0, KindWrongCode = 1, KindFailedCommit = 2, KindText = 3 };
    explicit CDlgProvMsg(CWnd* pParent) : CProvPage(IDD, pParent) {}

    void ShowMessage(int nKind, const CRect* pRect, LPCSTR lpszText);
    // No text when the id is 0.
    void ShowMessageId(int nKind, const CRect* pRect, UINT nStringId);
    void SetTerminalLayout(BOOL bTerminal);

protected:
    virtual BOOL OnInitDialog();
    // OK and Esc end the wizard.
    virtual void OnOK() { OnCancel(); }
};
