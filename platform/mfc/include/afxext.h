// Extensions of the class library that programs include by habit; here
// they are the dialog classes, which MFC's extension header also brings.
#pragma once

#include <afxwin.h>
#include <afxdlgs.h>
