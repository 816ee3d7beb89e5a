// The Network 2 page: the rake fingers and the active set as the modem
// gives them. There is nothing to reset: its Reset reads again.
#pragma once

#include "PPPstPage.h"

class CPPPstNetwork2 : public CPPPstPage {
public:
    CPPPstNetwork2() : CPPPstPage(IDD_PST_NETWORK2) {}

    void ReadStats() override;
    void ShowStats() override;
    void ResetStats() override { ReadStats(); }

    CSortListCtrl m_fingers;
    CSortListCtrl m_activeSet;

protected:
    BOOL OnInitDialog() override;

private:
    // Rows by the clicked column's numbers; empty rows first.
    static int CALLBACK CompareFingers(LPARAM lRow1, LPARAM lRow2, LPARAM lList);
    static int CALLBACK CompareActiveSet(LPARAM lRow1, LPARAM lRow2, LPARAM lList);
};
