// The Call Log saved as text: a notice, the column titles and one line per
// row shown, separated by tabs (a ".txt" file) or commas (any other).
// Fields are written so that a spreadsheet reads them as the same texts.
#pragma once

#include <afx.h>

#include <vector>

class CCallLogExport {
public:
    typedef std::vector<CString> Row;

    static char SeparatorFor(LPCSTR lpszPath);
    // Quoted when it holds the separator, a quote or a line break; with
    // bName, a text a spreadsheet would take for a formula ("=", "@", or
    // "+"/"-" before anything but a digit) gets a leading apostrophe.
    static CString Field(const CString& strText, char chSeparator, BOOL bName);
    // The fields joined, with CR LF; nNameColumn is the column of names.
    static CString Line(const Row& fields, char chSeparator, int nNameColumn);
    // Creates the file anew and writes it whole; FALSE when it could not be
    // created or written.
    static BOOL Write(LPCSTR lpszPath, const CString& strNotice, const Row& header, const std::vector<Row>& rows,
                      int nNameColumn);
};
