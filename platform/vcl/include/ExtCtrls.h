// TPanel: a plain coloured child window that other controls sit on.
#pragma once

#include "Controls.h"

enum TBevelCut { bvNone, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);

    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

private:
    TBevelCut m_bevelOuter = bvRaised;
};
