// The modem's six Mobile IP profiles, cached; one store lives in the
// application data object and is built and freed with it.
#pragma once

#include <afx.h>

class CDatMIP {
public:
    CDatMIP();
    virtual ~CDatMIP();

    // Both fail until the store is built (Pending_i23.cpp).
    bool SetActiveProfile(int nIndex);
    bool RestoreFromBackup();
};
