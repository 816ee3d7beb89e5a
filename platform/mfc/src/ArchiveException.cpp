// CArchiveException: an archive that could not be read or written, such as
// a damaged or truncated data file.
#include <afx.h>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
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
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    int cause = m_cause >= 0 && m_cause < (int)(sizeof(texts) / sizeof(texts[0])) ? m_cause : generic;
    CString message;
    message.Format(texts[cause], m_strFileName.IsEmpty() ? "an unnamed file" : (LPCSTR)m_strFileName);
    lstrcpynA(lpszError, message, (int)nMaxError);
    return TRUE;
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
