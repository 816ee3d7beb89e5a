// The loopback test's handlers. The test runs on the window's thread: each
// tick waits the delay and the library call, as the test always has.
#include "DlgLoopback.h"

#include "Utility.h"
#include "VyxCdma1x.h"

namespace {

const UINT_PTR kTimerId = 1170;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// Fifteen digits keep the byte counts readable as whole numbers: 1990000 prints as such, where the
// default six digits would give 1.99e+06.
CString Number(double d)
{
    CString text;
    text.Format("%.15g", d);
    return text;
}

CString Number(UINT n)
{
    CString text;
    text.Format("%u", n);
    return text;
}

}  // namespace

CString LoopbackPacket(const CString& strData)
{
    if (strData.IsEmpty()) {
        CString pattern;
        // The digit is the position modulo 10, so the last of the 1991 characters, at position
        // 1990, is a 0.
        for (int i = 0; i < CDlgLoopback::kPatternLength; i++)
            pattern += (char)('0' + i % 10);
        return pattern;
    }
    return strData.GetLength() > CDlgLoopback::kPacketMax ? strData.Left(CDlgLoopback::kPacketMax) : strData;
}

DWORD LoopbackSeconds(DWORD dwStartTick, DWORD dwNowTick)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000F00
    // is 4096 ms, so 4 seconds. The result is never 0, because OnTimer divides by it.
    DWORD dwSeconds = (dwNowTick - dwStartTick) / 1000;
    return dwSeconds ? dwSeconds : 1;
}

BEGIN_MESSAGE_MAP(CDlgLoopback, CDialog)
    ON_BN_CLICKED(IDC_LB_START, OnStartStop)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgLoopback::CDlgLoopback(CWnd* pParent) : CDialog(IDD, pParent)
{
    memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
}

CDlgLoopback::~CDlgLoopback()
{
    StopTest();
}

BOOL CDlgLoopback::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowFields();
    SetDlgItemText(IDC_LB_DATA, m_strData);
    return TRUE;
}

// The data field is left out on purpose: it is blank during a test, and StartTest and StopTest
// look after it themselves.
void CDlgLoopback::ShowFields()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_LB_RESPONSE, m_strResponse);
    SetDlgItemText(IDC_LB_BYTES_SENT, Number(m_dBytesSent));
    SetDlgItemText(IDC_LB_BYTES_RECEIVED, Number(m_dBytesReceived));
    SetDlgItemText(IDC_LB_MESSAGES_RECEIVED, Number(m_nMessagesReceived));
    SetDlgItemText(IDC_LB_MESSAGES_SENT, Number(m_nMessagesSent));
    SetDlgItemText(IDC_LB_TOTAL_TIME, Number(m_nTotalTime));
    SetDlgItemText(IDC_LB_DELAY, Number(m_nDelay));
    SetDlgItemText(IDC_LB_DROPPED, Number(m_nDropped));
    SetDlgItemText(IDC_LB_THROUGHPUT, Number(m_dThroughput));
}

// The start button is not among these, since it serves as the stop button while a test runs.
void CDlgLoopback::EnableFields(BOOL bEnable)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), bEnable);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LB_DELAY), bEnable);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LB_DATA), bEnable);
}

void CDlgLoopback::OnStartStop()
{
    if (m_bRunning)
        StopTest();
    else
        StartTest();
}

void CDlgLoopback::StartTest()
{
    GetDlgItemText(IDC_LB_DATA, m_strData);
    BOOL bNumber = FALSE;
    // An empty field or one that is not a number gives a delay of 0.
    m_nDelay = GetDlgItemInt(IDC_LB_DELAY, &bNumber, FALSE);
    EnableFields(FALSE);
    SetDlgItemText(IDC_LB_START, LoadText(IDS_LB_STOP));
    // The byte after the packet must be zero, because OnTimer compares the echo together with its
    // ending zero. Clearing the buffer also removes the rest of a longer packet from an earlier
    // test.
    memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    m_dBytesSent = m_dBytesReceived = 0;
    m_nMessagesSent = m_nMessagesReceived = 0;
    m_nDropped = 0;
    m_nFailures = 0;
    m_strResponse.Empty();
    CString strPacket = LoopbackPacket(m_strData);
    m_nPacketLength = strPacket.GetLength();
    memcpy(m_sendBuffer, (LPCSTR)strPacket, m_nPacketLength);
    m_dwStartTick = ::GetTickCount();
    SetDlgItemText(IDC_LB_DATA, "");
    ShowFields();
    m_bRunning = true;
    m_nTimer = SetTimer(kTimerId, m_nDelay, NULL);
}

