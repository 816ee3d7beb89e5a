// Geovane.exe as a user starts it, with the system's browser control: its
// window, its application title, the control inside the browser's window,
// a photograph, and a clean end when the window is closed. Wine here has
// no browser engine, so the page stays empty.
#include "ViewerRules.h"

#include <UiTest.h>

#include <gtest/gtest.h>

namespace {

struct ProcessWindows {
    DWORD process;
    HWND application;
};

BOOL CALLBACK FindApplicationWindow(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (owner == found->process && strcmp(className, "TApplication") == 0) {
        found->application = window;
        return FALSE;
    }
    return TRUE;
}

TEST(GeovaneRunTest, StartsWithTheBrowserAndIsPhotographed)
{
    // A site is set, but nothing may be contacted: the address is one that
    // the test machine cannot reach, and Wine's engine is off anyway.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, GEOVANE_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &key, nullptr));
    const char site[] = "tracking.invalid";
    RegSetValueExA(key, GEOVANE_TRACKING_SITE, 0, REG_SZ, reinterpret_cast<const BYTE*>(site), sizeof site);
    RegCloseKey(key);

    uitest::Process geovane;
    ASSERT_TRUE(geovane.Start("Geovane.exe", uitest::SuiteFolder() + "Geovane.exe", uitest::ProgramFolder()));
    HWND form = uitest::WaitForWindow("TPlindarForm", 20000, true);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("Geovane V1.0", uitest::GetText(form));

    ProcessWindows found{geovane.info.dwProcessId, nullptr};
    EnumWindows(FindApplicationWindow, reinterpret_cast<LPARAM>(&found));
    ASSERT_NE(nullptr, found.application);
    EXPECT_EQ("Geovane", uitest::GetText(found.application));

    HWND browser = FindWindowExA(FindWindowExA(form, nullptr, "TPanel", nullptr), nullptr, "TWebBrowser",
                                 nullptr);
    ASSERT_NE(nullptr, browser);
    EXPECT_NE(nullptr, GetWindow(browser, GW_CHILD)) << "the system's control is not in the browser's window";

    // The form and the taskbar show the program's own icon.
    HMODULE program = LoadLibraryExA((uitest::SuiteFolder() + "Geovane.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, program);
    EXPECT_NE(nullptr, FindResourceA(program, "MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */));
    FreeLibrary(program);

    EXPECT_TRUE(uitest::Photograph("Geovane", form));

    uitest::PostClose(form);
    DWORD exitCode = 1;
    EXPECT_TRUE(geovane.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, GEOVANE_KEY);
}

}  // namespace
