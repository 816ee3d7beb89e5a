// VyxRegKey with and without the class library's application object and its
// registry key. The application's key is created under HKEY_CURRENT_USER by
// the class library; the test removes it.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "VyxUtility.h"

#include <shlwapi.h>

TEST(VyxRegKey, BuildsThePathOfTheApplicationsKey)
{
    EXPECT_STREQ("", VyxRegKey(false, "A"));  // no application object

    {
        CWinApp app("VyxTool");
        EXPECT_STREQ("", VyxRegKey(true, "A"));  // no registry key yet
        app.SetRegistryKey("Corp\\Tool");
        struct Row {
            bool withProfile;
            const char *part1, *part2, *part3;
            const char* expected;
        };
        const Row rows[] = {
            {false, "A", nullptr, "B", "Software\\Corp\\Tool\\A\\B"},
            {true, "A", nullptr, nullptr, "Software\\Corp\\Tool\\VyxTool\\A"},
            {true, nullptr, nullptr, nullptr, "Software\\Corp\\Tool\\VyxTool"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.expected);
            EXPECT_STREQ(row.expected, VyxRegKey(row.withProfile, row.part1, row.part2, row.part3));
        }
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Corp");
}
