// Dialog data exchange: moving values between a dialog's controls and its
// members. On saving, a text that is not a number or a value out of range
// tells the user with MFC's own wording, puts the focus on the control and
// ends the exchange (UpdateData answers FALSE).
#include <afxwin.h>

#include <errno.h>
#include <stdlib.h>

// Moves values between controls and variables in the direction m_bSaveAndValidate gives: TRUE
// reads the controls, FALSE fills them. Each DDX function first calls PrepareCtrl or
// PrepareEditCtrl, which records the control in the CDataExchange. A DDV check has no control ID
// of its own and relies on that record, so it must come right after the DDX call for the same
// control. A failure shows its message, then Fail throws and so skips the rest of the exchange.
IMPLEMENT_DYNAMIC(CUserException, CException)

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    // A control missing from the template is the program's own error.
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException();
    // Recorded before the value is moved, so that Fail and the DDV checks know which control is
    // meant.
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does not return. Only a save moves the focus; a failure while loading just throws.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != NULL) {
        // Selects the whole text, so that typing replaces the bad entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
        ::SetFocus(m_hWndLastControl);
    }
    AfxThrowUserException();
}

static void FailWithMessage(CDataExchange* pDX, LPCSTR lpszText)
{
    // The box comes first: once it closes, Fail can leave the focus on the control.
    AfxMessageBox(lpszText, MB_ICONEXCLAMATION);
    pDX->Fail();
}

static CString WindowText(HWND hWnd)
{
    CString text;
    // The reported length may exceed the real one, so ReleaseBuffer without a length finds the end
    // by the terminator. The + 1 counts that terminator.
    int nLength = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, text.GetBuffer(nLength), nLength + 1);
    text.ReleaseBuffer();
    return text;
}

// Writes only a changed text, so the control does not flicker or move its
// caret for nothing.
static void SetTextIfChanged(HWND hWnd, LPCSTR lpszNew)
{
    if (WindowText(hWnd) != lpszNew)
        ::SetWindowTextA(hWnd, lpszNew);
}

// A whole signed or unsigned number with optional blanks around it.
static bool ParseNumber(HWND hWnd, bool bSigned, long long* pValue)
{
    CString text = WindowText(hWnd);
    text.Trim();
    // Without the test for empty, strtoll would give 0 and stop at the terminator, and a blank
    // field would pass as zero. The sign test also refuses "-0", which a lower limit of 0 would
    // let through.
    if (text.IsEmpty() || (!bSigned && text[0] == '-'))
        return false;
    char* end = NULL;
    // strtoll reports overflow only by setting errno and never clears it, so an old error would
    // spoil a good number.
    errno = 0;
    long long value = strtoll(text, &end, 10);
    // Parsing must reach the end of the text: "12abc" stops at the a and is refused.
    if (errno != 0 || end == NULL || *end != '\0')
        return false;
    *pValue = value;
    return true;
}

// Serves the DDX_Text functions for integers: each widens its variable to long long, passes its
// type's limits and narrows the result. The limits are checked here, so the narrowing loses
// nothing.
static void ExchangeNumber(CDataExchange* pDX, int nIDC, long long& value, bool bSigned, long long minVal,
                           long long maxVal, LPCSTR lpszError)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        // A failure throws before value is assigned, so the caller's variable keeps its old
        // content.
        if (!ParseNumber(hWndCtrl, bSigned, &parsed) || parsed < minVal || parsed > maxVal)
            FailWithMessage(pDX, lpszError);
        value = parsed;
    } else {
        char text[32];
        snprintf(text, sizeof text, "%lld", value);
        SetTextIfChanged(hWndCtrl, text);
    }
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Later exchanges of the same dialog find the control already attached and leave it alone.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // Marked as an edit control so that a following DDV_MaxChars can limit it.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        SetTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    long long v = value;
    ExchangeNumber(pDX, nIDC, v, true, INT_MIN, INT_MAX, "Please enter an integer.");
    value = (int)v;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    long long v = value;
    ExchangeNumber(pDX, nIDC, v, true, LONG_MIN, LONG_MAX, "Please enter an integer.");
    value = (long)v;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    long long v = value;
    ExchangeNumber(pDX, nIDC, v, true, SHRT_MIN, SHRT_MAX, "Please enter an integer.");
    value = (short)v;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    long long v = value;
    ExchangeNumber(pDX, nIDC, v, false, 0, UINT_MAX, "Please enter a positive integer.");
    value = (UINT)v;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    long long v = value;
    ExchangeNumber(pDX, nIDC, v, false, 0, ULONG_MAX, "Please enter a positive integer.");
    value = (DWORD)v;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    long long v = value;
    // "-1" fails by its sign, 256 by the range and a blank field as no number; the user sees the
    // same message for all three.
    ExchangeNumber(pDX, nIDC, v, false, 0, 255, "Please enter an integer between 0 and 255.");
    value = (BYTE)v;
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // nIDC is the first button of a group; the group runs to the next
    // control with WS_GROUP. value is the index of the checked one, -1 none.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Stays -1 if no button of the group turns out to be checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int nIndex = 0;
    // The test for WS_GROUP comes last because the first button normally has that style itself and
    // would end the loop at once.
    do {
        // Other controls inside the group are passed over and take no index: with a label between
        // two radio buttons, the second button is still 1.
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = nIndex;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, nIndex == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            nIndex++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // No selection reads as CB_ERR, which is -1, and storing -1 back clears the selection.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Saving takes the control's text, not a list entry, so a typed text that is not among the
    // choices is kept. Loading with CB_SELECTSTRING takes the first entry that begins with the
    // value, so "Ann" may select "Anna"; DDX_CBStringExact is for whole matches.
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(hWndCtrl);
    } else if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR) {
        // Not among the choices: the edit part shows it (a drop list ignores it).
        SetTextIfChanged(hWndCtrl, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(hWndCtrl);
        return;
    }
    // Compares whole entries, though not their case; the -1 starts the search at the top. This
    // message only finds the entry, so the selection is set separately.
    LRESULT nIndex = ::SendMessageA(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
    if (nIndex != CB_ERR)
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)nIndex, 0);
    else
        SetTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // With nothing selected the value ends up empty rather than keeping its old text.
        value.Empty();
        LRESULT nIndex = ::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
        if (nIndex != LB_ERR) {
            LRESULT nLength = ::SendMessageA(hWndCtrl, LB_GETTEXTLEN, (WPARAM)nIndex, 0);
            if (nLength != LB_ERR) {
                ::SendMessageA(hWndCtrl, LB_GETTEXT, (WPARAM)nIndex, (LPARAM)value.GetBuffer((int)nLength));
                value.ReleaseBuffer((int)nLength);
            }
        }
    } else if (::SendMessageA(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == LB_ERR) {
        ::SendMessageA(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The TRUE on loading makes the slider redraw at its new position.
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWndCtrl, TBM_GETPOS, 0, 0);
    else
        ::SendMessageA(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        // Exactly nChars still passes. A text set by the program can be too long even with the
        // limit below, as EM_LIMITTEXT restrains only what the user enters.
        if (value.GetLength() > nChars) {
            CString text;
            text.Format("Please enter no more than %d characters.", nChars);
            FailWithMessage(pDX, text);
        }
    } else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
        // Loading: the edit itself then takes no more.
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// Both limits are allowed values. long long holds the signed and unsigned types alike, so one
// comparison and one message format serve all the DDV_MinMax functions. While loading, a value out
// of range is shown without complaint and is only refused on the next save.
static void CheckRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format("Please enter an integer between %lld and %lld.", minVal, maxVal);
    FailWithMessage(pDX, text);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}
