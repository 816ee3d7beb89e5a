// The main window on the simulated modem, as test fixtures set it up and
// take it down: the program's "Startup" key and the teardown they share.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <memory>
#include <string>

#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ProcNotif.h"

namespace sessiontest {

inline std::string StartupKey()
{
    return std::string(CUtility::BuildRegistryPath(TRUE, kRegStartup));
}

inline void SetStartupValue(const char* name, const char* text)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, StartupKey().c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (DWORD)strlen(text) + 1);
    RegCloseKey(key);
}

inline void SetStartupNumber(const char* name, DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, StartupKey().c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

inline void RemoveStartupKey()
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, StartupKey().c_str());
}

// What every fixture that runs the main window on the simulated modem
// undoes first: the window, the pump, the library's open and the modem
// with its files and registry entries.
inline void CloseWindowAndModem(std::unique_ptr<CDlgKetrel>& dlg, CModemDevice& modem, const std::string& statePath)
{
    if (dlg) {
        if (dlg->GetSafeHwnd())
            dlg->DestroyWindow();
        dlg.reset();
    }
    AfxGetApp()->m_pMainWnd = NULL;
    if (ProcNotif* pPump = g_pProcNotif.exchange(NULL)) {
        if (pPump->GetSafeHwnd())
            pPump->DestroyWindow();
        delete pPump;
    }
    VyxApiClose();
    if (modem.IsRunning()) {
        EXPECT_TRUE(modem.Stop());
    }
    CModemDevice::RemoveFiles(statePath);
    RemoveModemEntry();
    RemoveStartupKey();
}

// And last, the program-wide objects the fixture made.
inline void DeleteProgramObjects()
{
    CUtility* pUtility = g_pUtility;
    g_pUtility = NULL;
    delete pUtility;
    delete g_pAppData;
    g_pAppData = NULL;
}

}  // namespace sessiontest
