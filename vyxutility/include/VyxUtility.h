// The free functions and data that VyxUtility.dll exports to the program.
#pragma once

#include <afx.h>

// The program's folder, with its trailing back-slash.
CString GetExeDirectory();
