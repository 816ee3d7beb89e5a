// The corporate remote-access account dialogs for the current remote-access
// mode, made on the stack for one call. Not built yet: the dialog says so.
#pragma once

#include <afxwin.h>

class CQeYmrHelper {
public:
    void PromptCredentials(int nMode, int nFlag);
};
