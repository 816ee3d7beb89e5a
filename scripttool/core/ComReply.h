// The reply gathered from the modem's COM port: what arrives in pieces is
// kept until "OK" shows, and what follows the modem's echo of the command
// goes back into the caller's buffer, never past its end.
#pragma once

#include <afx.h>

class CComReply {
public:
    // The command as written: line ends are dropped, one carriage return
    // ends it.
    static CString CommandToSend(LPCSTR lpszCommand);

    explicit CComReply(LPCSTR lpszCommand);
    // Zero bytes show as spaces; past 2047 bytes nothing more is kept.
    void Feed(const char* pData, int nLength);
    BOOL HasOk() const { return m_strText.Find("OK") >= 0; }
    const CString& Text() const { return m_strText; }
    // The reply after the echoed command (all of it when there is no
    // echo), zero-terminated within nBufferSize bytes.
    void CopyBack(char* pszBuffer, int nBufferSize) const;

private:
    CString m_strCommand;
    CString m_strText;
};
