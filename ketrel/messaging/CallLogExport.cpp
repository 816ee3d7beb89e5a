/*
 * Turns log rows into a text file. Write picks the separator from the path and sends the notice,
 * the titles and the rows to the file; Line builds each row and passes its cells through Field.
 * One success flag runs through all the writes, so nothing more is written after the first
 * failure.
 */
#include "CallLogExport.h"

char CCallLogExport::SeparatorFor(LPCSTR lpszPath)
{
    const char* pDot = strrchr(lpszPath, '.');
    const char* pSlash = strrchr(lpszPath, '\\');
    // A dot before the last backslash belongs to a folder: C:\a.txt\log gets commas.
    if (pDot && (!pSlash || pDot > pSlash) && _stricmp(pDot + 1, "txt") == 0)
        return '\t';
    return ',';
}

CString CCallLogExport::Field(const CString& strText, char chSeparator, BOOL bName)
{
    CString text = strText;
    if (bName && !text.IsEmpty()) {
        char ch = text[0];
        char next = text.GetLength() > 1 ? text[1] : 0;
        // A lone "-" has 0 as next and gets the apostrophe; "-5" stays as it is.
        if (ch == '=' || ch == '@' || ((ch == '+' || ch == '-') && !(next >= '0' && next <= '9')))
            text = "'" + text;
    }
    char special[] = {chSeparator, '"', '\r', '\n', 0};
    if (text.FindOneOf(special) < 0)
        return text;
    // Doubled before the outer quotes go on, or those would be doubled too.
    text.Replace("\"", "\"\"");
    return "\"" + text + "\"";
}

CString CCallLogExport::Line(const Row& fields, char chSeparator, int nNameColumn)
{
    CString line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += chSeparator;
        line += Field(fields[i], chSeparator, (int)i == nNameColumn);
    }
    return line + "\r\n";
}

BOOL CCallLogExport::Write(LPCSTR lpszPath, const CString& strNotice, const Row& header,
                           const std::vector<Row>& rows, int nNameColumn)
{
    HANDLE file = CreateFileA(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    char chSeparator = SeparatorFor(lpszPath);
    BOOL bOk = TRUE;
    auto write = [&](const CString& text) {
        DWORD dwWritten = 0;
        bOk = bOk && WriteFile(file, (LPCSTR)text, text.GetLength(), &dwWritten, NULL) &&
              dwWritten == (DWORD)text.GetLength();
    };
    write(strNotice + "\r\n\r\n");
    // Titles are ours: nothing in them to guard.
    write(Line(header, chSeparator, -1));
    for (const Row& row : rows)
        write(Line(row, chSeparator, nNameColumn));
    // Flushing stands first so that it runs even after a failed write.
    bOk = FlushFileBuffers(file) && bOk;
    CloseHandle(file);
    return bOk;
}
