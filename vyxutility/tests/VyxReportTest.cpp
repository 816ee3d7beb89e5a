// Reports as the user sees them: a plain message box while the event file is
// not open. Another thread answers the box, as a user would.
#include <gtest/gtest.h>

#include "BoxWatcher.h"
#include "UiTest.h"
#include "VyxUtility.h"

#include <string>

using namespace uitest;

TEST(VyxReport, ShowsAMessageBoxAndWritesNothingWhileTheFileIsNotOpen)
{
    std::string eventFile = ProgramFolder() + "VyxUtilityUiTest.evt";
    DeleteFileA(eventFile.c_str());
    ASSERT_FALSE(VyxEventMgr().IsReady());

    BoxWatcher watcher("Error");
    CVyxError* error = new CVyxError("unit1", 12, "Failed", "Key: 'x'\n");
    CVyxEventMgr().Report("caller", 3, error);
    error->Delete();

    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("Failed\n\nKey: 'x'\n\nSource: 'unit1 (12)'\n", watcher.Box().text);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(eventFile.c_str()));
}

TEST(VyxReport, WithoutAnExceptionShowsTheLibrarysOwnMessage)
{
    BoxWatcher watcher("Error");
    CVyxEventMgr().Report("caller", 4, nullptr);
    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("An unexpected error has occurred.\n\n\n", watcher.Box().text);
}
