// The vehicle modem's external inputs and outputs: one object, made on
// first use, that shows the I/O status and the analog and digital
// configuration. Not built yet: each of its windows says so.
#pragma once

#include <afxwin.h>

class CQEExtIo {
public:
    static CQEExtIo* GetInstance();

    void ShowIoStatus();
    void ShowAnalogConfig();
    void ShowDigitalConfig();

private:
    CQEExtIo() = default;
};
