// The vehicle modem's "Network" page of the Options dialog: its fallback
// settings, and Profile... for the fallback connection's user profile. Its
// controls enable Apply; the page saves whenever the dialog applies.
#pragma once

#include "PPPrefPage.h"
#include "PrefZjFallbackModel.h"

class CPPPrefZjFallback : public CPPPrefPage {
public:
    enum { IDD = CPrefZjFallbackModel::IDD };
    CPPPrefZjFallback();
    CPrefZjFallbackModel m_values;
    void ShowModel() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
