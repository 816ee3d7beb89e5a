// The run-time binding of VyxYmr.dll, the remote-access settings store.
// Built unbound with the application data; bound by the carrier read.
#pragma once

#include <windows.h>

class CYmrDll {
public:
    CYmrDll() : m_hModule(NULL) {}
    virtual ~CYmrDll() {}

private:
    HMODULE m_hModule;
};
