// See QEDigitalPP.h.
#include "QEDigitalPP.h"

#include "QEExtIo.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"

namespace {

// Moves one line's configuration between the stored block, the page's controls and the modem.
// LoadPage fills the controls from the block CQEExtIo holds, OnCommand notes the user's edits, and
// OnApply gathers the controls with ReadValues, has BuildConfig turn them into a block and hands
// that to SetDigitalConfig. m_bLoading keeps the page's own filling from counting as an edit, and
// m_bModified decides whether an apply writes at all. After a successful write the page loads
// itself again from the stored block.
const DWORD kTypeInput = 0;
const DWORD kTypeOutput = 1;
const DWORD kTypeUnused = 255;
// LoadPage and BuildConfig use the list index as dwAlarm unchanged, so reordering these texts
// would change what a stored number means.
const UINT kAlarmTexts[] = {IDS_IO_ALARM_NONE, IDS_IO_ALARM_LOW, IDS_IO_ALARM_HIGH, IDS_IO_ALARM_LOG};
const UINT kTextEdits[] = {IDC_IO_LABEL, IDC_IO_LOW_NAME, IDC_IO_HIGH_NAME};

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The text with its end into a block field; FALSE when it does not fit.
BOOL PutText(char* pField, size_t nSize, const CString& strText)
{
    // A field of n bytes takes at most n - 1 characters: the zeros put in first then leave a
    // terminator behind the text.
    if ((size_t)strText.GetLength() >= nSize)
        return FALSE;
    memset(pField, 0, nSize);
    memcpy(pField, (LPCSTR)strText, strText.GetLength());
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQEDigitalPP, CPropertyPage)
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CQEDigitalPP::CQEDigitalPP(CQEExtIo* pIo, DWORD dwLine, UINT nIDCaption)
    : CPropertyPage(IDD, nIDCaption), m_pIo(pIo), m_dwLine(dwLine)
{
}

UINT CQEDigitalPP::RadioForType(DWORD dwType)
{
    // A type other than 0 or 1, not just 255, shows as not used.
    return dwType == kTypeInput ? IDC_IO_INPUT : dwType == kTypeOutput ? IDC_IO_OUTPUT : IDC_IO_NOT_USED;
}

BOOL CQEDigitalPP::BuildConfig(DWORD dwLine, const DigitalPageValues& v, ExtDigitalConfig& config)
{
    // The block is filled while it is being checked, so after FALSE the caller holds a partly
    // built one that must not be sent.
    memset(&config, 0, sizeof config);
    config.dwSize = sizeof config;
    config.dwLine = dwLine;
    config.dwType = v.nTypeRadio == IDC_IO_INPUT ? kTypeInput : v.nTypeRadio == IDC_IO_OUTPUT ? kTypeOutput
                                                                                            : kTypeUnused;
    if (config.dwType == kTypeOutput && IsInputOnly(dwLine))
        return FALSE;
    if (!PutText(config.szLabel, sizeof config.szLabel, v.strLabel) ||
        !PutText(config.szLowName, sizeof config.szLowName, v.strLowName) ||
        !PutText(config.szHighName, sizeof config.szHighName, v.strHighName))
        return FALSE;
    // An alarm list without a selection reports -1, which is stored as 0, the first text.
    config.dwAlarm = v.nAlarm < 0 ? 0 : (DWORD)v.nAlarm;
    config.bState = v.bHigh ? 1 : 0;
    return TRUE;
}

BOOL CQEDigitalPP::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The limit holds back typing only, not text set by the program, so BuildConfig checks the
    // lengths again.
    for (UINT nId : kTextEdits)
        SendDlgItemMessage(nId, EM_LIMITTEXT, kTextMax, 0);
    for (UINT nText : kAlarmTexts)
        SendDlgItemMessage(IDC_IO_ALARM, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)LoadText(nText));
    LoadPage();
    return TRUE;
}

void CQEDigitalPP::LoadPage()
{
    m_pIo->LoadConfigs();
    ExtDigitalConfig config = {};
    config.dwLine = m_dwLine;
    if (!m_pIo->GetDigitalConfig(config))
        return;
    // Setting an edit's text sends EN_CHANGE through OnCommand before the call returns; without
    // the flag, loading would mark the page modified.
    m_bLoading = TRUE;
    CheckRadioButton(IDC_IO_NOT_USED, IDC_IO_OUTPUT, RadioForType(config.dwType));
    SetDlgItemText(IDC_IO_LABEL, CQEExtIo::FieldText(config.szLabel, sizeof config.szLabel));
    SetDlgItemText(IDC_IO_LOW_NAME, CQEExtIo::FieldText(config.szLowName, sizeof config.szLowName));
    SetDlgItemText(IDC_IO_HIGH_NAME, CQEExtIo::FieldText(config.szHighName, sizeof config.szHighName));
    // An alarm number of 4 or more has no text in the list, and -1 clears the selection.
    SendDlgItemMessage(IDC_IO_ALARM, CB_SETCURSEL, config.dwAlarm < _countof(kAlarmTexts) ? config.dwAlarm : -1, 0);
    if (IsInputOnly(m_dwLine)) {
        CheckDlgButton(IDC_IO_LOGIC_LOW, BST_UNCHECKED);
        CheckDlgButton(IDC_IO_LOGIC_HIGH, BST_UNCHECKED);
    } else {
        CheckRadioButton(IDC_IO_LOGIC_LOW, IDC_IO_LOGIC_HIGH,
                         config.bState == 1 ? IDC_IO_LOGIC_HIGH : IDC_IO_LOGIC_LOW);
    }
    m_bLoading = FALSE;
    RefreshValue();
    EnableControls();
}

