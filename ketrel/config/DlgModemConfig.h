// The Modem Configuration dialog: its configuration pages in a property
// sheet over a hidden tab control, with Save, Reset and Close.
// It runs inside the programming session the service programming code
// opened; closing it commits that session after a save (and resets the
// modem) or abandons it. The decisions live in CModemConfigModel.
#pragma once

#include <afxdlgs.h>

#include "ModemConfigModel.h"
#include "PPCfgCDMA1.h"
#include "PPCfgCDMA2.h"
#include "PPCfgCDMA3.h"
#include "PPCfgCDMA4.h"
#include "PPCfgData.h"
#include "PPCfgEmergency.h"
#include "PPCfgFeatures.h"
#include "PPCfgMIP1.h"
#include "PPCfgMIP2.h"
#include "PPCfgSecurity.h"
#include "PPCfgSecurity2.h"
#include "PPCfgSettings.h"
#include "PPCfgSounds.h"
#include "PPCfgSystem.h"
#include "PPCfgZjProfile.h"
#include "resource.h"

class CDlgModemConfig : public CDialog {
public:
    enum { IDD = IDD_MODEM_CONFIG };
    explicit CDlgModemConfig(CWnd* pParent = NULL);
    ~CDlgModemConfig() override;

    void SelectNam(BOOL bNam1) { m_model.SelectNam(bNam1); }
    BOOL IsNam1() const { return m_model.IsNam1(); }
    CString GetNamName() const { return m_model.GetNamName(); }
    CString GetMdn() const { return m_model.GetMdn(); }
    CString GetAccolc() const { return m_model.GetAccolc(); }
    void SetNamName(LPCSTR lpszText) { m_model.SetNamName(lpszText); }
    void SetMdn(LPCSTR lpszText) { m_model.SetMdn(lpszText); }
    void SetAccolc(LPCSTR lpszText) { m_model.SetAccolc(lpszText); }
    void EnableSaveReset(BOOL bEnable);

    BOOL IsSaved() const { return m_model.IsSaved(); }
    // The programming session was ended: a box that was up meanwhile must
    // leave the modem alone.
    BOOL IsEnded() const { return m_bEnded; }
    CPropertySheet& Sheet() { return m_sheet; }
    CPPCfgCDMA1& PageCdma1() { return m_pageCdma1; }
    CPPCfgCDMA2& PageCdma2() { return m_pageCdma2; }
    CPPCfgCDMA3& PageCdma3() { return m_pageCdma3; }
    CPPCfgCDMA4& PageCdma4() { return m_pageCdma4; }
    CPPCfgFeatures& PageFeatures() { return m_pageFeatures; }
    CPPCfgData& PageData() { return m_pageData; }
    CPPCfgEmergency& PageEmergency() { return m_pageEmergency; }
    CPPCfgMIP1& PageMip1() { return m_pageMip1; }
    CPPCfgMIP2& PageMip2() { return m_pageMip2; }
    CPPCfgSettings& PageSettings() { return m_pageSettings; }
    CPPCfgSecurity& PageSecurity() { return m_pageSecurity; }
    CPPCfgSecurity2& PageSecurity2() { return m_pageSecurity2; }
    CPPCfgSystem& PageSystem() { return m_pageSystem; }
    CPPCfgSounds& PageSounds() { return m_pageSounds; }
    CPPCfgZjProfile& PageZjProfile() { return m_pageZjProfile; }
    // The orders in which the pages are saved, reset and checked.
    const CModemConfigModel::Pages& Pages() const { return m_model.GetPages(); }
    // Either Mobile IP flag of the carrier values: the two Mobile IP pages
    // take part only then.
    static BOOL IsMobileIpInUse();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    // Called for Save, Reset and Close.
    afx_msg void OnSave();
    afx_msg void OnReset();
    afx_msg void OnCloseButton();
    // Called when the frame's close box asks; may keep the dialog open.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePages();
    void FitSheet();
    // Asks about unsaved changes and saves them; false keeps the dialog.
    bool QueryClose();
    void EndProgramming();

    CModemConfigModel m_model;
    // Set once the programming session is ended: a Cancel that arrived
    // while a box was open has closed the dialog already.
    BOOL m_bEnded = FALSE;
    CPropertySheet m_sheet;
    CPPCfgCDMA1 m_pageCdma1;
    CPPCfgCDMA2 m_pageCdma2;
    CPPCfgCDMA3 m_pageCdma3;
    CPPCfgCDMA4 m_pageCdma4;
    CPPCfgFeatures m_pageFeatures;
    CPPCfgData m_pageData;
    CPPCfgEmergency m_pageEmergency;
    CPPCfgMIP1 m_pageMip1;
    CPPCfgMIP2 m_pageMip2;
    CPPCfgSettings m_pageSettings;
    CPPCfgSecurity m_pageSecurity;
    CPPCfgSecurity2 m_pageSecurity2;
    CPPCfgSystem m_pageSystem;
    CPPCfgSounds m_pageSounds;
    CPPCfgZjProfile m_pageZjProfile;
};
