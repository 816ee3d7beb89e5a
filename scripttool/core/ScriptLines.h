// The script file, read the way the tool always read it: byte by byte, a
// line ending at a line feed or the end of the file, and a byte 0xFF
// ending the file wherever it stands.
#pragma once

#include <afx.h>
#include <stdio.h>

class CScriptLines {
public:
    explicit CScriptLines(FILE* pFile) : m_pFile(pFile), m_nLine(0), m_bEnd(FALSE) {}
    CScriptLines(const CScriptLines&) = delete;
    CScriptLines& operator=(const CScriptLines&) = delete;

    // The next line without its line feed, or its carriage return either
    // (scripts are written on Windows); FALSE once the file has ended.
    BOOL Next(CString& strLine);
    // Every line counts, empty and comment lines too; the first is 1.
    int LineNumber() const { return m_nLine; }

    enum Kind {
        KindEmpty,          // nothing but spaces: skipped
        KindComment,        // starts with "#" once blanks are gone
        KindAt,             // an AT command, sent as written
        KindWait,           // "WAIT", whatever follows it
        KindUnknown,        // stops the script
    };
    static Kind Classify(LPCSTR lpszLine);

private:
    FILE* m_pFile;
    int m_nLine;
    BOOL m_bEnd;
};
