// The message view and its link detection; see RichMessageView.h.
#include "RichMessageView.h"

#include <ctype.h>
#include <string.h>

#include <richedit.h>

#include "RichEditLibrary.h"
#include "app/Utility.h"

// The log's source column names the class.
static const char kLogSource[] = "QeHTMLHelper";

namespace {

// 10 points; the control measures characters in twips.
const LONG kTextHeightTwips = 10 * 20;

bool IsBlank(char ch)
{
    // isspace is defined only for unsigned char values and EOF; without the cast, a character
    // above 127 in a signed char would reach it as a negative number.
    return isspace((unsigned char)ch) != 0;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// nCount digits from *pnAt, then an optional "-" when bDash.
bool TakeDigits(const CString& text, int* pnAt, int nCount, bool bDash)
{
    // On failure *pnAt stays where the scan stopped, so a caller must give up rather than go on
    // from there.
    for (int i = 0; i < nCount; ++i, ++*pnAt)
        if (*pnAt >= text.GetLength() || !IsDigit(text[*pnAt]))
            return false;
    if (bDash && *pnAt < text.GetLength() && text[*pnAt] == '-')
        ++*pnAt;
    return true;
}

// Accepts an optional "1", then 3, 3 and 4 digits with an optional "-" after each group but the
// last. "1-555-123-4567" from 0 passes the prefix to 2, the groups to 6 and 10, and ends at 14.
int DetectPhone(const CString& text, int nStart, int* pnEnd)
{
    int at = nStart;
    // A leading "1" is taken as the prefix without a second try, so the ten digits "1234567890"
    // leave only nine for the groups and give no link.
    if (text[at] == '1') {
        if (at + 1 >= text.GetLength())
            return CRichMessageView::kNoLink;
        ++at;
        if (text[at] == '-')
            ++at;
    }
    if (!TakeDigits(text, &at, 3, true) || !TakeDigits(text, &at, 3, true) || !TakeDigits(text, &at, 4, false))
        return CRichMessageView::kNoLink;
    // The number must end at a blank or the end of the text, so an eleventh digit or a full stop
    // straight after it means no link.
    if (at < text.GetLength() && !IsBlank(text[at]))
        return CRichMessageView::kNoLink;
    if (pnEnd)
        *pnEnd = at;
    return CRichMessageView::kPhoneLink;
}

int DetectWeb(const CString& text, int nStart, int* pnEnd)
{
    static const char* const kPrefixes[] = {"http://", "www."};
    int at = -1;
    for (const char* prefix : kPrefixes) {
        int length = (int)strlen(prefix);
        // Mid clips at the end of the text, so a short remainder simply fails to match. The
        // prefixes are in lower case because DetectLink has lowered the text.
        if (text.Mid(nStart, length) == prefix) {
            at = nStart + length;
            break;
        }
    }
    if (at < 0)
        return CRichMessageView::kNoLink;
    int first = at;
    for (; at < text.GetLength() && !IsBlank(text[at]); ++at) {
        char ch = text[at];
        if (!isalnum((unsigned char)ch) && ch != '.' && ch != '/')
            return CRichMessageView::kNoLink;
    }
    if (at == first)
        return CRichMessageView::kNoLink;
    if (pnEnd)
        *pnEnd = at;
    return CRichMessageView::kWebLink;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRichMessageView, CRichEditCtrl)
END_MESSAGE_MAP()

BOOL CRichMessageView::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The library registers the rich edit window class, so it has to be loaded before the window
    // is created.
    if (!LoadRichEdit20())
        return FALSE;
    if (!CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // A rich edit control sends EN_LINK only when its event mask asks for it.
    SetEventMask(ENM_LINK);
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_SIZE | CFM_BOLD;
    format.dwEffects = CFE_BOLD;
    format.yHeight = kTextHeightTwips;
    // The text the view is given later takes the default format.
    SetDefaultCharFormat(format);
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, (LPARAM)&format);
    ::HideCaret(m_hWnd);
    return TRUE;
}

int CRichMessageView::DetectLink(LPCSTR lpszText, int nStart, int* pnEnd)
{
    CString text(lpszText ? lpszText : "");
    text.MakeLower();
    if (nStart < 0 || nStart >= text.GetLength())
        return kNoLink;
    // A link starts only at the start of a word, so the tail of a longer run of digits or letters
    // is never marked.
    if (nStart > 0 && !IsBlank(text[nStart - 1]))
        return kNoLink;
    if (IsDigit(text[nStart]))
        return DetectPhone(text, nStart, pnEnd);
    return DetectWeb(text, nStart, pnEnd);
}

void CRichMessageView::SetText(LPCSTR lpszText)
{
    CString text(lpszText ? lpszText : "");
    // The text must be in the control before the loop, which formats by selecting ranges of it.
    SetWindowText(text);
    // The control keeps CR LF as one character: every CR passed moves the
    // later positions in the control back by one.
    int crs = 0;
    for (int at = 0; at < text.GetLength();) {
        int end = at;
        if (DetectLink(text, at, &end) != kNoLink) {
            // The link's text is the user's message: it stays out of the log.
            CUtility::LogMessage("URL or Phone # detected", kLogSource, 0, __LINE__);
            // For "Hi", CR LF and "555-123-4567", the link is 4 to 16 in the string and, with one
            // CR passed, 3 to 15 in the control.
            SetSel(at - crs, end - crs);
            CHARFORMATA format = {};
            format.cbSize = sizeof format;
            GetSelectionCharFormat(format);
            // Only the link effect is added to the format just read, so the size and bold set in
            // Create remain.
            format.dwMask |= CFM_LINK;
            format.dwEffects |= CFE_LINK;
            SetSelectionCharFormat(format);
            // The scan resumes just after the link. No CR is skipped uncounted, since a link
            // contains no blanks.
            at = end;
            continue;
        }
        if (text[at] == '\r')
            ++crs;
        ++at;
    }
    SetSel(0, 0);
}

LRESULT CRichMessageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The notification goes to the parent with its parameters unchanged and still reaches the base
    // class, whose result is returned; the parent's answer is not used.
    if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == EN_LINK) {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_NOTIFY, wParam, lParam);
    }
    return CRichEditCtrl::WindowProc(message, wParam, lParam);
}
