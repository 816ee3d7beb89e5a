// The pad lives as long as the main window; the main window shows and
// hides it.
#include "DlgScratchPad.h"

CDlgScratchPad::CDlgScratchPad(CWnd* pParent) : CDialog(IDD, pParent)
{
}
