// The "Security" page of the Options dialog: auto-lock, the lock code, Lock
// Now and the update check. The dialog includes it only when told to.
#pragma once

#include "PPPrefPage.h"
#include "PrefSecurityModel.h"

class CPPPrefSecurity : public CPPPrefPage {
public:
    enum { IDD = CPrefSecurityModel::IDD };
    CPPPrefSecurity();
    CPrefSecurityModel m_values;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnPageCommand(UINT nId, UINT nCode) override;

private:
    void OnLockNow();
    void OnCheckNow();
};
