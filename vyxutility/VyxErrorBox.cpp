// Placeholder until the class library's dialogs land: the error box proper
// (CVyxErrorBox) replaces it.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

void VyxShowErrorBox(LPCSTR lpszMessage, LPCSTR lpszDetail)
{
    CString text = CString(lpszMessage) + "\n\n" + lpszDetail;
    MessageBoxA(GetActiveWindow(), text, NULL, MB_OK | MB_ICONERROR);
}
