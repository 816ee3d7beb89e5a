// Reading and sorting the script's lines.
#include "ScriptLines.h"

BOOL CScriptLines::Next(CString& strLine)
{
    strLine.Empty();
    if (m_bEnd)
        return FALSE;
    BOOL bAny = FALSE;
    for (;;) {
        int ch = fgetc(m_pFile);
        if (ch == EOF || ch == 0xFF) {
            m_bEnd = TRUE;
            break;
        }
        bAny = TRUE;
        if (ch == '\n')
            break;
        strLine += (char)ch;
    }
    // A file ending in a line feed has no empty line after it.
    if (!bAny)
        return FALSE;
    if (strLine.GetLength() > 0 && strLine[strLine.GetLength() - 1] == '\r')
        strLine.Delete(strLine.GetLength() - 1);
    ++m_nLine;
    return TRUE;
}

CScriptLines::Kind CScriptLines::Classify(LPCSTR lpszLine)
{
    CString strBare(lpszLine);
    strBare.Remove(' ');
    // Tabs do not make a line empty: a line of tabs stops the script.
    if (strBare.IsEmpty())
        return KindEmpty;
    strBare.Remove('\t');
    if (strBare.Left(1) == "#")
        return KindComment;
    strBare.MakeUpper();
    if (strBare.Left(2) == "AT")
        return KindAt;
    if (strBare.Left(4) == "WAIT")
        return KindWait;
    return KindUnknown;
}
