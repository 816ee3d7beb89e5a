// What the upgrade tests share: a simulated modem whose COM port Wine
// reaches as a COM name of the prefix, a hidden window that records the
// download's messages with the status code each one pointed at, and image
// and PRL files written beside the test program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "PstUpgrade.h"

struct PostedStatus {
    UINT message;
    LONG code;
};

// A window that never shows; it keeps what the download posts to it.
class CStatusWindow {
public:
    CStatusWindow();
    ~CStatusWindow();
    HWND Handle() const { return m_hWnd; }
    std::vector<LONG> Codes(UINT message) const;
    size_t Count(UINT message) const;
    void Clear() { m_seen.clear(); }

private:
    static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = NULL;
    std::vector<PostedStatus> m_seen;
};

class UpgradeTest : public ModemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An image of this size with the model tag and release of a card.
    static std::string Image(size_t size, const char* release = "R1_5_1_2LK");
    // Writes the bytes beside the test program; its Windows path.
    static std::string WriteFile(const char* name, const std::string& bytes);
    // What the modem kept of the last transfer.
    std::string Flash() const;
    std::string Get(const std::string& name);
    void Set(std::vector<std::string> words);
    // A fresh modem on the same state file and COM link, as after a
    // power cycle.
    void Restart();
    // True when the port is free again (the download closed it).
    bool PortClosed() const;

    std::string comName;
    int comNumber = 0;
    CStatusWindow window;
};
