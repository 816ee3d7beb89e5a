// Firmware release names such as R1_5_1_1LK_QRNX: which of two is newer.
// The update programs in Bin\ and the upgrade dialog judge releases this
// way.
#pragma once

#include <windows.h>

class CReleaseName {
public:
    // True when release a is newer than release b. Equal names (case
    // ignored) are not newer; otherwise the four numbers of each name
    // decide, and with all four equal a name that goes on with an
    // underscore after its fourth number counts as newer.
    static bool IsNewer(LPCSTR a, LPCSTR b);

private:
    static void ReadNumbers(LPCSTR lpszName, long numbers[4], LPCSTR* ppszRest);
};
