// The vehicle modem's "Advanced" page of the Options dialog. Its controls
// enable Apply; the page saves whenever the dialog applies.
#pragma once

#include "PPPrefPage.h"
#include "PrefZjAdvanceModel.h"

class CPPZjAdvance : public CPPPrefPage {
public:
    enum { IDD = CPrefZjAdvanceModel::IDD };
    CPPZjAdvance();
    CPrefZjAdvanceModel m_values;
    void ShowModel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;
    void OnBoundChanged(UINT nId) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Called when Browse... is pressed: the I/O log file's choice.
    void OnBrowse();
};
