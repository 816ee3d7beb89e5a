// The "Data" page of the Options dialog, with the Advanced Data Settings
// dialog it owns.
#pragma once

#include <memory>

#include "DlgAdvDataSettings.h"
#include "PPPrefPage.h"
#include "PrefDataModel.h"
#include "app/CtrlGroupList.h"

class CPPPrefData : public CPPPrefPage {
public:
    enum { IDD = CPrefDataModel::IDD };
    CPPPrefData();
    CPrefDataModel m_values;
    void ShowModel() override;
    // The Options dialog is cancelled: an open Advanced Data Settings
    // dialog goes with it.
    void CloseAdvanced();
    CDlgAdvDataSettings* Advanced() { return m_pAdvanced.get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnAdvanced();
    void LayoutRows();

    std::unique_ptr<CDlgAdvDataSettings> m_pAdvanced;
    std::unique_ptr<CCtrlGroupList> m_pRows;
};
