/*
 * Checks that GetExeDirectory answers the running program's folder, worked out separately from its
 * module path, closing backslash included.
 */
#include <gtest/gtest.h>

#include "VyxUtility.h"

#include <cstring>

TEST(GetExeDirectory, IsTheFolderOfTheRunningProgram)
{
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    *(strrchr(module, '\\') + 1) = 0;

    CString folder = GetExeDirectory();
    EXPECT_STREQ(module, folder);
    EXPECT_EQ('\\', ((LPCSTR)folder)[folder.GetLength() - 1]);
}
