// Message boxes of the application (captioned with its name, owned by its
// active window so they stay modal to it), the filling of "%1" in texts,
// and the loading of the rich-edit libraries from the system folder.
#include <afxwin.h>

// The icon MFC's boxes get when the caller names none.
static UINT WithDefaultIcon(UINT nType)
{
    if ((nType & MB_ICONMASK) != 0)
        return nType;
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return nType | MB_ICONQUESTION;
    default:
        return nType;
    }
}

static int ShowAppMessageBox(LPCSTR lpszPrompt, UINT nType)
{
    CWnd* pOwner = CWnd::GetSafeOwner(NULL, NULL);
    return ::MessageBoxA(pOwner->GetSafeHwnd(), lpszPrompt, AfxGetAppName(), WithDefaultIcon(nType));
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    return ShowAppMessageBox(lpszPrompt, nType);
}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ShowAppMessageBox(lpszText, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

void AFXAPI AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString)
{
    CString result;
    for (LPCSTR p = lpszFormat; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int nIndex = p[1] - '1';
            if (nIndex < nString && rglpsz[nIndex] != NULL)
                result += rglpsz[nIndex];
            ++p;
        } else {
            result += *p;
        }
    }
    rString = result;
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString format;
    format.LoadString(nIDS);
    LPCSTR rglpsz[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, rglpsz, 2);
}

// Loads a library of Windows from the system folder only, once; it stays
// loaded for the life of the process, as the controls it registers must.
static BOOL LoadSystemLibraryOnce(HMODULE& hModule, LPCSTR lpszName)
{
    if (hModule == NULL)
        hModule = AfxLoadSystemLibrary(lpszName);
    return hModule != NULL;
}

BOOL AFXAPI AfxInitRichEdit()
{
    static HMODULE hRichEdit = NULL;
    return LoadSystemLibraryOnce(hRichEdit, "riched32.dll");
}

BOOL AFXAPI AfxInitRichEdit2()
{
    static HMODULE hRichEdit20 = NULL;
    return LoadSystemLibraryOnce(hRichEdit20, "riched20.dll");
}
