// The "ZJ Profile" page: the vehicle modem's four connection set-ups, one
// shown at a time in the same four edits, chosen with the radio buttons;
// Save writes all four.
#pragma once

#include "CfgPlainPage.h"
#include "CfgZjProfileModel.h"
#include "resource.h"

class CPPCfgZjProfile : public CCfgPlainPage {
    DECLARE_DYNCREATE(CPPCfgZjProfile)
public:
    enum { IDD = IDD_CFG_ZJ_PROFILE };
    CPPCfgZjProfile();

    CCfgZjProfileModel& Model() { return m_data; }

    BOOL IsModified() override { return m_data.IsModified(); }
    BOOL Validate() override { return TRUE; }
    BOOL Apply() override;

protected:
    void OnInitPage() override;
    void ResetFlags() override;
    void LoadFromModem() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadEdits(CCfgZjProfileModel::Texts& texts);
    void ShowSelected();
    void EnableControls(BOOL bEnable);

    CCfgZjProfileModel m_data;
};
