// A program on the class library started as a user starts it: WinMain runs
// the application's InitInstance, the application-exit command closes the
// main window through WM_CLOSE, and the program ends with code 0 after its
// ExitInstance, whether its main window ran modally or in the application's
// own loop.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "WinTestSupport.h"

namespace {

const char kAppKey[] = "Software\\Corvane Test\\MfcApp\\MfcTestApp";

DWORD ReadMark(const char* name)
{
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return 0;
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExA(hKey, name, NULL, NULL, (BYTE*)&value, &size) != ERROR_SUCCESS)
        value = 0;
    RegCloseKey(hKey);
    return value;
}

}  // namespace

TEST(Application, ExitCommandClosesTheMainWindowAndEndsTheProgram)
{
    for (const char* mode : {"", "-run"}) {
        SCOPED_TRACE(*mode ? mode : "modal");
        RegDeleteKeyA(HKEY_CURRENT_USER, kAppKey);
        uitest::Process app;
        ASSERT_TRUE(app.Start(uitest::ProgramFolder() + "MfcTestApp.exe " + mode));
        HWND hMain = uitest::WaitForWindow("MfcTestApp main", 10000);
        ASSERT_NE(nullptr, hMain);
        if (*mode == '\0') {
            EXPECT_TRUE(Photograph("mfc-app-main", hMain));
        }
        PostMessageA(hMain, WM_COMMAND, ID_APP_EXIT, 0);
        DWORD exitCode = 1;
        ASSERT_TRUE(app.Wait(10000, &exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ(1u, ReadMark("Started"));
        EXPECT_EQ(1u, ReadMark("Closed"));
        EXPECT_EQ(1u, ReadMark("Exited"));
    }
}
