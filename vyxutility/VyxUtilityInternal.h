// What VyxUtility's own files share and the program does not see.
#pragma once

// The key below HKEY_CURRENT_USER "Software" where VyxSetCurrentLanguageAbbr
// keeps its choice; chosen when the library is built.
#ifndef VYX_LANGUAGE_KEY
#define VYX_LANGUAGE_KEY "Corvane Inc\\VyxUtility"
#endif

// The full path of a module (NULL: the program); "" when it does not fit
// MAX_PATH, as a cut path names some other file.
CString VyxModulePath(HMODULE hModule);

// VyxUtility.dll's own module, and its folder with the trailing back-slash:
// the resource libraries are looked for there, never along the search path.
HINSTANCE VyxModuleHandle();
CString VyxModuleFolder();

// Whether nSeconds (-1: never) have passed since the tick count dwStart:
// the display and repeat times of the controls and panels.
bool VyxTimeUp(int nSeconds, DWORD dwStart);

// The string from the resource chain; FALSE (string untouched) when none.
BOOL VyxFindString(UINT nID, CString& string);

// Shows the error box of the library, modal, owned by the active window.
void VyxShowErrorBox(LPCSTR lpszMessage, LPCSTR lpszDetail);