// May be called at any time and more than once: OnOK, OnCancel, OnDestroy and the destructor all
// come here, and after the first call the flag makes the others return at once.
void CDlgLoopback::StopTest()
{
    if (!m_bRunning)
        return;
    // Cleared before anything else, so that a timer message still waiting in the queue finds the
    // test ended and sends nothing.
    m_bRunning = false;
    if (!GetSafeHwnd())
        return;
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    // Puts back the packet really sent: a text over 1990 bytes returns cut, and a test started
    // without text leaves the 1991 digits in the field.
    SetDlgItemText(IDC_LB_DATA, CString(m_sendBuffer, m_nPacketLength));
    EnableFields(TRUE);
    SetDlgItemText(IDC_LB_START, LoadText(IDS_LB_START));
}

void CDlgLoopback::OnTimer(UINT_PTR)
{
    if (!m_bRunning)
        return;
    memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
    m_wAnswerLength = 0;
    ::Sleep(m_nDelay);
    BYTE bFlag = 0;
    VYX_RCODE rc = VyxLoopBack(m_sendBuffer, m_receiveBuffer, &m_wAnswerLength, &bFlag,
                               5 * CUtility::GetModemTimeout());
    // Tested again because the test may have ended during the wait or the call. Its answer is then
    // not counted, and the fields StopTest restored are left alone.
    if (!m_bRunning || !GetSafeHwnd())
        return;
    if (rc != VYX_RC_OK) {
        m_nFailures++;
        m_strResponse.Format(LoadText(IDS_LB_FAILED_FMT), (int)m_nFailures);
    } else {
        m_nMessagesSent++;
        m_dBytesSent += m_nPacketLength;
        // The answer is as long as the library says, never past the buffer;
        // the echo of the packet holds it and its end.
        int nAnswer = m_wAnswerLength < sizeof m_receiveBuffer ? m_wAnswerLength : (int)sizeof m_receiveBuffer;
        // A good echo is one byte longer than the packet: for HELLO the answer must be 6 bytes,
        // the five letters and the zero. A good echo leaves the response text alone, so the last
        // drop or failure stays in view.
        bool bSame = nAnswer == m_nPacketLength + 1 && memcmp(m_receiveBuffer, m_sendBuffer, nAnswer) == 0;
        if (!bSame) {
            // The text is taken by length, as a wrong answer need not end in a zero; if it does,
            // that zero is left out.
            int nText = nAnswer > 0 && m_receiveBuffer[nAnswer - 1] == '\0' ? nAnswer - 1 : nAnswer;
            m_strResponse = CString(m_receiveBuffer, nText) + LoadText(IDS_LB_DROPPED);
            m_nDropped++;
        }
        // A dropped echo is counted as received too, so drops are a part of this number. A failed
        // call adds neither to sent nor to received.
        m_nMessagesReceived++;
        // The ending zero is not counted, so a good echo adds as many bytes as were sent.
        m_dBytesReceived += (double)m_wAnswerLength - 1;
    }
    m_nTotalTime = LoopbackSeconds(m_dwStartTick, ::GetTickCount());
    // Bits per second over whole seconds, delays included: ten echoes of 1990 bytes in 4.9 seconds
    // give 19900 * 8 / 4 = 39800.
    m_dThroughput = m_dBytesReceived * 8 / m_nTotalTime;
    ShowFields();
}

void CDlgLoopback::OnOK()
{
    StopTest();
    CDialog::OnOK();
}

void CDlgLoopback::OnCancel()
{
    StopTest();
    CDialog::OnCancel();
}

void CDlgLoopback::OnDestroy()
{
    // Comes before the base class call, while the window handle is still there to stop the timer
    // with.
    StopTest();
    CDialog::OnDestroy();
}
