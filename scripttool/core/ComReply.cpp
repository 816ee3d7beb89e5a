// Gathering the COM port's reply.
#include "ComReply.h"

namespace {

// Line ends are removed from the kept command so that it matches the modem's echo, and the
// received text is capped at this many bytes.
const int kMaxReply = 2047;

}  // namespace

CString CComReply::CommandToSend(LPCSTR lpszCommand)
{
    CString strCommand(lpszCommand);
    strCommand.Remove('\n');
    strCommand.Remove('\r');
    strCommand += '\r';
    return strCommand;
}

CComReply::CComReply(LPCSTR lpszCommand) : m_strCommand(lpszCommand)
{
    m_strCommand.Remove('\n');
    m_strCommand.Remove('\r');
}

void CComReply::Feed(const char* pData, int nLength)
{
    for (int i = 0; i < nLength && m_strText.GetLength() < kMaxReply; ++i)
        m_strText += pData[i] ? pData[i] : ' ';
}

void CComReply::CopyBack(char* pszBuffer, int nBufferSize) const
{
    if (nBufferSize <= 0)
        return;
    LPCSTR lpszReply = m_strText;
    int nEcho = m_strCommand.IsEmpty() ? -1 : m_strText.Find(m_strCommand);
    // For the command "AT", a gathered "AT\r\r\nOK\r\n" goes back as "\r\r\nOK\r\n".
    if (nEcho >= 0)
        lpszReply += nEcho + m_strCommand.GetLength();
    lstrcpynA(pszBuffer, lpszReply, nBufferSize);
}
