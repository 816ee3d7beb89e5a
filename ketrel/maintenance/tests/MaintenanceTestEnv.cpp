// Shared helpers of the update tests; see MaintenanceTestEnv.h.
#include "MaintenanceTestEnv.h"

#include "Crc32.h"
#include "UserMessages.h"

namespace maintest {

// Builds version files in memory and gathers the events a download posts to its owner window.
// MakeVif wraps the text from VifIni in a header and checksum. CollectEvents pumps the calling
// thread's messages while it waits, whereas DrainEvents only takes what is already queued.
std::string MakeVif(const std::string& ini, bool bigEndianTrailer)
{
    std::string image(92, '\0');
    for (size_t i = 0; i < image.size(); i++)
        image[i] = (char)(i * 7 + 1);
    image += ini;
    DWORD crc = Crc32Update(image.data(), (DWORD)image.size(), 0xFFFFFFFF) ^ 0xFFFFFFFF;
    // For a CRC of 0x11223344 the default order appends 44 33 22 11, and the big-endian one 11 22
    // 33 44.
    for (int i = 0; i < 4; i++) {
        int shift = bigEndianTrailer ? 24 - 8 * i : 8 * i;
        image += (char)(crc >> shift);
    }
    return image;
}

std::string VifIni(unsigned package, const std::string& url)
{
    return "[Package]\r\nPackage=" + std::to_string(package) + "\r\n[Laptop]\r\nURL=" + url + "\r\n";
}

std::vector<Event> CollectEvents(HWND window, DWORD timeoutMs)
{
    std::vector<Event> events;
    DWORD start = GetTickCount();
    // The unsigned difference stays right even when the tick count wraps to zero during the wait.
    while (GetTickCount() - start < timeoutMs) {
        MSG msg;
        // One look at the whole queue: an event that arrives between two
        // looks must not be dispatched to the owner and lost.
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == window && msg.message == UM_HTTP_EVENT) {
                events.push_back({msg.wParam, msg.lParam});
                // Messages queued behind the final event stay there for a later call.
                if (msg.wParam >= 8 && msg.wParam <= 11)
                    break;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // Sleeps at most 50 ms, so the time limit is checked even when no message comes.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
    }
    return events;
}

std::vector<Event> DrainEvents(HWND window)
{
    std::vector<Event> events;
    MSG msg;
    while (PeekMessageA(&msg, window, UM_HTTP_EVENT, UM_HTTP_EVENT, PM_REMOVE))
        events.push_back({msg.wParam, msg.lParam});
    return events;
}

HWND MakeOwnerWindow()
{
    return CreateWindowExA(0, "STATIC", "download owner", 0, 0, 0, 0, 0, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

}  // namespace maintest
