// What VyxUtility.dll exports to the program: the start-up routine of our
// extension libraries, the language resource library, and small shared
// helpers for paths, texts and the registry. The classes have headers of
// their own, gathered at the end; the windows (the error box, the skinned
// controls from VyxBmpCtrl.h on) need <afxwin.h> and are included one by one.
#pragma once

#include <afx.h>

#ifdef VYXUTILITY_BUILD
#define VYXUTILITY_API __declspec(dllexport)
#else
#define VYXUTILITY_API __declspec(dllimport)
#endif
// Plain names for what a C caller could bind; the rest keeps C++ linkage
// (overloads, CString results).
#define VYXUTILITY_C extern "C" VYXUTILITY_API

// One back-slash, to join paths.
extern VYXUTILITY_API const CString strBS;

// Start and stop of an extension library built on VyxUtility: its entry
// point passes everything through. The resource library is only found here
// (the library refuses to load without it) and loaded by VyxResourceDllReady;
// VyxUtilityApi.cpp says why.
VYXUTILITY_C int VyxCodeDllMain(HINSTANCE hInstance, DWORD dwReason, LPCSTR lpszModule,
                                AFX_EXTENSION_MODULE& extension, HINSTANCE& hResource,
                                BOOL bUnused, LPCSTR lpszAbbr);
// Loads the resource libraries still to be loaded: VyxUtility's own and those
// of the extension libraries started through VyxCodeDllMain. One that is
// there but does not load (a damaged file, another architecture) ends the
// program after its message, as a missing one keeps it from starting.
// Programs call it first thing; VyxUtility calls it before every use of the
// resource chain, for programs that do not.
VYXUTILITY_C void VyxResourceDllReady();
// Loads <abbr>\<module>_<abbr>.dll from VyxUtility's folder, or the "enu"
// one; NULL (after telling the user) when neither loads.
VYXUTILITY_C HINSTANCE VyxInitResourceDll(LPCSTR lpszModule, LPCSTR lpszAbbr);
VYXUTILITY_C BOOL VyxTermResourceDll(HINSTANCE hResource);

// Three lower-case letters such as "enu" or "deu".
VYXUTILITY_API CString VyxGetCurrentLanguageAbbr();
VYXUTILITY_C bool VyxSetCurrentLanguageAbbr(LPCSTR lpszAbbr);

// The program's folder, with its trailing back-slash.
VYXUTILITY_API CString GetExeDirectory();
// Whether something matches the path or pattern; with a mask, something
// whose attributes share a bit with it.
VYXUTILITY_C bool VyxFileExists(LPCSTR lpszPath, DWORD dwAttributeMask);

VYXUTILITY_API CString& TrimAll(CString& string);
// Copies at most nSize - 1 characters and always terminates (nSize >= 1).
VYXUTILITY_C LPSTR Sstrcpy(LPSTR lpszDest, LPCSTR lpszSource, int nSize);
// Index of the first occurrence, or -1; with bWholeWord only when that first
// occurrence stands alone.
VYXUTILITY_C int FindSubstring(LPCSTR lpszText, LPCSTR lpszPattern, bool bCaseSensitive,
                               bool bWholeWord);
// The string from the resource chain, or "?<id>?" when there is none.
VYXUTILITY_API CString VyxLoadString(UINT nID);
VYXUTILITY_API void VyxLoadString(CString& string, UINT nID);
VYXUTILITY_API void VyxInsertCarriageReturns(CString& string);

// "\A\B..." of the parts that are not NULL.
VYXUTILITY_API CString VyxRegBranch(LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL, LPCSTR lpsz3 = NULL,
                                    LPCSTR lpsz4 = NULL, LPCSTR lpsz5 = NULL);

// "Software\<registry key>[\<profile>]" and the parts, for the class
// library's application; "" without one, or without its registry key.
VYXUTILITY_API CString VyxRegKey(bool bWithProfile, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL,
                                 LPCSTR lpsz3 = NULL, LPCSTR lpsz4 = NULL, LPCSTR lpsz5 = NULL);

// Colours of 3D elements, read when asked.
VYXUTILITY_C COLORREF RGB_Face();
VYXUTILITY_C COLORREF RGB_Shadow();
VYXUTILITY_C COLORREF RGB_Hilite();
VYXUTILITY_C COLORREF RGB_Frame();

// 1 Static, 2 Edit, 3 Button, 4 ComboBox, 5 "Afx:400000:0", 6 GXWND, else 0.
VYXUTILITY_C UINT VyxWndClassId(HWND hWnd);

// Empty hooks. C++ linkage: VyxNotify() must not meet the modem library's
// VyxNotify of the same name.
VYXUTILITY_API bool VyxNotify();
VYXUTILITY_API bool VyxNope(LPCSTR lpszText, int n);
VYXUTILITY_API void VyxTrace(char c1, char c2, int n, LPCSTR lpszFormat, ...);
VYXUTILITY_API void VyxAsk(LPCSTR lpszText);
VYXUTILITY_API bool VyxBool(int n);

#include "VyxString.h"
#include "VyxError.h"
#include "VyxEventMgr.h"
#include "VyxRegistry.h"
#include "VyxStrParser.h"
