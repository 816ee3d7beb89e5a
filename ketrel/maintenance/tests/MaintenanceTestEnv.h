// What the update tests share: version files built in memory, the files of
// the test's folder, and the wait for a download's events.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "UiTest.h"

namespace maintest {

using uitest::FileExists;
using uitest::ProgramFolder;
using uitest::ReadWholeFile;
using uitest::WriteWholeFile;

// A version file: a 92-byte header, the INI text and its CRC-32 trailer.
std::string MakeVif(const std::string& ini, bool bigEndianTrailer = false);
std::string VifIni(unsigned package, const std::string& url);

struct Event {
    WPARAM event;
    LPARAM detail;
    bool operator==(const Event& other) const { return event == other.event && detail == other.detail; }
};

// The UM_HTTP_EVENTs posted to the window until a final one (8 to 11)
// arrives or the time runs out; other messages are dispatched.
std::vector<Event> CollectEvents(HWND window, DWORD timeoutMs = 20000);
// Removes every UM_HTTP_EVENT already posted to the window.
std::vector<Event> DrainEvents(HWND window);

// A plain hidden window that receives posted messages.
HWND MakeOwnerWindow();

}  // namespace maintest
