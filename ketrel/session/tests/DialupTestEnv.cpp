// The dial-up tests' world; see DialupTestEnv.h.
#include "DialupTestEnv.h"
#include "ProgramParts.h"

#include <afxwin.h>

#include "AppData.h"
#include "DunLayer.h"
#include "Utility.h"
#include "ZjRas.h"

namespace {

// The program's registry key comes from its application object.
class TestApp : public CWinApp {
public:
    TestApp() { SetRegistryKey("Corvane Inc"); }
};

// MFC takes the CWinApp built here as the application object, so it is a static that exists before
// any test runs.
TestApp s_app;

}  // namespace

namespace dialuptest {

const char kModemName[] = "Corvane ZJ Series Modem";
const char k1xEntry[] = "ZJ 1X (High-Speed)";
const char kQncEntry[] = "Quick Net Connect";

std::string AppFolder()
{
    return ::ProgramFolder() + "\\";
}

DWORD WriteRasEntry(const std::string& name, const std::string& number, const char* device)
{
    // The vector fills the record with zeros, so a field not set below, such as the options or the
    // area code, is written as zero or empty.
    std::vector<BYTE> buffer(sizeof(RASENTRY));
    RASENTRY* entry = reinterpret_cast<RASENTRY*>(buffer.data());
    entry->dwSize = sizeof(RASENTRY);
    entry->dwCountryID = entry->dwCountryCode = 1;
    lstrcpynA(entry->szLocalPhoneNumber, number.c_str(), sizeof entry->szLocalPhoneNumber);
    lstrcpynA(entry->szDeviceType, "modem", sizeof entry->szDeviceType);
    lstrcpynA(entry->szDeviceName, device, sizeof entry->szDeviceName);
    entry->dwfNetProtocols = RASNP_Ip;
    // The entry is written before its dial settings, which are kept under its name; a refused
    // entry returns here and leaves no settings behind.
    DWORD rc = RasSetEntryPropertiesA(NULL, name.c_str(), entry, sizeof(RASENTRY), NULL, 0);
    if (rc != 0)
        return rc;
    RASDIALPARAMS params = {};
    params.dwSize = sizeof params;
    lstrcpynA(params.szEntryName, name.c_str(), sizeof params.szEntryName);
    lstrcpynA(params.szUserName, "user", sizeof params.szUserName);
    lstrcpynA(params.szPassword, "stored-pw", sizeof params.szPassword);
    // FALSE means that the password is not to be removed, so "stored-pw" is kept with the user
    // name.
    return RasSetEntryDialParamsA(NULL, &params, FALSE);
}

std::string DialParamUser(const std::string& name)
{
    RASDIALPARAMS params = {};
    params.dwSize = sizeof params;
    lstrcpynA(params.szEntryName, name.c_str(), sizeof params.szEntryName);
    BOOL password = FALSE;
    RasGetEntryDialParamsA(NULL, &params, &password);
    return params.szUserName;
}

DWORD FastTicks()
{
    // The count runs on through the whole process. If a wait begins at the reading 2000, the fifth
    // reading after it is 12000 and 10000 ms have passed.
    static DWORD now = 0;
    return now += 2000;
}

std::string DialParamPassword(const std::string& name)
{
    RASDIALPARAMS params = {};
    params.dwSize = sizeof params;
    lstrcpynA(params.szEntryName, name.c_str(), sizeof params.szEntryName);
    BOOL password = FALSE;
    // A failed read answers "(none)", which a test can tell from an entry kept with an empty
    // password.
    if (RasGetEntryDialParamsA(NULL, &params, &password) != 0)
        return "(none)";
    return params.szPassword;
}

void DialupTest::SetUp()
{
    ModemTest::SetUp();
    ResetStandIn("rasapi32");
    ResetStandIn("netcfgx");
    RemovePhoneBook();
    SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(modem.Port()).c_str());
    OpenSession();
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_strAppDir = AppFolder().c_str();
    g_pAppData->m_strModemName = kModemName;
    g_pAppData->m_nOsCode = 51;
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    pri.m_str1xEntryName = k1xEntry;
    pri.m_strQncEntryName = kQncEntry;
    pri.m_str1xDialString = "#19788";
    pri.m_strQncDialString = "#762";
    DunInit(kModemName);
}

void DialupTest::TearDown()
{
    // The order matters: the hang-up comes while the layer still has its device and window,
    // DunInit("") then takes the device away, and the lists are cleared while the application data
    // that holds the entry list still exists.
    DunHangUp();
    DunSetManagerWindow(NULL);
    DunInit("");
    CUtility::ClearSavedDunList();
    CUtility::ClearDunEntryList();
    // The tests' preferences stay out of the prefix's registry.
    g_pAppData->KeepFilesUnchanged();
    delete g_pAppData;
    g_pAppData = NULL;
    ResetStandIn("rasapi32");
    ResetStandIn("netcfgx");
    ModemTest::TearDown();
}

}  // namespace dialuptest
