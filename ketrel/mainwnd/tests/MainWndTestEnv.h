// What the main window's tests share: a visible parent that records the
// messages its skinned children post, message pumping with a deadline,
// and the application data object.
#pragma once

#include <afxwin.h>

#include "mainwnd/StatusScreen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mainwndtest {

// Dispatches this thread's messages until the condition holds or the time
// runs out; answers the condition.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches what is waiting now.
void Pump();

// A plain popup on the virtual desktop that keeps the skinned controls'
// reports (messages numbered like their ids, 560 to 640) and every
// WM_COMMAND, as (message, wParam).
class RecordingParent : public CWnd {
public:
    enum { kFirstReport = 560, kLastReport = 640 };
    RecordingParent(int width = 240, int height = 120);
    ~RecordingParent() override;
    std::vector<std::pair<UINT, WPARAM>> m_received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The texts of a status screen, in drawing order.
std::vector<std::string> Texts(const StatusScreen& screen);

// The colour of a client pixel as painted now.
COLORREF PixelOf(CWnd* pWnd, int x, int y);

// A roaming-indicator file image with these indicator records (number,
// icon, text), which CDatERI reads.
struct EriRecord {
    int indicator;
    int icon;
    std::string text;
};
std::vector<BYTE> EriImage(const std::vector<EriRecord>& records);

// A fresh application data object for one test; deletes it afterwards.
class AppDataScope {
public:
    AppDataScope();
    ~AppDataScope();
};

}  // namespace mainwndtest
