/*
 * Links the test's modem to a COM name and records the status messages sent to a window. SetUp
 * makes the link only after the base class has set up the modem, and TearDown removes it before
 * the base class ends. The window's procedure stores each message with its code, which Codes and
 * Count later filter. Files the modem keeps under a Unix path are read through Wine's Z: drive.
 */
#include "UpgradeTestEnv.h"

#include <fstream>
#include <sstream>

#include "UiTest.h"
#include "UpgradeMessages.h"

namespace {

const char kClass[] = "ZJUpgradeTestStatus";

std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace

CStatusWindow::CStatusWindow()
{
    // Registering the class again for a later window fails harmlessly, since the class from the
    // first time is still there to create from.
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    // Messages sent during creation arrive before this pointer is set; Procedure finds it null and
    // leaves them to the default handling.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

CStatusWindow::~CStatusWindow()
{
    DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CStatusWindow::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStatusWindow* self = (CStatusWindow*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    if (self && message >= UM_PRL_STATUS && message <= UM_UPGRADE_PROGRESS) {
        // The cell is read now: the download writes the next code after
        // this message has been handled.
        self->m_seen.push_back({message, lParam ? *(const LONG*)lParam : -1});
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

std::vector<LONG> CStatusWindow::Codes(UINT message) const
{
    std::vector<LONG> codes;
    for (const PostedStatus& s : m_seen)
        if (s.message == message)
            codes.push_back(s.code);
    return codes;
}

size_t CStatusWindow::Count(UINT message) const
{
    return Codes(message).size();
}

void UpgradeTest::SetUp()
{
    ModemTest::SetUp();
    // Gives 40 to 239, so test programs running side by side seldom share a port: process 1234
    // gets 40 + 34 = COM74.
    comNumber = 40 + (int)(GetCurrentProcessId() % 200);
    comName = "COM" + std::to_string(comNumber);
    ASSERT_TRUE(uitest::LinkComPort(comNumber, statePath + ".serial")) << comName;
}

void UpgradeTest::TearDown()
{
    uitest::UnlinkComPort(comNumber);
    ModemTest::TearDown();
}

std::string UpgradeTest::Image(size_t size, const char* release)
{
    std::string image(size, '\0');
    // 1024 times 31 is a multiple of 256, so the first term alone would repeat in every 1024
    // bytes. Adding the block's index makes neighbouring blocks differ, and a lost or doubled one
    // shows in Flash.
    for (size_t i = 0; i < size; ++i)
        image[i] = (char)(i * 31 + (i >> 10));
    image.replace(0x110, 4, "AK7R");
    std::string text = std::string(release) + "_QRNX 2004/06/01";
    image.replace(0x11C, text.size() + 1, text + '\0');
    return image;
}

std::string UpgradeTest::WriteFile(const char* name, const std::string& bytes)
{
    std::string path = uitest::ProgramFolder() + name;
    EXPECT_TRUE(uitest::WriteWholeFile(path, bytes)) << path;
    return path;
}

std::string UpgradeTest::Flash() const
{
    std::string data;
    uitest::ReadWholeFile(WindowsPath(statePath + ".serial.flash"), data);
    return data;
}

std::string UpgradeTest::Get(const std::string& name)
{
    std::string reply;
    Control().Command({"get", name}, &reply);
    return reply;
}

void UpgradeTest::Set(std::vector<std::string> words)
{
    words.insert(words.begin(), "set");
    std::string reply;
    ASSERT_TRUE(Control().Command(words, &reply)) << reply;
}

void UpgradeTest::Restart()
{
    ASSERT_TRUE(modem.Stop());
    std::string error;
    ASSERT_TRUE(modem.Start(statePath, &error)) << error;
}

bool UpgradeTest::PortClosed() const
{
    std::string name = "\\\\.\\" + comName;
    // Opened without sharing, so it fails while another handle holds the port.
    HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (port == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(port);
    return true;
}
