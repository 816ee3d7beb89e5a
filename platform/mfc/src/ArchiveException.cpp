// CArchiveException: an archive that could not be read or written, such as
// a damaged or truncated data file.
#include <afx.h>

#include "ExceptionText.h"

// Describes a failed archive operation as a cause and the archive's name. The name is kept when
// the exception is built, so the message can be made after the archive itself is gone.
IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The cause picks the entry, so the order here must follow the cause values; %s takes the
    // archive's name.
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while accessing %s.",
        "Tried to write to %s, which is open for reading.",
        "An attempt was made to access %s past its end.",
        "Tried to read from %s, which is open for writing.",
        "%s has a bad format.",
        "%s contains an unexpected object.",
        "%s contains an incorrect schema.",
    };
    return CopyCauseMessage(texts, m_cause, generic, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    // Thrown as a pointer to a heap object: whoever catches it and does not rethrow it calls
    // Delete, as the destructor of CArchive does.
    throw new CArchiveException(cause, lpszArchiveName);
}
