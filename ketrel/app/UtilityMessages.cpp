// The program's message boxes, all captioned with the application title,
// and the numeric edit-box check that shows its own box.
#include "Utility.h"

#include <limits.h>

#include "AppData.h"
#include "ProductInfo.h"
#include "resource.h"

CString CUtility::GetAppTitle()
{
    if (g_pAppData && g_pAppData->m_pProductInfo)
        return g_pAppData->m_pProductInfo->GetWindowTitle();
    // Before start-up has made the product identity, a fresh one says the
    // same.
    CProductInfo info;
    info.Init();
    return info.GetWindowTitle();
}

int CUtility::AppMessageBox(LPCSTR lpszText, HWND hOwner, UINT nType)
{
    if (!lpszText || !*lpszText)
        return 0;
    return ::MessageBoxA(hOwner, lpszText, GetAppTitle(), nType);
}

int CUtility::AppMessageBoxId(UINT nStringId, HWND hOwner, UINT nType)
{
    CString text;
    text.LoadString(nStringId);
    return ::MessageBoxA(hOwner, text, GetAppTitle(), nType);
}

int CUtility::AppMessageBoxArg(UINT nStringId, LPCSTR lpszArg, HWND hOwner, UINT nType)
{
    CString text;
    AfxFormatString1(text, nStringId, lpszArg ? lpszArg : "");
    return ::MessageBoxA(hOwner, text, GetAppTitle(), nType);
}

int CUtility::AppMessageBoxNum(UINT nStringId, int nNumber, HWND hOwner, UINT nType)
{
    CString number;
    number.Format("%d", nNumber);
    return AppMessageBoxArg(nStringId, number, hOwner, nType);
}

// Leading decimal digits as an unsigned number; a number too large for 32
// bits stays at the largest value, so it can never wrap into the range.
static UINT ReadLeadingNumber(LPCSTR lpszText)
{
    unsigned long long value = 0;
    for (const char* p = lpszText; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<UINT>(value);
}

BOOL CUtility::CheckEditRange(CEdit* pEdit, UINT nMin, UINT nMax)
{
    if (nMin == nMax)
        return TRUE;
    if (!pEdit)
        return FALSE;
    CString text;
    pEdit->GetWindowText(text);
    UINT value = ReadLeadingNumber(text);
    if (value >= nMin && value <= nMax)
        return TRUE;
    pEdit->SetFocus();
    pEdit->SetSel(0, -1, FALSE);
    CString message;
    message.Format(IDS_VALUE_RANGE, nMin, nMax);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return FALSE;
}

void CUtility::NoOp(LPCSTR, int) {}
