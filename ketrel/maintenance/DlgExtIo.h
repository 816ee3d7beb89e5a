// The vehicle modem's I/O status window: one line of text per digital line
// and one bar per analog input, made once and kept until the program ends.
// What a line or input shows is decided by the static texts, without a
// window.
#pragma once

#include <afxwin.h>

#include "VyxCdma1x.h"
#include "VyxProgressCtrl.h"
#include "resource.h"

class CQEExtIo;

class CDlgExtIo : public CDialog {
public:
    enum { IDD = IDD_EXT_IO };
    explicit CDlgExtIo(CQEExtIo* pIo, CWnd* pParent = NULL);

    void UpdateDigital(const ExtDigitalConfig& config);
    void UpdateAnalog(const ExtAnalogConfig& config);

    // "Input", "Output" or "Unused", then for a used line ": ", the label,
    // a blank and the name of its current state.
    static CString DigitalText(const ExtDigitalConfig& config);
    // The label, the current value and the unit.
    static CString AnalogText(const ExtAnalogConfig& config);

    static const UINT s_nDigitalIds[4];
    static const UINT s_nAnalogIds[4];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The window stays: closing only hides it.
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    DECLARE_MESSAGE_MAP()

private:
    CQEExtIo* m_pIo;
    CVyxProgressCtrl m_bars[4];
};
