// The "Security-2" page: the modem's access lock, when the modem locks
// itself, its four-digit code (masked) and whether it is locked now.
// Locking and unlocking happen when the dialog saves.
#pragma once

#include "CfgSecurityModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgSecurity2 : public CCfgTablePage, private ICfgLockHost {
    DECLARE_DYNCREATE(CPPCfgSecurity2)
public:
    enum { IDD = IDD_CFG_SECURITY2 };
    CPPCfgSecurity2();

    CCfgSecurity2Model& Model() { return m_data; }

private:
    BOOL IsCallActive() override;
    int Ask(UINT nStringId, UINT nType) override;
    BOOL IsEnding() override;
    void SetModemLocked(BOOL bLocked) override;

    CCfgSecurity2Model m_data;
};
