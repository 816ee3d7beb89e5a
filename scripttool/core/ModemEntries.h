// Finds the modem's COM port through the entries the installer libraries
// wrote: an enumeration entry with the modem's hardware id names a class
// entry, whose "AttachedTo" is the port.
#pragma once

#include <afx.h>

class CModemEntries {
public:
    enum Family {
        Family9x,       // Windows 98 and ME
        FamilyNt4,
        FamilyNt,       // 2000, XP and later
    };
    static Family CurrentFamily();

    // Number of matching entries; strPort holds the last match's port.
    static int FindModemComPort(Family family, CString& strPort);
};