void CQEDigitalPP::EnableControls()
{
    // Reads the radios as they stand, so it has to run after they are set: LoadPage calls it last,
    // OnCommand after a radio click.
    BOOL bUsed = !IsDlgButtonChecked(IDC_IO_NOT_USED);
    for (UINT nId : kTextEdits)
        GetDlgItem(nId)->EnableWindow(bUsed);
    GetDlgItem(IDC_IO_ALARM)->EnableWindow(bUsed);
    GetDlgItem(IDC_IO_OUTPUT)->EnableWindow(!IsInputOnly(m_dwLine));
    BOOL bOutput = IsDlgButtonChecked(IDC_IO_OUTPUT) && !IsInputOnly(m_dwLine);
    GetDlgItem(IDC_IO_LOGIC_LOW)->EnableWindow(bOutput);
    GetDlgItem(IDC_IO_LOGIC_HIGH)->EnableWindow(bOutput);
}

void CQEDigitalPP::RefreshValue()
{
    ExtDigitalConfig config = {};
    config.dwLine = m_dwLine;
    // A property page has no window until it is first shown, so the handle is tested before a
    // control is touched.
    if (!GetSafeHwnd() || !m_pIo->GetDigitalConfig(config))
        return;
    SetDlgItemText(IDC_IO_CURRENT, config.bState == 1
                                       ? CQEExtIo::FieldText(config.szHighName, sizeof config.szHighName)
                                       : CQEExtIo::FieldText(config.szLowName, sizeof config.szLowName));
}

BOOL CQEDigitalPP::OnSetActive()
{
    RefreshValue();
    return CPropertyPage::OnSetActive();
}

BOOL CQEDigitalPP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // Relies on the resource ids: the type and logic radios must lie between these two, and no
    // other button may.
    bool bRadio = nId >= IDC_IO_NOT_USED && nId <= IDC_IO_LOGIC_HIGH && nCode == BN_CLICKED;
    bool bEdit = (nId == IDC_IO_LABEL || nId == IDC_IO_LOW_NAME || nId == IDC_IO_HIGH_NAME) && nCode == EN_CHANGE;
    bool bAlarm = nId == IDC_IO_ALARM && nCode == CBN_SELCHANGE;
    if ((bRadio || bEdit || bAlarm) && !m_bLoading) {
        MarkModified();
        if (bRadio)
            EnableControls();
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CQEDigitalPP::MarkModified()
{
    m_bModified = TRUE;
    SetModified(TRUE);
}

DigitalPageValues CQEDigitalPP::ReadValues()
{
    DigitalPageValues v;
    v.nTypeRadio = IsDlgButtonChecked(IDC_IO_INPUT)    ? IDC_IO_INPUT
                   : IsDlgButtonChecked(IDC_IO_OUTPUT) ? IDC_IO_OUTPUT
                                                       : IDC_IO_NOT_USED;
    GetDlgItemText(IDC_IO_LABEL, v.strLabel);
    GetDlgItemText(IDC_IO_LOW_NAME, v.strLowName);
    GetDlgItemText(IDC_IO_HIGH_NAME, v.strHighName);
    v.nAlarm = (int)SendDlgItemMessage(IDC_IO_ALARM, CB_GETCURSEL, 0, 0);
    v.bHigh = IsDlgButtonChecked(IDC_IO_LOGIC_HIGH) == BST_CHECKED;
    return v;
}

// Each modified page of the sheet writes in turn; once the program ends,
// the pages after a failure's box write nothing more.
BOOL CQEDigitalPP::OnApply()
{
    if (!m_bModified || IsShuttingDown())
        return CPropertyPage::OnApply();
    ExtDigitalConfig config;
    // The modem is reached only with a block that BuildConfig accepted; a refused text and a
    // failed write end in the same box, with m_bModified still set.
    if (BuildConfig(m_dwLine, ReadValues(), config) && m_pIo->SetDigitalConfig(config)) {
        m_bModified = FALSE;
        SetModified(FALSE);
        LoadPage();
        return CPropertyPage::OnApply();
    }
    CString strText;
    strText.Format(LoadText(IDS_IO_CONFIG_FAILED), (int)m_dwLine);
    CUtility::AppMessageBox(strText, m_hWnd, MB_OK | MB_ICONERROR);
    return CPropertyPage::OnApply();
}

BOOL CQEDigitalPP::OnHelpInfo(HELPINFO*)
{
    OnHelp();
    return TRUE;
}

void CQEDigitalPP::OnHelp()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
}
