// The "CDMA-2" page: a NAM's 20 home SID/NID pairs, edited one at a time in
// the pair dialog, and its three terminated-registration switches.
#pragma once

#include <afxcmn.h>

#include "CfgCdmaModels.h"
#include "CfgNamPage.h"
#include "DlgSidNid.h"
#include "resource.h"

class CPPCfgCDMA2 : public CCfgNamPage {
    DECLARE_DYNCREATE(CPPCfgCDMA2)
public:
    enum { IDD = IDD_CFG_CDMA2 };
    CPPCfgCDMA2();

    CCfgCdma2Model& Model() { return m_data; }
    // Runs the pair dialog on the selected row until the pair is stored,
    // refused no more, or the dialog is left.
    void EditPair();

protected:
    void OnInitPage() override;
    void OnSlotsShown() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillPairList();

    CCfgCdma2Model m_data;
    CDlgSidNid m_dlgSidNid;
};
