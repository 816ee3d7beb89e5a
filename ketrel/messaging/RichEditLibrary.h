// The rich-edit library that the SMS and scratch-pad views need: loaded
// once at start-up, from the system folder, and freed at program exit.
#pragma once

#include <windows.h>

// Initialises the class library's rich-edit support (FALSE when that
// fails), then loads RICHED20.DLL once; TRUE when it is loaded.
BOOL LoadRichEdit20();
