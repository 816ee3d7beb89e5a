// One indicator record of a roaming-indicator file: which text and which
// roaming icon the modem's indicator number stands for.
#pragma once

#include <afx.h>

class CEriIndicator {
public:
    CEriIndicator();

    WORD m_wIndicator;
    WORD m_wIconIndex;
    WORD m_wIconMode;
    WORD m_wCallPromptId;
    WORD m_wEncoding;
    CString m_strText;
};
