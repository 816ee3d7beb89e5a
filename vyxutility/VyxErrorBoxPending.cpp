// The error box while the class library has no dialogs yet: a message box
// with the message and its detail. VyxErrorBox.cpp (CVyxErrorBox) takes its
// place as soon as <afxwin.h> is there; see CMakeLists.txt.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

void VyxShowErrorBox(LPCSTR lpszMessage, LPCSTR lpszDetail)
{
    CString text = CString(lpszMessage) + "\n\n" + lpszDetail;
    MessageBoxA(GetActiveWindow(), text, NULL, MB_OK | MB_ICONERROR);
}
