// CVyxTooltipButton: a push button with a tool tip, which its owner
// creates and fills; the button hands the tip the mouse messages it needs.
#pragma once

#include <afxcmn.h>

#include "VyxUtility.h"

class VYXUTILITY_API CVyxTooltipButton : public CButton {
public:
    CVyxTooltipButton() = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CToolTipCtrl m_ToolTip;
};
