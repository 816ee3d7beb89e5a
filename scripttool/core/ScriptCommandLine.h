// What the tool's command line asks for: a setup program starts the tool
// with "[-nolog] [-noexit] [filename]" and expects it to run on its own.
#pragma once

#include <afx.h>

struct CScriptCommandLine {
    CString strFile;        // the script to run; "zjscript.txt" shown when none
    BOOL bAutoRun;          // anything on the line starts the run by itself
    BOOL bExitAfterRun;     // cleared by -noexit
    BOOL bLogAfterRun;      // cleared by -nolog

    // The file name takes the rest of the line, spaces included, so that
    // scripts in folders such as "My Documents" need no quoting.
    static CScriptCommandLine Parse(LPCSTR lpszCmdLine);
};
