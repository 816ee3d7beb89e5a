// One page of the analog input sheet: the label, unit and scale of one
// input, with its raw and current values as last reported. The block it
// writes is the stored one with the page's four fields put in, decided
// without a window.
#pragma once

#include <afxdlgs.h>

#include "VyxCdma1x.h"
#include "resource.h"

class CQEExtIo;

struct AnalogPageValues {
    CString strLabel;
    CString strUnit;
    DWORD dwZero = 0;
    DWORD dwFull = 0;
};

class CQEAnalogPP : public CPropertyPage {
public:
    enum { IDD = IDD_QE_ANALOG };
    enum { kTextMax = 20, kScaleMax = 65535 };
    CQEAnalogPP(CQEExtIo* pIo, DWORD dwInput, UINT nIDCaption);

    // The stored block with the page's values; FALSE when a text is longer
    // than the block holds or a scale end is past 16 bits.
    static BOOL BuildConfig(const ExtAnalogConfig& stored, const AnalogPageValues& values, ExtAnalogConfig& config);

    void LoadPage();
    void RefreshValues();
    BOOL IsModified() const { return m_bModified; }
    DWORD GetInput() const { return m_dwInput; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CQEExtIo* m_pIo;
    DWORD m_dwInput;
    BOOL m_bLoading = FALSE;
    BOOL m_bModified = FALSE;
};
