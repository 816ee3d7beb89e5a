// CVyxError and VyxThrow: the exception VyxUtility's clients throw with a
// message, its detail and where it happened.
#include "VyxUtility.h"

#include <climits>

// Carries a message, a detail and an extra text, which Create sets and CVyxEventMgr reads when it
// reports the exception. VyxThrow makes the object on the heap, so whoever catches it and does not
// pass it on has to free it with Delete.
IMPLEMENT_DYNAMIC(CVyxError, CException)

CVyxError::CVyxError()
{
    Create(NULL, 0, NULL, NULL, NULL);
}

CVyxError::CVyxError(LPCSTR lpszFile, int nLine, UINT nMessageID, LPCSTR lpszDetail,
                     LPCSTR lpszPrompt)
{
    Create(lpszFile, nLine, VyxLoadString(nMessageID), lpszDetail, lpszPrompt);
}

CVyxError::CVyxError(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage, LPCSTR lpszDetail,
                     LPCSTR lpszPrompt)
{
    Create(lpszFile, nLine, lpszMessage, lpszDetail, lpszPrompt);
}

void CVyxError::Create(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage, LPCSTR lpszDetail,
                       LPCSTR lpszPrompt)
{
    m_strMessage = lpszMessage ? lpszMessage : "";
    m_strDetail = lpszDetail ? lpszDetail : "";
    m_strExtra.Empty();
    if (lpszFile || nLine) {
        CString location;
        location.Format("%s (%d)", lpszFile ? lpszFile : "", nLine);
        m_strExtra = CVyxString().Detail("Source", location);
    }
    if (lpszPrompt)
        m_strExtra += lpszPrompt;
}

BOOL CVyxError::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT)
{
    if (m_strMessage.IsEmpty() || !lpszError || nMaxError == 0)
        return FALSE;
    // Capped because a larger UINT would turn negative as an int.
    Sstrcpy(lpszError, m_strMessage, nMaxError > INT_MAX ? INT_MAX : (int)nMaxError);
    return TRUE;
}

void VyxThrow(LPCSTR lpszFile, int nLine, UINT nMessageID, LPCSTR lpszDetail, LPCSTR lpszPrompt)
{
    throw new CVyxError(lpszFile, nLine, nMessageID, lpszDetail, lpszPrompt);
}

void VyxThrow(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage, LPCSTR lpszDetail,
              LPCSTR lpszPrompt)
{
    throw new CVyxError(lpszFile, nLine, lpszMessage, lpszDetail, lpszPrompt);
}
