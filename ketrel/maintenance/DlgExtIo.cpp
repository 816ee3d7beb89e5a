// See DlgExtIo.h.
#include "DlgExtIo.h"

#include "QEExtIo.h"
#include "app/Utility.h"

namespace {

// Shows the state of the digital lines as text and of the analog inputs as bars. OnInitDialog has
// the I/O object load its configurations and draws each one it can get; UpdateDigital and
// UpdateAnalog each redraw a single entry from the configuration passed in. Lines and inputs count
// from 1, the control arrays from 0. The I/O object is used without a null test, so it must exist
// before the window is created.
const DWORD kTypeInput = 0;
const DWORD kTypeOutput = 1;
const COLORREF kAnalogTextColour = RGB(0, 255, 0);

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

// Indexed by line number less one. These arrays and m_bars hold four entries, so CQEExtIo::kLines
// must not be larger.
const UINT CDlgExtIo::s_nDigitalIds[4] = {IDC_EXTIO_DIGITAL1, IDC_EXTIO_DIGITAL2, IDC_EXTIO_DIGITAL3,
                                          IDC_EXTIO_DIGITAL4};
const UINT CDlgExtIo::s_nAnalogIds[4] = {IDC_EXTIO_ANALOG1, IDC_EXTIO_ANALOG2, IDC_EXTIO_ANALOG3,
                                         IDC_EXTIO_ANALOG4};

BEGIN_MESSAGE_MAP(CDlgExtIo, CDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgExtIo::CDlgExtIo(CQEExtIo* pIo, CWnd* pParent) : CDialog(IDD, pParent), m_pIo(pIo) {}

void CDlgExtIo::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 4; i++)
        DDX_Control(pDX, s_nAnalogIds[i], m_bars[i]);
}

BOOL CDlgExtIo::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the bars; UpdateAnalog needs them
    // attached.
    CDialog::OnInitDialog();
    m_pIo->LoadConfigs();
    for (DWORD i = 1; i <= CQEExtIo::kLines; i++) {
        // The number in the struct says which line is wanted. When the call answers false, the
        // control is left as it was.
        ExtDigitalConfig digital = {};
        digital.dwLine = i;
        if (m_pIo->GetDigitalConfig(digital))
            UpdateDigital(digital);
        ExtAnalogConfig analog = {};
        analog.dwInput = i;
        if (m_pIo->GetAnalogConfig(analog))
            UpdateAnalog(analog);
    }
    return TRUE;
}

BOOL CDlgExtIo::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}

CString CDlgExtIo::DigitalText(const ExtDigitalConfig& config)
{
    // A type other than 0 or 1 counts as unused and shows that word alone.
    UINT nType = config.dwType == kTypeInput    ? IDS_IO_TYPE_INPUT
                 : config.dwType == kTypeOutput ? IDS_IO_TYPE_OUTPUT
                                                : IDS_IO_TYPE_UNUSED;
    CString text = LoadText(nType);
    if (nType == IDS_IO_TYPE_UNUSED)
        return text;
    // Only state 1 takes the high name. An input labelled "Door" with high name "Open" and state 1
    // reads "Input: Door Open".
    CString strState = config.bState == 1 ? CQEExtIo::FieldText(config.szHighName, sizeof config.szHighName)
                                          : CQEExtIo::FieldText(config.szLowName, sizeof config.szLowName);
    return text + ": " + CQEExtIo::FieldText(config.szLabel, sizeof config.szLabel) + " " + strState;
}

CString CDlgExtIo::AnalogText(const ExtAnalogConfig& config)
{
    CString text;
    // Format takes variable arguments, so each CString is cast to a plain pointer. Label "Fuel",
    // value 42 and unit "L" give "Fuel 42 L".
    text.Format("%s %i %s", (LPCSTR)CQEExtIo::FieldText(config.szLabel, sizeof config.szLabel),
                (int)config.dwCurrent, (LPCSTR)CQEExtIo::FieldText(config.szUnit, sizeof config.szUnit));
    return text;
}

void CDlgExtIo::UpdateDigital(const ExtDigitalConfig& config)
{
    // Number 0 must be refused as well: less one, it would wrap to a huge index.
    if (config.dwLine < 1 || config.dwLine > CQEExtIo::kLines)
        return;
    SetDlgItemText(s_nDigitalIds[config.dwLine - 1], DigitalText(config));
}

void CDlgExtIo::UpdateAnalog(const ExtAnalogConfig& config)
{
    if (config.dwInput < 1 || config.dwInput > CQEExtIo::kLines)
        return;
    CVyxProgressCtrl& bar = m_bars[config.dwInput - 1];
    // The scale's ends are 16-bit values.
    bar.SetRange32((int)(config.dwZero & 0xFFFF), (int)(config.dwFull & 0xFFFF));
    // The range is set first, so the position is placed on the new scale. A dwFull of 0x10064
    // counts as 100 there, while the current value is passed whole.
    bar.SetPos((int)config.dwCurrent);
    bar.SetTextColour(kAnalogTextColour);
    bar.SetWindowText(AnalogText(config));
}
