// Only the part before the first "/" is the host and port: a ":" further
// on belongs to the path. A scheme other than http or https is refused
// rather than read as a host name ("ftp://host/x" would reach host "ftp").
#include "HttpUrl.h"

namespace {

const WORD kHttpPort = 80;
const WORD kHttpsPort = 443;

bool StartsWithNoCase(const CString& strText, LPCSTR lpszPrefix)
{
    int nLength = (int)strlen(lpszPrefix);
    return strText.GetLength() >= nLength && strText.Left(nLength).CompareNoCase(lpszPrefix) == 0;
}

}  // namespace

BOOL ParseHttpUrl(LPCSTR lpszUrl, HttpUrlParts* pParts)
{
    if (!lpszUrl || !pParts)
        return FALSE;
    CString strRest(lpszUrl);
    HttpUrlParts parts;
    int nSlash = strRest.Find('/');
    int nScheme = strRest.Find("://");
    if (nScheme >= 0 && (nSlash < 0 || nScheme < nSlash)) {
        if (StartsWithNoCase(strRest, "https://"))
            parts.bSecure = true;
        else if (!StartsWithNoCase(strRest, "http://"))
            return FALSE;
        strRest = strRest.Mid(nScheme + 3);
        nSlash = strRest.Find('/');
    }
    CString strAuthority = nSlash >= 0 ? strRest.Left(nSlash) : strRest;
    if (nSlash >= 0)
        parts.strPath = strRest.Mid(nSlash);
    int nColon = strAuthority.Find(':');
    if (nColon < 0) {
        parts.strHost = strAuthority;
        parts.nPort = parts.bSecure ? kHttpsPort : kHttpPort;
    } else {
        parts.strHost = strAuthority.Left(nColon);
        CString strPort = strAuthority.Mid(nColon + 1);
        if (strPort.IsEmpty() || strPort.GetLength() > 5)
            return FALSE;
        DWORD dwPort = 0;
        for (int i = 0; i < strPort.GetLength(); i++) {
            char ch = strPort[i];
            if (ch < '0' || ch > '9')
                return FALSE;
            dwPort = dwPort * 10 + (DWORD)(ch - '0');
        }
        if (dwPort < 1 || dwPort > 65535)
            return FALSE;
        parts.nPort = (WORD)dwPort;
    }
    if (parts.strHost.IsEmpty())
        return FALSE;
    *pParts = parts;
    return TRUE;
}
