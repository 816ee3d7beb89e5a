// One page of the digital I/O sheet: the configuration of one line. Lines 3
// and 4 are inputs only. The page reads its controls into DigitalPageValues;
// turning those into the modem's block is decided without a window.
#pragma once

#include <afxdlgs.h>

#include "VyxCdma1x.h"
#include "resource.h"

class CQEExtIo;

struct DigitalPageValues {
    UINT nTypeRadio = IDC_IO_NOT_USED;  // IDC_IO_NOT_USED, IDC_IO_INPUT or IDC_IO_OUTPUT
    CString strLabel;
    CString strLowName;
    CString strHighName;
    int nAlarm = 0;      // index of the alarm list
    BOOL bHigh = FALSE;  // "Logic high" is selected
};

class CQEDigitalPP : public CPropertyPage {
public:
    enum { IDD = IDD_QE_DIGITAL };
    enum { kTextMax = 20 };
    CQEDigitalPP(CQEExtIo* pIo, DWORD dwLine, UINT nIDCaption);

    // The type radio of a stored type.
    static UINT RadioForType(DWORD dwType);
    static BOOL IsInputOnly(DWORD dwLine) { return dwLine >= 3; }
    // FALSE when a text is longer than the block holds, or an input-only
    // line is made an output.
    static BOOL BuildConfig(DWORD dwLine, const DigitalPageValues& values, ExtDigitalConfig& config);

    void LoadPage();
    void EnableControls();
    void RefreshValue();
    BOOL IsModified() const { return m_bModified; }
    DWORD GetLine() const { return m_dwLine; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    DigitalPageValues ReadValues();
    void MarkModified();

    CQEExtIo* m_pIo;
    DWORD m_dwLine;
    // Raised while the page fills its own controls.
    BOOL m_bLoading = FALSE;
    BOOL m_bModified = FALSE;
};
