// The log lines of the main window: its class as the source, the line of the call,
// and at most one number filled into the text.
#pragma once

#include "app/Utility.h"

#define LOG(text, level) CUtility::LogMessage(text, "DlgKetrel", level, __LINE__)
#define LOGV(text, level, value) CUtility::LogMessage(text, "DlgKetrel", level, __LINE__, (int)(value))

namespace mainwndlog {
// The log's levels.
enum { LOW = 0, MEDIUM = 1, HIGH = 2, ERR = 3 };
}  // namespace mainwndlog
