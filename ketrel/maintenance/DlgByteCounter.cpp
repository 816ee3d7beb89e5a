// The byte counter's handlers. The modem counts in thousands of bytes; the
// counts are widened before they are multiplied, so a lifetime count over
// 4 GB shows as it is and does not wrap.
#include "DlgByteCounter.h"

#include "ShuttingDown.h"
#include "Utility.h"
#include "VyxCdma1x.h"

namespace {

const int kLogError = 3;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

CString FormatLifetimeBytes(unsigned long long ullBytes)
{
    CString number;
    UINT nUnitId;
    // The lifetime counts are in thousands: one unit already reads as KB.
    if (ullBytes < 1000) {
        number.Format("%.0f", (double)ullBytes);
        nUnitId = IDS_BYTES;
    } else if (ullBytes < 1000000) {
        number.Format("%.2f", (double)ullBytes * 0.001);
        nUnitId = IDS_KILOBYTES;
    } else {
        number.Format("%.2f", (double)ullBytes * 0.000001);
        nUnitId = IDS_MEGABYTES;
    }
    return number + LoadText(nUnitId);
}

BEGIN_MESSAGE_MAP(CDlgByteCounter, CDialog)
    ON_BN_CLICKED(IDC_BC_RESET, OnResetCounter)
END_MESSAGE_MAP()

BOOL CDlgByteCounter::OnInitDialog()
{
    CDialog::OnInitDialog();
    Refresh();
    return TRUE;
}

void CDlgByteCounter::Refresh()
{
    DWORD dwTx = 0, dwRx = 0;
    VYX_RCODE rc = VyxGetCumulativeByteCounter(&dwTx, &dwRx, CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        CUtility::LogMessage("VyxGetCumulativeByteCounter failed: %i", "ObjConnPacket", kLogError, __LINE__, (int)rc);
        return;
    }
    SetDlgItemText(IDC_BC_TX, FormatLifetimeBytes(1000ull * dwTx));
    SetDlgItemText(IDC_BC_RX, FormatLifetimeBytes(1000ull * dwRx));
}

void CDlgByteCounter::OnResetCounter()
{
    CString strTitle;
    GetWindowText(strTitle);
    int nAnswer = ::MessageBoxA(m_hWnd, LoadText(IDS_BC_RESET_WARNING), strTitle, MB_OKCANCEL | MB_DEFBUTTON2);
    if (IsShuttingDown() || !::IsWindow(m_hWnd) || nAnswer != IDOK)
        return;
    VyxResetCumulativeByteCounter(CUtility::GetModemTimeout());
    Refresh();
}
