// A call-prompt record starts empty; the table's parser fills it.
#include "EriCallPrompt.h"

CEriCallPrompt::CEriCallPrompt() : m_wPromptId(0), m_wEncoding(0) {}
