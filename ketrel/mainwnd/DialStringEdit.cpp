// Keys other than characters (cursor keys, Delete) arrive as key-down
// messages and pass unfiltered.
#include "DialStringEdit.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CDialStringEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

CDialStringEdit::CDialStringEdit() = default;

CDialStringEdit::~CDialStringEdit() = default;

bool CDialStringEdit::IsDialChar(UINT nChar)
{
    static const char kAllowed[] = "0123456789ABCDPTWabcdptw!#$*,;?@\b";
    return nChar != 0 && nChar < 128 && strchr(kAllowed, (int)nChar) != NULL;
}

void CDialStringEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsDialChar(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}
