// The "M.IP-2" page: the Mobile IP behaviour and registration settings,
// and on carriers with DMU the public-key index and the MN authenticator,
// whose reset takes effect at once.
#pragma once

#include "CfgMip2Model.h"
#include "CfgPlainPage.h"
#include "resource.h"

class CPPCfgMIP2 : public CCfgPlainPage {
    DECLARE_DYNCREATE(CPPCfgMIP2)
public:
    enum { IDD = IDD_CFG_MIP2 };
    CPPCfgMIP2();

    BOOL IsModified() override { return m_data.IsModified(); }
    BOOL Validate() override;
    BOOL Apply() override;

    CCfgMip2Model& Model() { return m_data; }

protected:
    void OnInitPage() override;
    void ResetFlags() override;
    void LoadFromModem() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static bool HasDmu();
    // The controls' state into the model's texts, and back.
    void StoreShown();
    void ShowTexts();
    void ShowMnAuth();
    void OnResetMnAuth();

    CCfgMip2Model m_data;
};
