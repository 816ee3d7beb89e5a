// Messages of the class library's own loops that programs may handle.
#pragma once

#include <afxwin.h>

// Sent to a modal dialog each time its loop goes idle; lParam counts the
// idle rounds. Answer TRUE for another round.
#ifndef WM_KICKIDLE
#define WM_KICKIDLE 0x036A
#endif
