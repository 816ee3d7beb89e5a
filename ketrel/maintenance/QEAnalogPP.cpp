// See QEAnalogPP.h.
#include "QEAnalogPP.h"

#include "QEExtIo.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"

namespace {

// Shows and edits the settings of one analog input on a property page. LoadPage fills the fields
// from m_pIo, OnCommand marks the page as changed, and OnApply checks the scale ends, merges the
// fields into a freshly read configuration with BuildConfig and stores it. m_bLoading keeps the
// page's own filling from counting as an edit.
const UINT kFields[] = {IDC_AIO_LABEL, IDC_AIO_UNIT, IDC_AIO_ZERO, IDC_AIO_FULL};

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

BOOL PutText(char* pField, size_t nSize, const CString& strText)
{
    // A text as long as the field is refused, so that a closing zero fits: 8 bytes take up to 7
    // characters. The field is then left untouched.
    if ((size_t)strText.GetLength() >= nSize)
        return FALSE;
    // Without this the tail of a longer old text would remain behind the new one.
    memset(pField, 0, nSize);
    memcpy(pField, (LPCSTR)strText, strText.GetLength());
    return TRUE;
}

CString Number(DWORD dwValue)
{
    CString text;
    text.Format("%lu", (unsigned long)dwValue);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQEAnalogPP, CPropertyPage)
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CQEAnalogPP::CQEAnalogPP(CQEExtIo* pIo, DWORD dwInput, UINT nIDCaption)
    : CPropertyPage(IDD, nIDCaption), m_pIo(pIo), m_dwInput(dwInput)
{
}

BOOL CQEAnalogPP::BuildConfig(const ExtAnalogConfig& stored, const AnalogPageValues& v, ExtAnalogConfig& config)
{
    // Starting from the stored entry keeps the members that the page does not edit. After FALSE,
    // config may be half filled and must not be stored.
    config = stored;
    if (!PutText(config.szLabel, sizeof config.szLabel, v.strLabel) ||
        !PutText(config.szUnit, sizeof config.szUnit, v.strUnit) || v.dwZero > kScaleMax || v.dwFull > kScaleMax)
        return FALSE;
    config.dwZero = v.dwZero;
    config.dwFull = v.dwFull;
    return TRUE;
}

BOOL CQEAnalogPP::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_AIO_LABEL, EM_LIMITTEXT, kTextMax, 0);
    SendDlgItemMessage(IDC_AIO_UNIT, EM_LIMITTEXT, kTextMax, 0);
    // This limits typing only; the value itself is checked in OnApply.
    SendDlgItemMessage(IDC_AIO_ZERO, EM_LIMITTEXT, 5, 0);
    SendDlgItemMessage(IDC_AIO_FULL, EM_LIMITTEXT, 5, 0);
    LoadPage();
    return TRUE;
}

void CQEAnalogPP::LoadPage()
{
    m_pIo->LoadConfigs();
    ExtAnalogConfig config = {};
    config.dwInput = m_dwInput;
    if (!m_pIo->GetAnalogConfig(config))
        return;
    // SetDlgItemText brings EN_CHANGE to OnCommand before it returns, so the flag has to span all
    // four calls.
    m_bLoading = TRUE;
    SetDlgItemText(IDC_AIO_LABEL, CQEExtIo::FieldText(config.szLabel, sizeof config.szLabel));
    SetDlgItemText(IDC_AIO_UNIT, CQEExtIo::FieldText(config.szUnit, sizeof config.szUnit));
    SetDlgItemText(IDC_AIO_ZERO, Number(config.dwZero));
    SetDlgItemText(IDC_AIO_FULL, Number(config.dwFull));
    m_bLoading = FALSE;
    RefreshValues();
}

void CQEAnalogPP::RefreshValues()
{
    ExtAnalogConfig config = {};
    config.dwInput = m_dwInput;
    // A sheet creates a page's window when the page is first shown, so there may be none yet. Only
    // the two readings are written below, which leaves unsaved edits alone.
    if (!GetSafeHwnd() || !m_pIo->GetAnalogConfig(config))
        return;
    SetDlgItemText(IDC_AIO_RAW, Number(config.dwRaw));
    SetDlgItemText(IDC_AIO_CURRENT, Number(config.dwCurrent));
}

BOOL CQEAnalogPP::OnSetActive()
{
    RefreshValues();
    return CPropertyPage::OnSetActive();
}

BOOL CQEAnalogPP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    bool bField = false;
    for (UINT nField : kFields)
        bField = bField || nId == nField;
    if (bField && HIWORD(wParam) == EN_CHANGE && !m_bLoading) {
        m_bModified = TRUE;
        SetModified(TRUE);
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CQEAnalogPP::OnApply()
{
    // An unchanged page is not written back.
    if (!m_bModified || IsShuttingDown())
        return CPropertyPage::OnApply();
    // A scale end out of range is said at its field, and the sheet stays.
    for (UINT nId : {IDC_AIO_ZERO, IDC_AIO_FULL})
        if (!CUtility::CheckEditRange((CEdit*)GetDlgItem(nId), 0, kScaleMax))
            return FALSE;
    ExtAnalogConfig stored = {};
    stored.dwInput = m_dwInput;
    AnalogPageValues v;
    GetDlgItemText(IDC_AIO_LABEL, v.strLabel);
    GetDlgItemText(IDC_AIO_UNIT, v.strUnit);
    v.dwZero = GetDlgItemInt(IDC_AIO_ZERO, NULL, FALSE);
    v.dwFull = GetDlgItemInt(IDC_AIO_FULL, NULL, FALSE);
    ExtAnalogConfig config;
    // Each step runs only if the one before it succeeded. m_bModified is cleared after the store
    // alone, so after a failure a later OnApply tries again.
    if (m_pIo->GetAnalogConfig(stored) && BuildConfig(stored, v, config) && m_pIo->SetAnalogConfig(config)) {
        m_bModified = FALSE;
        SetModified(FALSE);
        return CPropertyPage::OnApply();
    }
    CString strText;
    strText.Format(LoadText(IDS_IO_CONFIG_FAILED), (int)m_dwInput);
    CUtility::AppMessageBox(strText, m_hWnd, MB_OK | MB_ICONERROR);
    return CPropertyPage::OnApply();
}

BOOL CQEAnalogPP::OnHelpInfo(HELPINFO*)
{
    OnHelp();
    return TRUE;
}

void CQEAnalogPP::OnHelp()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
}
