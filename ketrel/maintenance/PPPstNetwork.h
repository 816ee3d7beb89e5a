// The Network page: the air interface's values, one modem call per row, and
// what the connection manager knows of the last call. Its Reset clears the
// program's own flash-burn counters, not the modem's.
#pragma once

#include "PPPstPage.h"

class CPPPstNetwork : public CPPPstPage {
public:
    CPPPstNetwork() : CPPPstPage(IDD_PST_NETWORK) {}

    void ReadStats() override;
    void ShowStats() override;
    void ResetStats() override { ResetFlashCounters(); }
    void ResetFlashCounters();

    // Quarter arc-seconds as the page shows them.
    static CString ToDegMinSec(LONG nQuarterSeconds);

    CSortListCtrl m_list;

protected:
    BOOL OnInitDialog() override;

private:
    // A read that arrives while one is under way is dropped.
    bool m_bReading = false;
};
