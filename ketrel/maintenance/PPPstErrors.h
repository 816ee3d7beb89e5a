// The Errors page: the first twenty entries of the modem's error log, and
// their clearing.
#pragma once

#include "PPPstPage.h"

class CPPPstErrors : public CPPPstPage {
public:
    CPPPstErrors() : CPPPstPage(IDD_PST_ERRORS) {}

    void ReadStats() override;
    void ShowStats() override;
    void ResetStats() override;

    CSortListCtrl m_list;

protected:
    BOOL OnInitDialog() override;

private:
    // Numbers numerically, the file name case-insensitively; empty rows first.
    static int CALLBACK CompareEntries(LPARAM lEntry1, LPARAM lEntry2, LPARAM lList);
};
