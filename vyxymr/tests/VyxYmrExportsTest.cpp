#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

// The program binds VyxYmr by name at run time; so does this test.
TEST(VyxYmrExports, AreFoundByTheirBareNames)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    lstrcpyA(strrchr(path, '\\') + 1, "VyxYmr.dll");
    HMODULE dll = LoadLibraryA(path);
    ASSERT_NE(nullptr, dll);
    for (const char* name : {"Ymr_Init", "Ymr_Close"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, (void*)GetProcAddress(dll, name));
    }
    FreeLibrary(dll);
}
