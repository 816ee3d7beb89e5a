// The messages of the library's exceptions, copied into the caller's buffer
// cut to fit and terminated, as GetErrorMessage answers them.
#pragma once

#include <afx.h>

BOOL CopyExceptionMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext);

// The text of a cause from a table of "%s" forms naming the file; a cause
// outside the table takes the form of `generic`.
template <size_t N>
BOOL CopyCauseMessage(const char* const (&texts)[N], int cause, int generic, const CString& fileName,
                      LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString message;
    message.Format(texts[cause >= 0 && (size_t)cause < N ? cause : generic],
                   fileName.IsEmpty() ? "an unnamed file" : (LPCSTR)fileName);
    return CopyExceptionMessage(message, lpszError, nMaxError, pnHelpContext);
}
