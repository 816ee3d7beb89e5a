// What the foundation's tests share: the program folder and its files, the
// "log" switch in the registry and the application's registry key; and the
// window helpers of the test kit they use, under their short names.
#pragma once

#include <windows.h>

#include <string>

#include "BoxWatcher.h"
#include "UiTest.h"

namespace ketreltest {

// The folder of the running test program, with its trailing backslash;
// the program keeps its log and data files there.
using uitest::ProgramFolder;
using uitest::FileExists;
using uitest::ReadWholeFile;
using uitest::WriteWholeFile;
// A file of this test's source folder (golden files).
std::string SourceFile(const char* name);

// The global preference "log" that the program reads at start-up.
void SetLogSwitch(DWORD value);

// Sets or clears the application's registry key, as start-up does; only
// in test programs whose application object is the test's own.
void SetAppRegistryKey(LPCSTR lpszKey);

using uitest::BoxWatcher;
using uitest::SeenBox;
using uitest::StaticTexts;
using uitest::WaitForOwnWindow;

}  // namespace ketreltest
