// See ServiceTestEnv.h.
#include "ServiceTestEnv.h"

#include <afxwin.h>

#include <commctrl.h>

#include <string.h>

#include <thread>

#include "DlgDevDebug.h"
#include "DlgFwUpdate.h"
#include "UiTest.h"

namespace servicetest {

// Lets a test work a modal dialog from outside and feeds the modem's notifications to the service
// windows. RunDialog keeps the dialog on the calling thread while a script on a second thread
// reads controls, clicks and answers boxes. Helpers report trouble as text, empty when all went
// well, which RunDialog hands back to the test.
bool Visible(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowVisible(control);
}

bool Enabled(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowEnabled(control);
}

std::string Text(HWND dialog, int id)
{
    return uitest::GetText(GetDlgItem(dialog, id));
}

void Click(HWND dialog, int id)
{
    // Posted, so the script goes on while the handler shows a box that the script itself must
    // answer.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

namespace {

struct OwnedBoxSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM param)
{
    OwnedBoxSearch* s = (OwnedBoxSearch*)param;
    char name[16] = {0};
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the system's dialog class, which message boxes use too; the owner check keeps
    // out boxes of other windows.
    if (window != s->owner && GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window) &&
        strcmp(name, "#32770") == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND OwnedBox(HWND owner, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    do {
        // The search runs at least once, even with a timeout of 0.
        OwnedBoxSearch search{owner, NULL};
        EnumWindows(FindOwnedBox, (LPARAM)&search);
        if (search.found)
            return search.found;
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return NULL;
}

std::string AnswerBox(HWND owner, const char* picture, const std::string& words, int button)
{
    HWND box = OwnedBox(owner);
    if (!box)
        return std::string("no box for ") + picture + "\n";
    std::string problems;
    std::string text = uitest::StaticTexts(box);
    if (text.find(words) == std::string::npos)
        problems += std::string(picture) + " says: " + text + "\n";
    if (!uitest::Photograph(picture, box))
        problems += std::string("no picture of ") + picture + "\n";
    // The box is answered even after a wrong text or a failed picture, since an open box would
    // keep the dialog blocked.
    PostMessageA(box, WM_COMMAND, button, 0);
    uitest::WaitForWindowGone(box);
    return problems;
}

void RegisterControls()
{
    // What the program's start-up does for its windows' bars and lists.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

// The script has to close the dialog, because DoModal returns only then. The problems text needs
// no lock: the driver thread alone writes it, and it is read after the join.
std::string RunDialog(CDialog& dlg, const char* caption, const std::function<void(HWND, std::string&)>& script,
                      INT_PTR* result)
{
    RegisterControls();
    std::string problems;
    std::thread driver([&] {
        HWND dialog = uitest::WaitForWindow(caption, 10000);
        if (!dialog) {
            problems += std::string("no window ") + caption + "\n";
            return;
        }
        script(dialog, problems);
    });
    *result = dlg.DoModal();
    driver.join();
    return problems;
}

std::string WriteTestFile(const char* name, const std::string& bytes)
{
    std::string path = uitest::ProgramFolder() + name;
    uitest::WriteWholeFile(path, bytes);
    return path;
}

}  // namespace servicetest

void ServiceModemTest::SetUp()
{
    ModemTest::SetUp();
    servicetest::RegisterControls();
    OpenSession();
    // The content starts 8 bytes in, after two DWORDs: record type 51 has a zero-terminated text
    // there, type 52 a number, which is record[2].
    CNotificationRecorder::Instance().SetHook([](const DWORD* record) {
        if (record[0] == 51) {
            LPCSTR text = reinterpret_cast<LPCSTR>(record) + 8;
            CDlgDevDebug::QueueDebugText(text, (int)strlen(text));
        } else if (record[0] == 52) {
            CDlgFwUpdate::ShowFwUpdateInfo(record[2]);
        }
    });
}

void ServiceModemTest::TearDown()
{
    // Unhooked first, so no notification reaches the dialogs while the modem ends.
    CNotificationRecorder::Instance().SetHook(nullptr);
    ModemTest::TearDown();
}

std::string ServiceModemTest::Get(const std::string& name)
{
    return Control().Get(name);
}

void ServiceModemTest::Set(const std::vector<std::string>& words)
{
    // Words are taken as name and value pairs; an odd last word is ignored, so three words set one
    // value.
    for (size_t i = 0; i + 1 < words.size(); i += 2)
        ASSERT_TRUE(Control().Set(words[i], words[i + 1])) << words[i];
}
