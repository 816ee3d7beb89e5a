// The window side of every configuration page whose fields belong to a
// NAM: the NAM buttons, the identification edits that belong to the
// dialog, loading a NAM on its first showing, change notifications as
// modified flags, checking on leaving the page, writing in Apply, and Enter
// doing nothing. Each page hands over its model and a table of its
// controls; the page only moves texts between the controls and the model.
#pragma once

#include <afxdlgs.h>

#include "CfgNamModel.h"
#include "CfgPage.h"

class CDlgModemConfig;

// One field's control: an edit with its limit, a check box, or a
// drop-down list whose slot holds its position ("-1" without selection).
struct CfgControl {
    int nField;
    UINT nId;
    int nLimit;  // edits only; 0 for a check box or a list
    bool bList = false;
};

class CCfgNamPage : public CPropertyPage, public ICfgPage {
public:
    CCfgNamPage(UINT nIDTemplate, CCfgNamModel& model, const CfgControl* pControls, int nControls);

    // Called by the dialog before the page joins the sheet.
    void Init(CDlgModemConfig* pDlg);

    BOOL IsModified() override;
    BOOL Validate() override;
    BOOL Apply() override;
    void Reset() override;
    void CollectNamIdentification() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The page's own additions to its start, and to showing the slots.
    virtual void OnInitPage() {}
    virtual void OnSlotsShown() {}

    void ResetFlags();
    void ShowNam();
    void LoadFromModem();
    // The shown NAM's edits into its slots, and the slots into the edits.
    void StoreShown();
    void ShowSlots();
    void SwitchToNam(int nNam);
    // A field's modified flag for the shown NAM, and the dialog told.
    void FieldChanged(int nField);
    void OnFieldChanged();
    BOOL HasWindow() const { return m_hWnd != NULL && ::IsWindow(m_hWnd); }
    BOOL IsSingleNam() const;

    CDlgModemConfig* m_pDlg = nullptr;
    CCfgNamModel& m_model;
    const CfgControl* m_pControls;
    int m_nControls;
    BOOL m_bActive = FALSE;
    BOOL m_bUpdating = FALSE;
    BOOL m_bModName = FALSE;
    BOOL m_bModMdn = FALSE;
    BOOL m_bModAccolc = FALSE;
};
