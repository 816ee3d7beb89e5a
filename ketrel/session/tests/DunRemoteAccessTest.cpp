// The corporate remote-access settings on the 1x entry: its name servers,
// and its proxy handed to WinInet for that connection alone.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <string>
#include <vector>

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"

using namespace dialuptest;

namespace {

// Values are kept in the order the caller gave them, with the flags turned into decimal text so
// that numbers and strings compare in one list.
struct SetOptionCall {
    DWORD option;
    std::string connection;
    std::vector<std::pair<DWORD, std::string>> values;
};
// The hook is a plain function pointer with no context argument, so its record has to live at file
// level. SetUp empties it for each test.
std::vector<SetOptionCall> s_calls;

// Wine's WinInet takes a connection's own proxy for the proxy of the local
// network, which every program of the prefix would then use: the calls are
// recorded here instead.
BOOL WINAPI RecordSetOption(LPVOID, DWORD option, LPVOID buffer, DWORD)
{
    SetOptionCall call = {option, "", {}};
    if (option == INTERNET_OPTION_PER_CONNECTION_OPTION) {
        auto* list = static_cast<INTERNET_PER_CONN_OPTION_LISTA*>(buffer);
        // The strings are copied here because the caller's buffers need not outlive the call.
        call.connection = list->pszConnection;
        for (DWORD i = 0; i < list->dwOptionCount; ++i) {
            const INTERNET_PER_CONN_OPTIONA& o = list->pOptions[i];
            // Value is a union: the flags option holds a number, and reading it as a string
            // pointer would follow a bad address. The other options are taken as strings.
            call.values.emplace_back(o.dwOption, o.dwOption == INTERNET_PER_CONN_FLAGS
                                                     ? std::to_string(o.Value.dwValue)
                                                     : std::string(o.Value.pszValue));
        }
    }
    s_calls.push_back(call);
    return TRUE;
}

// GetModuleHandleA finds only a DLL that is already loaded, so InitDll must have run first. F has
// to match the export's signature and calling convention exactly, since the casts switch off every
// check.
template <class F> F Export(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("VyxYmr.dll"), name)));
}

class DunRemoteAccess : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        ASSERT_EQ(1, g_pAppData->m_Ymr.InitDll());
        // The settings file need not exist: the setters below fill the store.
        g_pAppData->m_Ymr.Init(NULL, 0);
        g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 1;
        s_calls.clear();
        // From here on the DUN layer's calls land in s_calls. TearDown puts the real
        // InternetSetOptionA back, as the pointer is global and would otherwise stay redirected
        // for later tests.
        g_pfnDunInternetSetOption = RecordSetOption;
    }
    void TearDown() override
    {
        // The mode lives in the DLL rather than in the fixture, so it is switched off here before
        // the next test.
        Export<int(__cdecl*)(int)>("Ymr_SetYmrMode")(0);
        g_pfnDunInternetSetOption = InternetSetOptionA;
        DialupTest::TearDown();
    }
    void SetText(const char* setter, const char* text) { Export<int(__cdecl*)(const char*)>(setter)(text); }
};

TEST_F(DunRemoteAccess, GivesThe1xEntryItsNameServersAndProxy)
{
    // The mode and the settings must be in place before DunCreateEntry, which applies them while
    // it creates the entry.
    Export<int(__cdecl*)(int)>("Ymr_SetYmrMode")(1);
    ASSERT_EQ(1, g_pAppData->m_Ymr.GetYmrMode());
    Export<int(__cdecl*)(int)>("Ymr_SetIsUseProxyServer")(1);
    SetText("Ymr_SetPreferredDNS", "10.1.1.1");
    SetText("Ymr_SetAlternateDNS", "10.1.1.2");
    SetText("Ymr_SetPreferredWINS", "10.1.1.3");
    SetText("Ymr_SetAlternateWINS", "10.1.1.4");
    SetText("Ymr_SetProxyAddress", "10.2.2.2");
    SetText("Ymr_SetProxyPort", "8080");
    ASSERT_EQ(kDunOk, DunCreateEntry(k1xEntry, FALSE, "1", "", "#19788", "", "", ""));

    RASENTRY entry = {};
    // RAS tells the version of the structure by dwSize and refuses the call if it is not set.
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    ASSERT_EQ(0u, RasGetEntryPropertiesA(NULL, k1xEntry, &entry, &size, NULL, NULL));
    EXPECT_TRUE(entry.dwfOptions & RASEO_SpecificNameServers);
    // The four addresses differ only in their last number, so the 4 in ipaddrWinsAlt.d proves that
    // the alternate WINS server went into its own field.
    EXPECT_EQ(10, entry.ipaddrDns.a);
    EXPECT_EQ(1, entry.ipaddrDnsAlt.c);
    EXPECT_EQ(4, entry.ipaddrWinsAlt.d);

    // Two calls in this order: the proxy for the named connection, then a refresh that makes
    // WinInet read its settings again. Address and port arrive joined by a colon, and the bypass
    // list is present but empty.
    ASSERT_EQ(2u, s_calls.size());
    EXPECT_EQ((DWORD)INTERNET_OPTION_PER_CONNECTION_OPTION, s_calls[0].option);
    EXPECT_EQ(k1xEntry, s_calls[0].connection);
    const std::vector<std::pair<DWORD, std::string>> expected = {
        {INTERNET_PER_CONN_PROXY_SERVER, "10.2.2.2:8080"},
        {INTERNET_PER_CONN_FLAGS, std::to_string(PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY)},
        {INTERNET_PER_CONN_PROXY_BYPASS, ""}};
    EXPECT_EQ(expected, s_calls[0].values);
    EXPECT_EQ((DWORD)INTERNET_OPTION_REFRESH, s_calls[1].option);
}

TEST_F(DunRemoteAccess, OnlyThe1xEntryAndOnlyInRemoteAccessMode)
{
    // The order matters: both carrier entries are created before the mode is switched on, and
    // after that only an entry of another name. No step has the 1x entry and the mode together, so
    // nothing may reach WinInet.
    ASSERT_EQ(kDunOk, DunCreateEntry(k1xEntry, FALSE, "1", "", "#19788", "", "", ""));
    ASSERT_EQ(kDunOk, DunCreateEntry(kQncEntry, FALSE, "1", "", "#762", "", "", ""));
    Export<int(__cdecl*)(int)>("Ymr_SetYmrMode")(1);
    ASSERT_EQ(kDunOk, DunCreateEntry("Other", FALSE, "1", "", "**##3", "", "", ""));
    EXPECT_TRUE(s_calls.empty());
}

}  // namespace
