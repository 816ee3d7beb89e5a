// The error box as the user sees it: opened with the detail pane closed,
// opened and closed again by its Details button, photographed both ways; and
// shown by a report while the event file is open.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "VyxErrorBox.h"
#include "VyxUtility.h"
#include "resource.h"

#include <string>
#include <thread>

using namespace uitest;

namespace {

int HeightOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// The click is posted: waits until the box has acted on it (its height
// changed) and answers the new height.
int HeightAfterChange(HWND window, int oldHeight)
{
    WaitUntil([=] { return HeightOf(window) != oldHeight; }, 2000);
    return HeightOf(window);
}

struct BoxLook {
    bool found = false;
    std::string message, detail, closedPicture, openPicture;
    int closedHeight = 0, openHeight = 0, paneHeight = 0;
    bool buttonEnabled = false;
};

// Looks at the box from another thread while the test's thread runs it.
std::thread Inspect(const char* caption, const char* pictureName, BoxLook* look)
{
    return std::thread([=] {
        HWND box = WaitForWindow(caption, 10000);
        if (!box)
            return;
        look->found = true;
        look->message = GetText(FindChild(box, IDC_VYX_ERROR_MESSAGE));
        look->detail = GetText(FindChild(box, IDC_VYX_ERROR_DETAIL));
        look->buttonEnabled = IsWindowEnabled(FindChild(box, IDC_VYX_ERROR_TOGGLE)) != 0;
        RECT pane;
        GetWindowRect(FindChild(box, IDC_VYX_ERROR_DETAIL), &pane);
        look->paneHeight = pane.bottom - pane.top;
        look->closedHeight = HeightOf(box);
        if (pictureName)
            look->closedPicture = Screenshot((std::string(pictureName) + "-closed").c_str(), box);
        if (look->buttonEnabled) {
            ClickButton(box, IDC_VYX_ERROR_TOGGLE);
            look->openHeight = HeightAfterChange(box, look->closedHeight);
            if (pictureName)
                look->openPicture = Screenshot((std::string(pictureName) + "-open").c_str(), box);
            ClickButton(box, IDC_VYX_ERROR_TOGGLE);
            HeightAfterChange(box, look->openHeight);
        }
        ClickButton(box, IDOK);
    });
}

}  // namespace

TEST(VyxErrorBox, OpensClosedAndShowsItsDetailOnRequest)
{
    CVyxErrorBox box;
    box.m_strMessage = "The settings could not be saved.";
    box.m_strDetail = "File: 'C:\\Data\\ymr.cfg'\nCode: 5\n";
    BoxLook look;
    // The caption is the application's name; without an application object
    // the class library names it after the program.
    std::thread inspector = Inspect(AfxGetAppName(), "vyxutility-error-box", &look);
    EXPECT_EQ(IDOK, box.DoModal());
    inspector.join();

    ASSERT_TRUE(look.found);
    EXPECT_EQ("The settings could not be saved.", look.message);
    EXPECT_EQ("File: 'C:\\Data\\ymr.cfg'\r\nCode: 5\r\n", look.detail);
    EXPECT_TRUE(look.buttonEnabled);
    EXPECT_EQ(look.paneHeight + 20, look.openHeight - look.closedHeight);
    EXPECT_TRUE(IsPictureNotBlank(look.closedPicture));
    EXPECT_TRUE(IsPictureNotBlank(look.openPicture));
}

TEST(VyxErrorBox, WithoutDetailTheButtonIsDisabled)
{
    CVyxErrorBox box;
    box.m_strMessage = "Nothing more to say.";
    BoxLook look;
    std::thread inspector = Inspect(AfxGetAppName(), nullptr, &look);
    box.DoModal();
    inspector.join();
    ASSERT_TRUE(look.found);
    EXPECT_FALSE(look.buttonEnabled);
}

TEST(VyxErrorBox, IsWhatAReportShowsWhileTheEventFileIsOpen)
{
    // A manager of the test's own, so the library's stays closed for the
    // tests of the plain message box.
    CVyxEventMgr manager;
    manager.Init();
    ASSERT_TRUE(manager.IsReady());
    BoxLook look;
    std::thread inspector = Inspect(AfxGetAppName(), nullptr, &look);
    CVyxError* error = new CVyxError("unit1", 12, "Failed", "Key: 'x'\n");
    manager.Report("caller", 5, error);
    error->Delete();
    inspector.join();
    ASSERT_TRUE(look.found);
    EXPECT_EQ("Failed", look.message);
    EXPECT_EQ("Key: 'x'\r\n", look.detail);
    manager.Exit();
    DeleteFileA(manager.GetFileName());
}
