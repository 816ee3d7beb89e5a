// ZJKetrel started as a user starts it: a real process under Wine.
#include <gtest/gtest.h>

#include "UiTest.h"

using namespace uitest;

static const char kTitle[] = "ZJ Vesta GPS Ketrel";

TEST(KetrelStart, ShowsTheMainWindowAndEndsWhenClosed)
{
    Process ketrel;
    ASSERT_TRUE(ketrel.Start(ProgramFolder() + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(kTitle, GetText(main));

    std::string picture = Screenshot("ketrel-start", main);
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(IsPictureNotBlank(picture));

    PostClose(main);
    DWORD exitCode = 1;
    ASSERT_TRUE(ketrel.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
}

TEST(KetrelStart, SecondCopyFindsTheFirstAndStops)
{
    Process first;
    ASSERT_TRUE(first.Start(ProgramFolder() + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);

    // A second copy that missed the first would show its own window and
    // never end by itself.
    Process second;
    ASSERT_TRUE(second.Start(ProgramFolder() + "ZJKetrel.exe"));
    DWORD exitCode = 1;
    ASSERT_TRUE(second.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(IsWindow(main));

    PostClose(main);
    EXPECT_TRUE(first.Wait(10000));
}
