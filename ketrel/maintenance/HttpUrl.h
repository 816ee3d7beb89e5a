// The split of a download address into host, port and request path, apart
// from the download itself so that the fuzz build can take it.
#pragma once

#include <afx.h>

struct HttpUrlParts {
    CString strHost;
    WORD nPort = 0;
    // Empty when the address names no path: the server's root is asked for.
    CString strPath;
    bool bSecure = false;
};

// FALSE for an address that yields no host, a scheme other than http or
// https, or a port that is not a number from 1 to 65535. An address with
// no scheme is taken as plain http.
BOOL ParseHttpUrl(LPCSTR lpszUrl, HttpUrlParts* pParts);
