// CException and the exceptions of the library. They are thrown by pointer
// and the catcher calls Delete(); the memory exception is one static
// object, since there may be no memory left to make one.
#include <afx.h>

#include "ExceptionText.h"

// Supplies the message texts and the throw functions of the exception classes. The GetErrorMessage
// overrides differ only in the text they pass to CopyExceptionMessage, which clears the help
// context and fills the caller's buffer. Most throw functions make a new object on the heap, which
// the catcher gives back through Delete.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

BOOL CopyExceptionMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // The help context is already zero here, so a caller may pass no buffer just to have it
    // cleared.
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // lstrcpynA counts the terminating NUL in its limit, so a buffer of 10 takes at most 9
    // characters.
    lstrcpynA(lpszError, text ? text : "", (int)nMaxError);
    // Answers whether there was a message, not whether it fitted; a cut text still gives TRUE.
    return text && *text;
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete()
{
    // The flag must be off for an object that did not come from new, such as a static one.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage(NULL, lpszError, nMaxError, pnHelpContext);
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage("Unsupported operation was attempted.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage("Encountered an improper argument.", lpszError, nMaxError, pnHelpContext);
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage("A required resource was unavailable.", lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowMemoryException()
{
    // Throwing needs no allocation by this function, and repeated throws hand out the same object.
    static CMemoryException outOfMemory;
    throw &outOfMemory;
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}
