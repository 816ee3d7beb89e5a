// The "Sounds" page: the earpiece volume and the key-beep level, from
// its field table.
#pragma once

#include "CfgSystemModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgSounds : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgSounds)
public:
    enum { IDD = IDD_CFG_SOUNDS };
    CPPCfgSounds();

    CCfgSoundsModel& Model() { return m_data; }

private:
    CCfgSoundsModel m_data;
};
