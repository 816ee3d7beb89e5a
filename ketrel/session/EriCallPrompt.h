// One call-prompt record of a roaming-indicator file. The program shows
// none of them; they are kept so that a file written back is complete.
#pragma once

#include <afx.h>

class CEriCallPrompt {
public:
    CEriCallPrompt();

    WORD m_wPromptId;
    WORD m_wEncoding;
    CString m_strText;
};
