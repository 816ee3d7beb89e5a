// The command line of the script tool.
#include "ScriptCommandLine.h"

namespace {

// Cuts the switch and the one character that follows it; FALSE when absent.
BOOL CutSwitch(CString& strLine, LPCSTR lpszSwitch)
{
    int nAt = strLine.Find(lpszSwitch);
    if (nAt < 0)
        return FALSE;
    int nCut = lstrlenA(lpszSwitch) + 1;
    if (nAt + nCut > strLine.GetLength())
        nCut = strLine.GetLength() - nAt;
    strLine.Delete(nAt, nCut);
    return TRUE;
}

}  // namespace

CScriptCommandLine CScriptCommandLine::Parse(LPCSTR lpszCmdLine)
{
    CScriptCommandLine result;
    result.bAutoRun = FALSE;
    result.bExitAfterRun = TRUE;
    result.bLogAfterRun = TRUE;

    // The trailing space gives the last switch its character to cut.
    CString strLine(lpszCmdLine ? lpszCmdLine : "");
    strLine += ' ';
    strLine.TrimLeft();
    if (strLine.IsEmpty()) {
        result.strFile = "zjscript.txt";
        return result;
    }
    if (CutSwitch(strLine, "-nolog"))
        result.bLogAfterRun = FALSE;
    if (CutSwitch(strLine, "-noexit"))
        result.bExitAfterRun = FALSE;
    // Windows drops trailing blanks from a file name; the field shows none.
    strLine.TrimRight();
    result.strFile = strLine;
    result.bAutoRun = TRUE;
    return result;
}
