// CVyxError: the exception of VyxUtility's clients, with a message, a detail
// text and the source location; VyxThrow throws one on the heap and the
// catcher deletes it (Delete), as every exception of the class library.
#pragma once

class VYXUTILITY_API CVyxError : public CException {
    DECLARE_DYNAMIC(CVyxError)
public:
    CVyxError();
    CVyxError(LPCSTR lpszFile, int nLine, UINT nMessageID, LPCSTR lpszDetail = NULL,
              LPCSTR lpszPrompt = NULL);
    CVyxError(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage, LPCSTR lpszDetail = NULL,
              LPCSTR lpszPrompt = NULL);

    // Keeps message and detail; the extra text gets "Source: '<file> (<line>)'"
    // when a location is given, then the prompt as it is.
    void Create(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage, LPCSTR lpszDetail,
                LPCSTR lpszPrompt);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    CString m_strMessage;
    CString m_strDetail;
    CString m_strExtra;
};

[[noreturn]] VYXUTILITY_API void VyxThrow(LPCSTR lpszFile, int nLine, UINT nMessageID,
                                          LPCSTR lpszDetail = NULL, LPCSTR lpszPrompt = NULL);
[[noreturn]] VYXUTILITY_API void VyxThrow(LPCSTR lpszFile, int nLine, LPCSTR lpszMessage,
                                          LPCSTR lpszDetail = NULL, LPCSTR lpszPrompt = NULL);
